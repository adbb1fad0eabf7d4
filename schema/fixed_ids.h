#pragma once
// The ids and flag values that the program compares in its SQL and its code.
// The database stores them as plain integers; the builder's fixed rows
// (schema/sql/40_seed.sql) hold the directory rows behind them. A database
// whose directories hold other ids gives wrong reports, so code names these
// values instead of writing the numbers.

namespace mvschema {

// OPERATIONTYPE.IDOPERATIONTYPE, stored in SELL.IDOPERATIONTYPE.
enum TOperationType : int {
    otSale = 1,       // "Продажа"
    otRefund = 2,     // "Возврат"; amounts are stored negative
    otVoid = 3,       // "Аннулирование"; the carriage type becomes ctVVL
    otPenalty = 4,    // "Штраф"; entered on an МСО blank, amount in the fare fields
    otFree = 5,       // "Бесплатно"
    otExchange = 6,   // "Обмен"
    otSaleOther = 7,  // counted with the sales by some letters and registers
};

// The pay-kind code: PAYTYPE.PAYCODE, and in a sale SELL.IDPAYTYPE.
enum TPayType : int {
    ptCash = 1,              // "Наличными"
    ptTransfer = 2,          // bank transfer by payment order ("п/п")
    ptVPD = 3,               // military travel voucher ("ВПД")
    ptOffset = 4,            // mutual offset ("Взаимозачет", "В/З")
    ptCashByProxy = 5,       // cash by power of attorney
    ptKR = 6,                // the kind labelled "КР"
    ptCashTransfer = 7,      // cash plus payment order: P columns hold the order part
    ptAirportSeparate = 18,  // counted apart by the airport letter and registers
};

// The pay-kind columns of a sale. SELL.PAYCODE holds the key of the chosen
// PAYTYPE row (what the sale window's pay lookup edits); SELL.IDPAYTYPE holds
// that row's code (what reports and filters compare).
struct SalePayKind {
    int payCode = 0;    // -> SELL.PAYCODE
    int idPayType = 0;  // -> SELL.IDPAYTYPE
};

// The one rule every writer of a sale follows: both columns are set together
// from the same PAYTYPE row, PAYCODE := the row's IDPAYTYPE, IDPAYTYPE := the
// row's PAYCODE. The fixed rows keep each kind under the key equal to its
// code, but a directory that came from a peer office may not: a writer that
// starts from a code or a key reads the other from the row.
constexpr SalePayKind salePayKind(int payTypeRowKey, int payTypeRowCode) {
    return SalePayKind{payTypeRowKey, payTypeRowCode};
}

// CARRYTYPE.IDCARRYTYPE, stored in SELL.IDCARRYTYPE. A null carriage type
// counts as domestic in the sale registers.
enum TCarryType : int {
    ctMVL = 1,     // international ("МВЛ")
    ctVVL = 2,     // domestic ("ВВЛ")
    ctINT = 3,     // interline ("ИНТ")
    ctMVLAlt = 5,  // never written; several registers count it with ctMVL
};

// Item index of the carriage choice on report windows whose items begin
// "ВВЛ", "МВЛ"; windows with other item lists map their own indexes.
enum TCarrySelection : int {
    csVVL = 0,     // IDCARRYTYPE 2 (in sale registers also null)
    csMVL = 1,     // 1, or 1 and 5
    csINT = 2,     // 3
    csMVLINT = 3,  // 1, 5 or 3
};

// BSO.IDBSO: blank types. Types are numbered from 1 without gaps; ids not
// listed here are configured in the settings file. A new database gives an
// office's own types ids from 101: the settings' defaults (23, 44) never
// name one of them.
enum TBsoType : int {
    btSU = 1,            // Аэрофлот
    btTKP = 2,           // the clearing house ТКП
    btE5 = 3,            // Самара
    btE3 = 4,            // ДАЛ
    btS7 = 5,            // Сибирь
    btAP = 6,            // Ангара; left out of the carriage-type rule and the faulty-blank list
    btK95 = 7,           // К-95 accompanying blanks; left out as btAP
    btX8 = 9,            // Дальавиа
    btNumberSeries = 10, // series = the first two digits of the number in movement reports
    bt499 = 11,          // КрасЭйр
    btU6 = 12,           // УралАвиа
    bt816 = 13,          // Энкор
    btPL = 15,           // Пулково
    btU6Alt = 22,        // УралАвиа when the ReportU6 setting is on
};

// USERS.IDROLE = USERROLE.IDROLE. Only urCashier is compared by the program;
// the first administrator of a new database gets urAdministrator.
enum TUserRole : int {
    urAdministrator = 1,
    urAccountant = 2,
    urCashier = 3,  // sees only his own person, stock and issued blanks
};

// USERMENU.ACCESS. Other values leave the menu item as it is.
enum TMenuAccess : int {
    maHidden = 0,
    maVisible = 1,
};

// PERSON.IDPERSON values named in SQL.
enum TFixedPerson : int {
    fpExcluded = 0,  // left out of sale lists and blank stock reports
    fpStock = 10,    // holder of the warehouse stock, as is a null holder
};

// DOCUMENTTYPE.IDDOCUMENTTYPE given to passengers created without one.
enum TDocumentType : int {
    dtDefault = 1,
};

// TARIFFTYPE.IDTARIFFTYPE, stored in SELL.IDTARIFF and PERSENT.IDTRACE.
enum TTariffType : int {
    ttFirst = 1,     // booking class "F"
    ttBusiness = 2,  // booking class "C"
    ttOther = 3,     // any other class
};

// SELL.CLOSED, BSOORDER.CLOSED, CUPON.CLOSED. Null reads as cfOpen.
enum TClosedFlag : int {
    cfOpen = 0,
    cfClosed = 1,  // the row lies in a closed period; a cashier cannot change it
};

// TdmMain.ExchangeMode, set by the menu item that opens the exchange window.
enum TExchangeMode : int {
    emImportData = 0,         // "Импорт данных"
    emImportDirectories = 1,  // "Импорт справочников"
    emExportData = 2,         // "Экспорт данных"
    emExportDirectories = 3,  // "Экспорт справочников"
};

// REPORT.REPORTCODE.
enum TReportCode : int {
    rcAirport = 1,  // the blank types of the airport letter and registers
};

// CUPON.CUPONNUMBER of the coupon that carries the ticket-level amounts;
// voids are counted on it alone.
inline constexpr int kFirstCouponNumber = 1;

// PLACE.PLACE_ID written into every sale read from the clipboard.
inline constexpr int kFixedPlaceId = 8251;

}  // namespace mvschema
