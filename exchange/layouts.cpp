/*
 * Holds the constant field tables of the exchange records and the lookups over them. Each
 * FieldSpec array fixes the order of one table's fields, a TableLayout ties that array to a file
 * word and a database table, and two pointer lists group the layouts for export. A field's place
 * in its array is also its place in the line and in a decoded record's values, so moving an entry
 * changes the file format. Everything here is immutable and lives as long as the program, so the
 * pointers and spans handed out stay valid.
 */
#include "exchange/layouts.h"

#include <algorithm>

#include "exchange/ascii.h"

namespace exchange {
namespace {

// One- and two-letter names for the field kinds keep the tables below readable as columns of name
// and kind. Entries written with them leave scale at 0.
constexpr FieldKind I = FieldKind::Integer;
constexpr FieldKind D = FieldKind::Double;
constexpr FieldKind T = FieldKind::Text;
constexpr FieldKind DT = FieldKind::DateTime;
// Builds the one kind of entry that needs a scale: numeric("PERSENT", 1) is a fixed-point field
// with one digit after the point.
constexpr FieldSpec numeric(std::string_view column, int scale) {
    return {column, FieldKind::Numeric, scale};
}

// ------------------------------------------------------------ operational

constexpr FieldSpec kCupon[] = {
    {"CUPONID", I},    {"SELLID", I},     {"AIRID", I},       {"CUPONNUMBER", I},
    {"K95NUMBER", T},  {"IDBSOFINE", T},  {"PERSENT", D},     {"COMMISION", D},
    {"TAXRU", D},      {"CKS", D},        {"AGS", D},         {"IVU", D},
    {"BACKPAY", D},    {"TAXNDS", D},     {"PRICE", D},       {"BRON", D},
    {"FINE", D},       {"ITOGO", D},      {"VSEGO", D},       {"SBORVPD", D},
    {"FLIGHT", T},     {"TARIF_CODE", T}, {"PRICEP", D},      {"TAXRUP", D},
    {"CKSP", D},       {"AGSP", D},       {"ITOGP", D},       {"VSEGOSPASS", D},
    {"FUEL", D},       {"AFES", D},       {"FUELP", D},       {"BACKPAYP", D},
    {"SBORVPDP", D},   {"BRONP", D},      {"IVUP", D},        {"DATEDEPART", DT},
    {"STO", I},        {"REP_ID", I},     {"DATE_CHANGE", DT}, {"DATE_REP", DT},
    {"CLOSED", I},
};

// The sale's columns in their table order, without the computed COMMISION_NAL.
constexpr FieldSpec kSell[] = {
    {"IDSELL", I},      {"IDBSO", I},        {"IDTARIFF", I},      {"IDCARRYTYPE", I},
    {"IDPAYTYPE", I},   {"IDPERSON", I},     {"IDOPERATIONTYPE", I}, {"IDBSOEXCHANGE", I},
    {"IDAIR", I},       {"PASSENGER", I},    {"SELLDATE", DT},     {"DEPARTUREDATE", DT},
    {"K95NUMBER", T},   {"FIRM", T},         {"DOCTYPE", I},       {"BSOSERIA", T},
    {"BSONUMBER", T},   {"IDBSOFINE", T},    numeric("PERSENT", 1), {"FIRSTDATE", DT},
    {"DOVERENNOST", I}, {"COMMISION", D},    {"TAXRU", D},         {"CKS", D},
    {"AGS", D},         {"IVU", D},          {"BACKPAY", D},       {"TAXNDS", I},
    {"PRICE", D},       {"BRON", D},         {"FINE", D},          {"ITOGO", D},
    {"VSEGO", D},       {"SBORVPD", D},      {"VSEGOSPASS", D},    {"NOTES", T},
    {"FLIGHT", T},      {"TARIF_CODE", T},   {"PRICEP", D},        {"TAXRUP", D},
    {"CKSP", D},        {"AGSP", D},         {"ITOGP", D},         {"IDPLACE", I},
    {"COMMISIONP", D},  {"FUEL", D},         {"AFES", D},          {"IVUP", D},
    {"CPUI", T},        {"BRONCLASS", T},    {"CURS", D},          {"IDCURRENCY", I},
    {"NDS", I},         {"IDNUMBER", T},     {"BRONNUMBER", T},    {"REP_ID", I},
    {"DATE_CHANGE", DT}, {"DATE_REP", DT},   {"CLOSED", I},        {"PAYCODE", I},
    {"TRACE_RZD", T},   {"IDPKP", I},        {"IDCOUNTRY", I},
};

// The key comes first, as in every table here, because TableLayout::key() returns the front field.
// CLOSED is the twelfth field, so its value has index 11.
constexpr FieldSpec kBsoOrder[] = {
    {"IDBSOORDER", I}, {"IDBSO", I},   {"SERIA", T},        {"NUMBER", T},
    {"BSODATAIN", DT}, {"BSODATAOUT", DT}, {"IDPERSON", I}, {"IDSELL", I},
    {"REP_ID", I},     {"DATE_CHANGE", DT}, {"DATE_REP", DT}, {"CLOSED", I},
};

// IDBSOORDER is the key column of kBsoOrder, carried here as an ordinary second field.
constexpr FieldSpec kBsoLog[] = {
    {"IDBSOLOG", I}, {"IDBSOORDER", I}, {"IDPERSON", I},     {"DATEIN", DT},
    {"DATEOUT", DT}, {"REP_ID", I},     {"DATE_CHANGE", DT}, {"DATE_REP", DT},
};

// DELETED travels after the stamps, unlike its place in the table.
constexpr FieldSpec kFirm[] = {
    {"IDFIRM", I},       {"FIRMNAME", T}, {"REP_ID", I},
    {"DATE_CHANGE", DT}, {"DATE_REP", DT}, {"DELETED", I},
};

// IDFIRM, an integer, and FIRM, a text, are separate fields; both must be present in a record.
constexpr FieldSpec kPassenger[] = {
    {"IDPASSENGER", I},  {"IDFIRM", I},      {"IDDOCUMENTTYPE", I}, {"FIRM", T},
    {"PASSENGERNAME", T}, {"DOCUMENTSERIA", T}, {"DOCUMENTNUMBER", T}, {"VPDSERIA", T},
    {"VPDNUMBER", T},    {"REP_ID", I},      {"DATE_CHANGE", DT},  {"DATE_REP", DT},
};

// TOFIRM travels before the stamps, unlike its place in the table.
constexpr FieldSpec kInkassa[] = {
    {"IDINKASSA", I}, {"IDPERSON", I}, {"INKASSADATE", DT}, {"SUMMA", D},
    {"CODE", I},      {"TOPERSON", I}, {"TOFIRM", I},       {"REP_ID", I},
    {"DATE_CHANGE", DT}, {"DATE_REP", DT},
};

// With six fields here, decodeRecord refuses a trace line of five TAB-ended fields and ignores a
// seventh, since this layout has no optional tail.
constexpr FieldSpec kTrace[] = {
    {"IDTRACE", I}, {"CITYFROM", I}, {"IDSELL", I},
    {"REP_ID", I},  {"DATE_CHANGE", DT}, {"DATE_REP", DT},
};

// IDSELL is the fourth field here but the third in kTrace, so positions must be looked up per
// layout and not carried from one table to another.
constexpr FieldSpec kTaxes[] = {
    {"IDTAXES", I}, {"TAXCODE", T},      {"TAXSUMMA", D}, {"IDSELL", I},
    {"REP_ID", I},  {"DATE_CHANGE", DT}, {"DATE_REP", DT},
};

// -------------------------------------------------------------- directories

constexpr FieldSpec kAirCompany[] = {
    {"IDAIRCOMPANY", I}, {"AIRCOMPANYNAME", T}, {"AIRCOMPANYCODE", T},
    {"AIRCOMPANY_PREFICS", T}, {"REP_ID", I}, {"DATE_CHANGE", DT}, {"DATE_REP", DT},
};

// PERSENT is a plain double here, while kSell has it as fixed point with scale 1 and kPersent with
// scale 2. The kind belongs to the table's column, not to the column name.
constexpr FieldSpec kBso[] = {
    {"IDBSO", I},  {"IDAIR", I},         {"BSONAME", T},    {"PERSENT", D},
    {"REP_ID", I}, {"DATE_CHANGE", DT},  {"DATE_REP", DT},
};

// The smallest shape in use: key, one text, then REP_ID, DATE_CHANGE and DATE_REP. Several
// directories below repeat it with their own column names.
constexpr FieldSpec kCarryType[] = {
    {"IDCARRYTYPE", I}, {"CARRYTYPENAME", T}, {"REP_ID", I}, {"DATE_CHANGE", DT}, {"DATE_REP", DT},
};

// CITYTYPE is a text field, unlike the integer type columns such as DOGTYPE in kDogovor.
constexpr FieldSpec kCity[] = {
    {"IDCITY", I}, {"CITYNAME", T},      {"CITYCODE", T}, {"CITYTYPE", T},
    {"REP_ID", I}, {"DATE_CHANGE", DT},  {"DATE_REP", DT},
};

constexpr FieldSpec kCurrency[] = {
    {"IDCURRENCY", I}, {"NAMECURRENCY", T},  {"CODECURRENCY", T},
    {"REP_ID", I},     {"DATE_CHANGE", DT}, {"DATE_REP", DT},
};

constexpr FieldSpec kDocumentType[] = {
    {"IDDOCUMENTTYPE", I}, {"DOCUMENTTYPENAME", T}, {"REP_ID", I}, {"DATE_CHANGE", DT},
    {"DATE_REP", DT},
};

constexpr FieldSpec kInkassaCode[] = {
    {"IDINKASSACODE", I}, {"INKASSACODENAME", T}, {"REP_ID", I}, {"DATE_CHANGE", DT},
    {"DATE_REP", DT},
};

// The parent and the three ITEM columns are integers, so a record of nine fields holds only one
// text, MENUNAME.
constexpr FieldSpec kMenu[] = {
    {"IDMENU", I}, {"MENUNAME", T},      {"PARENTMENU", I}, {"ITEM1", I}, {"ITEM2", I},
    {"ITEM3", I},  {"REP_ID", I},        {"DATE_CHANGE", DT}, {"DATE_REP", DT},
};

// ENGNAME is not written.
constexpr FieldSpec kOperationType[] = {
    {"IDOPERATIONTYPE", I}, {"OPERATIONNAME", T}, {"REP_ID", I}, {"DATE_CHANGE", DT},
    {"DATE_REP", DT},
};

// ENGNAME is not written, but a reader takes it as a seventh field.
constexpr FieldSpec kPayType[] = {
    {"IDPAYTYPE", I}, {"PAYTYPENAME", T},  {"PAYCODE", I},
    {"REP_ID", I},    {"DATE_CHANGE", DT}, {"DATE_REP", DT},
};
// Kept apart from kPayType so that a record of six fields is still complete. With six values
// Record::has("ENGNAME") is false; with seven, the name is read from index 6.
constexpr FieldSpec kPayTypeTail[] = {{"ENGNAME", T}};

// SUBSUMMA, IDCITY1 and IDCITY2 travel before the stamps, unlike their place
// in the table. REP_ID is a date in this table.
constexpr FieldSpec kPersent[] = {
    {"IDPERSENT", I},   {"IDBSO", I},      {"IDAIR", I},       {"IDCARRY", I},
    {"IDTRACE", I},     {"IDPAY", I},      {"ENDDATE", DT},    numeric("PERSENT", 2),
    numeric("SUBPERSENT", 2), {"DELETED", I}, {"SUMMA", D},    {"FLIGHT", I},
    {"IDDOGOVOR", I},   numeric("SUBSUMMA", 2), {"IDCITY1", I}, {"IDCITY2", I},
    {"REP_ID", DT},     {"DATE_CHANGE", DT}, {"DATE_REP", DT},
};

// NUMBER is text although its name suggests otherwise, and DOGTYPE is an integer.
constexpr FieldSpec kDogovor[] = {
    {"IDDOGOVOR", I}, {"NUMBER", T},  {"BEGDATE", DT}, {"IDFIRM", I},      {"TEXT", T},
    {"ENDDATE", DT},  {"DOGTYPE", I}, {"REP_ID", I},   {"DATE_CHANGE", DT}, {"DATE_REP", DT},
};

constexpr FieldSpec kDogovorType[] = {
    {"IDDOGTYPE", I}, {"TYPETEXT", T}, {"REP_ID", I}, {"DATE_CHANGE", DT}, {"DATE_REP", DT},
};

constexpr FieldSpec kPerson[] = {
    {"IDPERSON", I}, {"PERSONNAME", T}, {"PERSONCODE", T},    {"OSTATOK", D},
    {"KASSA", T},    {"SUBMORVEL", I},  {"REPORT", I},        {"REP_ID", I},
    {"DATE_CHANGE", DT}, {"DATE_REP", DT},
};

constexpr FieldSpec kPkp[] = {
    {"PKPID", I}, {"PKP", T}, {"REP_ID", I}, {"DATE_CHANGE", DT}, {"DATE_REP", DT},
};

// The key column is PLACE_ID here and PKPID in kPkp, so code should ask key() for the name and not
// build it from the table's.
constexpr FieldSpec kPlace[] = {
    {"PLACE_ID", I}, {"PLACE_NAME", T},   {"VALIDATOR", T},
    {"REP_ID", I},   {"DATE_CHANGE", DT}, {"DATE_REP", DT},
};

constexpr FieldSpec kTariffType[] = {
    {"IDTARIFFTYPE", I}, {"TARIFFNAME", T}, {"REP_ID", I}, {"DATE_CHANGE", DT}, {"DATE_REP", DT},
};

constexpr FieldSpec kTraiff[] = {
    {"IDTARIFF", I},       {"IDAIRCOMPANY", I},   {"IDTARIFFTYPE", I},
    {"TAX", D},            {"TARIFFBEGDATE", DT}, {"TARIFFENDDATE", DT},
    {"REP_ID", I},         {"DATE_CHANGE", DT},   {"DATE_REP", DT},
};

constexpr FieldSpec kUserMenu[] = {
    {"IDUSERMENU", I}, {"IDMENU", I},       {"IDROLE", I},     {"ACCESS", I},
    {"REP_ID", I},     {"DATE_CHANGE", DT}, {"DATE_REP", DT},
};

constexpr FieldSpec kUserRole[] = {
    {"IDROLE", I}, {"ROLENAME", T}, {"REP_ID", I}, {"DATE_CHANGE", DT}, {"DATE_REP", DT},
};

// PASSWORD1 carries what the table stores: the salted hash, never a password.
constexpr FieldSpec kUsers[] = {
    {"IDUSERS", I},  {"LOGIN", T}, {"IDPERSON", I}, {"IDROLE", I},
    {"PASSWORD1", T}, {"REP_ID", I},  {"DATE_CHANGE", DT},  {"DATE_REP", DT},
};

// The key is ID_AURA, an integer; the codes and names that follow are all text.
constexpr FieldSpec kCountry[] = {
    {"ID_AURA", I},    {"CODE_RUS", T},  {"CODE_LAT", T},     {"SNAME_RUS", T},
    {"LNAME_LAT", T},  {"LNAME_RUS", T}, {"WR_NAME", T},      {"REP_ID", I},
    {"DATE_CHANGE", DT}, {"DATE_REP", DT},
};

// ------------------------------------------------------------------ layouts

constexpr TableLayout kCuponLayout{"cupon", "CUPON", kCupon};
// The first string is the word in the file name, the second the database table. They differ in
// case here, and the export needs the first exactly as spelled.
constexpr TableLayout kSellLayout{"Sell", "SELL", kSell};
constexpr TableLayout kBsoOrderLayout{"BSOOrder", "BSOORDER", kBsoOrder};
constexpr TableLayout kBsoLogLayout{"BSOLog", "BSOLOG", kBsoLog};
// Both lists below point to this one object. A second copy with the same contents would get past
// the address comparison in allLayouts() and appear twice.
constexpr TableLayout kFirmLayout{"Firm", "FIRM", kFirm};
constexpr TableLayout kPassengerLayout{"Passenger", "PASSENGER", kPassenger};
constexpr TableLayout kInkassaLayout{"Inkassa", "INKASSA", kInkassa};
constexpr TableLayout kTraceLayout{"trace", "TRACE", kTrace};
constexpr TableLayout kTaxesLayout{"taxes", "TAXES", kTaxes};

// From here on the file word and the table name are the same upper-case string.
constexpr TableLayout kAirCompanyLayout{"AIRCOMPANY", "AIRCOMPANY", kAirCompany};
constexpr TableLayout kBsoLayout{"BSO", "BSO", kBso};
constexpr TableLayout kCarryTypeLayout{"CARRYTYPE", "CARRYTYPE", kCarryType};
constexpr TableLayout kCityLayout{"CITY", "CITY", kCity};
constexpr TableLayout kCurrencyLayout{"CURRENCY", "CURRENCY", kCurrency};
constexpr TableLayout kDocumentTypeLayout{"DOCUMENTTYPE", "DOCUMENTTYPE", kDocumentType};
constexpr TableLayout kInkassaCodeLayout{"INKASSACODE", "INKASSACODE", kInkassaCode};
constexpr TableLayout kMenuLayout{"MENU", "MENU", kMenu};
constexpr TableLayout kOperationTypeLayout{"OPERATIONTYPE", "OPERATIONTYPE", kOperationType};
// The only layout with an optional tail; the others take the empty default, so fields beyond their
// own are dropped on reading.
constexpr TableLayout kPayTypeLayout{"PAYTYPE", "PAYTYPE", kPayType, kPayTypeTail};
constexpr TableLayout kPersentLayout{"PERSENT", "PERSENT", kPersent};
constexpr TableLayout kDogovorLayout{"DOGOVOR", "DOGOVOR", kDogovor};
constexpr TableLayout kDogovorTypeLayout{"DOGOVORTYPE", "DOGOVORTYPE", kDogovorType};
constexpr TableLayout kPersonLayout{"PERSON", "PERSON", kPerson};
constexpr TableLayout kPkpLayout{"PKP", "PKP", kPkp};
constexpr TableLayout kPlaceLayout{"PLACE", "PLACE", kPlace};
constexpr TableLayout kTariffTypeLayout{"TARIFFTYPE", "TARIFFTYPE", kTariffType};
// The spelling TRAIFF serves as both file word and table name, so findLayout("TARIFF") finds
// nothing.
constexpr TableLayout kTraiffLayout{"TRAIFF", "TRAIFF", kTraiff};
constexpr TableLayout kUserMenuLayout{"USERMENU", "USERMENU", kUserMenu};
constexpr TableLayout kUserRoleLayout{"USERROLE", "USERROLE", kUserRole};
constexpr TableLayout kUsersLayout{"USERS", "USERS", kUsers};
// In neither list below, so code that walks only the export lists does not meet it;
// countryLayout() and allLayouts() give it out.
constexpr TableLayout kCountryLayout{"COUNTRY", "COUNTRY", kCountry};

// The order of the pointers is the export order, so a new layout's place in the list matters.
constexpr const TableLayout* kOperational[] = {
    &kCuponLayout, &kSellLayout,      &kBsoOrderLayout, &kBsoLogLayout, &kFirmLayout,
    &kPassengerLayout, &kInkassaLayout, &kTraceLayout,  &kTaxesLayout,
};

// Firm comes last, after the directories proper, and is the same object as in kOperational.
constexpr const TableLayout* kDirectories[] = {
    &kAirCompanyLayout, &kBsoLayout,        &kCarryTypeLayout,   &kCityLayout,
    &kCurrencyLayout,   &kDocumentTypeLayout, &kInkassaCodeLayout, &kMenuLayout,
    &kOperationTypeLayout, &kPayTypeLayout, &kPersentLayout,     &kDogovorLayout,
    &kDogovorTypeLayout, &kPersonLayout,    &kPkpLayout,         &kPlaceLayout,
    &kTariffTypeLayout, &kTraiffLayout,     &kUserMenuLayout,    &kUserRoleLayout,
    &kUsersLayout,      &kFirmLayout,
};

}  // namespace

// Compares names exactly, so "idsell" does not match "IDSELL". The result indexes a record's
// values directly.
std::size_t TableLayout::indexOf(std::string_view column) const {
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].column == column) return i;
    // Tail positions continue after the required ones: for PAYTYPE, ENGNAME is 6 + 0 = 6.
    // fieldAt() in the record reader undoes the same sum.
    for (std::size_t i = 0; i < optionalTail.size(); ++i)
        if (optionalTail[i].column == column) return fields.size() + i;
    // A valid index does not prove that a record has the value, since the tail may be absent;
    // Record::value() checks both npos and the number of values.
    return npos;
}

std::span<const TableLayout* const> operationalLayouts() { return kOperational; }

std::span<const TableLayout* const> directoryLayouts() { return kDirectories; }

const TableLayout& countryLayout() { return kCountryLayout; }

// Gives 31 layouts: 9 operational, 21 of the 22 directory ones, because Firm is already there, and
// COUNTRY.
std::vector<const TableLayout*> allLayouts() {
    std::vector<const TableLayout*> all(std::begin(kOperational), std::end(kOperational));
    // Compares addresses, not words, and appends only what is new, so the operational layouts keep
    // their places at the front.
    for (const TableLayout* layout : kDirectories)
        if (std::find(all.begin(), all.end(), layout) == all.end()) all.push_back(layout);
    // Needs no search first, because COUNTRY stands in neither list.
    all.push_back(&kCountryLayout);
    return all;
}

// The whole word must match, so "BSO" does not find BSOOrder. The vector is built anew on each
// call, but the pointer returned refers to a constant layout and outlives it.
const TableLayout* findLayout(std::string_view word) {
    for (const TableLayout* layout : allLayouts())
        if (equalsIgnoringAsciiCase(layout->word, word)) return layout;
    return nullptr;
}

}  // namespace exchange
