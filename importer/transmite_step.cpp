// Transmite: the resolved rows not yet imported turned into sales, with
// their coupon, passenger, route points and blank rows. A ticket's blank
// passes the one rule every writer of a sale's blank passes
// (sale/blank_check.h), read in the transfer's own transaction, so a sale
// the run wrote counts: a ticket is one blank, marked by its sale, the
// refunds naming it, whatever order its rows and workbooks come in.

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>

#include "importer/amadeus_layout.h"
#include "importer/import_steps.h"
#include "importer/step_support.h"
#include "importer/transfer_rules.h"
#include "sale/blank_check.h"
#include "sale/statement_cache.h"
#include "schema/fixed_ids.h"

namespace pelmora {
namespace {

using detail::KeyGenerator;
using detail::textOf;
using detail::textOrNull;

constexpr const char* kSelectionSql =
    "select IDAMADEUS, TKDATE, RECLOC, LASTNAME, FIRSTNAME, TITLE, TICKETNO, STATUS, DEPDATE,"
    " VALIDCAR, COMMISION, TAXES, FAREEQ, SERVICEFEEMAIN, TOTAL, REFUNDDATE, FORMATPAYMENT,"
    " FLIGHTCLASS, NUMBER, IDPAYTYPE, IDAIR, IDOPER,"
    " CITY1, CITY2, CITY3, CITY4, CITY5, CITY6, CITY7,"
    " IDCITY1, IDCITY2, IDCITY3, IDCITY4, IDCITY5, IDCITY6, IDCITY7,"
    " (select p.PAYCODE from PAYTYPE p where p.IDPAYTYPE = AMADEUS.IDPAYTYPE),"
    " IDBSOORDER, IDSELL"
    " from AMADEUS"
    " where IMPORT_FLAG is null"
    " order by IDAMADEUS";

// One selected row, as the transfer reads it.
struct AmadeusRow {
    std::int64_t id = 0;
    db::Value ticketDate, departureDate, refundDate;
    std::string bookingReference, lastName, firstName, title, ticketNumber, status, airlineCode,
        payment, flightClass, number;
    RowAmounts amounts;
    std::optional<std::int64_t> payTypeId, airlineId, operationId;
    db::Value payKind;  // the PAYCODE of the pay row payTypeId names; NULL when none
    // What Check found stored of the ticket's number: a blank (of any blank
    // type), and a sale (for a refund row, a refund); 0 for none.
    std::int64_t storedBlank = 0, storedSale = 0;
    std::array<std::string, kRouteCities> cities;
    std::array<std::optional<std::int64_t>, kRouteCities> cityIds;

    // The refund date marks a refund and dates it.
    bool hasRefundDate() const { return !refundDate.isNull(); }
    // Stored with negative amounts: a refund by its date or by its operation.
    bool refund() const { return hasRefundDate() || operationId == mvschema::otRefund; }
};

std::optional<std::int64_t> idOf(const db::Statement& s, std::size_t column) {
    if (s.isNull(column)) return std::nullopt;
    return s.getInt64(column);
}

AmadeusRow readRow(const db::Statement& s) {
    AmadeusRow a;
    a.id = s.getInt64(0);
    a.ticketDate = s.value(1);
    a.bookingReference = textOf(s, 2);
    a.lastName = textOf(s, 3);
    a.firstName = textOf(s, 4);
    a.title = textOf(s, 5);
    a.ticketNumber = textOf(s, 6);
    a.status = textOf(s, 7);
    a.departureDate = s.value(8);
    a.airlineCode = textOf(s, 9);
    a.amounts = {s.getDouble(12), s.getDouble(11), s.getDouble(13), s.getDouble(14), s.getDouble(10)};
    a.refundDate = s.value(15);
    a.payment = textOf(s, 16);
    a.flightClass = textOf(s, 17);
    a.number = textOf(s, 18);
    a.payTypeId = idOf(s, 19);
    a.airlineId = idOf(s, 20);
    a.operationId = idOf(s, 21);
    for (std::size_t n = 0; n < kRouteCities; ++n) {
        a.cities[n] = textOf(s, 22 + n);
        a.cityIds[n] = idOf(s, 29 + n);
    }
    a.payKind = s.value(36);
    a.storedBlank = idOf(s, 37).value_or(0);
    a.storedSale = idOf(s, 38).value_or(0);
    return a;
}

std::string quoted(const std::string& code) {
    return "\"" + code + "\"";
}

bool resolved(const std::optional<std::int64_t>& id) {
    return id.value_or(0) != 0;
}

// Why the row's codes give no sale yet; "" when every code found its row.
std::string unresolvedCodes(const AmadeusRow& a) {
    if (!a.airlineId && !a.operationId && !a.payTypeId)
        return "коды не сопоставлены со справочниками, сначала нужна проверка (Check)";
    std::string missing;
    auto add = [&missing](const std::string& what) { missing += (missing.empty() ? "" : ", ") + what; };
    if (!resolved(a.airlineId)) add("авиакомпания " + quoted(a.airlineCode));
    if (!resolved(a.operationId)) add("вид операции " + quoted(a.status));
    if (!resolved(a.payTypeId)) add("вид оплаты " + quoted(a.payment));
    for (std::size_t n = 0; n < kRouteCities; ++n)
        if (!a.cities[n].empty() && !resolved(a.cityIds[n])) add("город " + quoted(a.cities[n]));
    return missing.empty() ? std::string() : "не найдены в справочниках: " + missing;
}

// The sale's statements, keys and column widths for one step.
class SaleWriter {
public:
    explicit SaleWriter(db::Transaction& t);

    // Why the row cannot become a sale; "" when it can. Throws
    // std::range_error for an amount beyond what kopecks are counted in.
    std::string refusal(const AmadeusRow& a) const;
    // Why a row made no sale (an empty reason: it went over). A row whose
    // document the office holds already (the same workbook loaded again, a
    // sale entered by hand before its workbook came) is done with; any
    // other waits for a later run.
    struct LeftOut {
        std::string reason;
        bool alreadyStored = false;
    };
    // The row made a sale with its coupon, passenger and route points, its
    // blank taken by the one rule of a sale's blank; a refund names its
    // ticket's blank. Nothing is written for a row left out.
    LeftOut transfer(const AmadeusRow& a);
    void markImported(std::int64_t idAmadeus);

private:
    // The sale `sale`, its coupon, its passenger and route points.
    void writeSale(const AmadeusRow& a, std::int64_t sale);
    std::optional<std::int64_t> writePassenger(const AmadeusRow& a);
    // The sale takes its ticket's blank; why not where it may not.
    LeftOut takeBlank(const AmadeusRow& a, std::int64_t sale);
    // A refund whose ticket has no blank in stock brings it in, marked by
    // the ticket's sale where one is stored, else by itself until the sale
    // comes and takes it over, so the stock counts it used.
    void bringBlankIn(const AmadeusRow& a, std::int64_t refund);

    sale::StatementCache m_statements;
    KeyGenerator m_saleKeys, m_couponKeys, m_passengerKeys, m_traceKeys;
    std::size_t m_nameWidth, m_bookingWidth, m_classWidth;
    db::Statement m_sale, m_coupon, m_passenger, m_trace, m_mark, m_ticketSale;
};

SaleWriter::SaleWriter(db::Transaction& t)
    : m_statements(t),
      m_saleKeys(t, "GEN_SELL_ID"),
      m_couponKeys(t, "GEN_CUPON_ID"),
      m_passengerKeys(t, "GEN_PASSENGER_ID"),
      m_traceKeys(t, "GEN_TRACE_ID"),
      m_nameWidth(detail::columnWidth(t, "PASSENGER", "PASSENGERNAME")),
      m_bookingWidth(detail::columnWidth(t, "SELL", "BRONNUMBER")),
      m_classWidth(std::min(detail::columnWidth(t, "SELL", "TARIF_CODE"),
                            detail::columnWidth(t, "CUPON", "TARIF_CODE"))),
      m_sale(t, "insert into SELL (IDSELL, IDBSO, BSONUMBER, SELLDATE, FIRSTDATE, PRICE, ITOGO,"
                " PERSENT, CKS, AGS, IDPERSON, IDPAYTYPE, PAYCODE, IDCARRYTYPE, IDTARIFF,"
                " IDOPERATIONTYPE, IDPLACE, TARIF_CODE, BRONNUMBER, COMMISION, VSEGO, PASSENGER)"
                " values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
      m_coupon(t, "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE, PERSENT, CKS,"
                  " TARIF_CODE, DATEDEPART, COMMISION, ITOGO, VSEGO)"
                  " values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
      m_passenger(t, "insert into PASSENGER (IDPASSENGER, IDFIRM, IDDOCUMENTTYPE, DOCUMENTNUMBER,"
                     " PASSENGERNAME) values (?, ?, ?, ?, ?)"),
      m_trace(t, "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (?, ?, ?)"),
      m_mark(t, "update AMADEUS set IMPORT_FLAG = ? where IDAMADEUS = ?"),
      // The ticket's sale: one that is no refund or penalty.
      m_ticketSale(t, "select first 1 IDSELL from SELL where BSONUMBER = ? and IDBSO = ?"
                      " and IDOPERATIONTYPE not in (" + std::to_string(mvschema::otRefund) + ", " +
                      std::to_string(mvschema::otPenalty) + ") order by IDSELL") {}

std::string SaleWriter::refusal(const AmadeusRow& a) const {
    if (std::string codes = unresolvedCodes(a); !codes.empty()) return codes;
    saleAmounts(a.amounts, a.refund());  // throws for an amount beyond kopecks
    if (characterCount(a.bookingReference) > m_bookingWidth)
        return "номер брони " + quoted(a.bookingReference) + " длиннее " +
               std::to_string(m_bookingWidth) + " знаков";
    if (characterCount(a.flightClass) > m_classWidth)
        return "класс " + quoted(a.flightClass) + " длиннее " + std::to_string(m_classWidth) +
               " знаков";
    return {};
}

std::optional<std::int64_t> SaleWriter::writePassenger(const AmadeusRow& a) {
    if (a.lastName.empty()) return std::nullopt;
    const std::int64_t id = m_passengerKeys.next();
    m_passenger.setParam(0, id);
    m_passenger.setParam(1, kImportFirm);
    m_passenger.setParam(2, mvschema::dtDefault);
    m_passenger.setParam(3, kImportDocumentNumber);
    m_passenger.setParam(4, passengerName(a.lastName, a.firstName, a.title, m_nameWidth));
    m_passenger.execute();
    return id;
}

void SaleWriter::writeSale(const AmadeusRow& a, std::int64_t sale) {
    const bool refund = a.refund();
    const SaleAmounts amounts = saleAmounts(a.amounts, refund);
    db::Value commission;  // NULL unless the row gives one
    if (amounts.commission) commission = db::Value(*amounts.commission);
    // Check found the pay kind's row: the sale keeps its key in PAYCODE and
    // its code in IDPAYTYPE, which need not be equal.
    const db::Value payRow(a.payTypeId.value_or(0));
    const std::optional<std::int64_t> passenger = writePassenger(a);

    const std::vector<db::Value> saleValues = {
        sale, kImportBlankType, a.number, a.hasRefundDate() ? a.refundDate : a.ticketDate,
        a.hasRefundDate() ? a.ticketDate : db::Value(), amounts.price, amounts.total, amounts.percent,
        amounts.taxes, amounts.serviceFee, kImportPerson, a.payKind, payRow,
        mvschema::ctMVL, tariffType(a.flightClass), a.operationId.value_or(0), kImportPlace,
        textOrNull(a.flightClass), textOrNull(a.bookingReference), commission, amounts.net,
        passenger ? db::Value(*passenger) : db::Value()};
    for (std::size_t i = 0; i < saleValues.size(); ++i) m_sale.setParam(i, saleValues[i]);
    m_sale.execute();

    const std::vector<db::Value> couponValues = {
        m_couponKeys.next(), sale, a.airlineId.value_or(0), mvschema::kFirstCouponNumber,
        amounts.price, amounts.percent, amounts.taxes, textOrNull(a.flightClass), a.departureDate,
        commission, amounts.total, amounts.net};
    for (std::size_t i = 0; i < couponValues.size(); ++i) m_coupon.setParam(i, couponValues[i]);
    m_coupon.execute();

    for (std::size_t n = 0; n < kRouteCities; ++n) {
        if (a.cities[n].empty()) continue;
        m_trace.setParam(0, m_traceKeys.next());
        m_trace.setParam(1, *a.cityIds[n]);
        m_trace.setParam(2, sale);
        m_trace.execute();
    }
}

void SaleWriter::markImported(std::int64_t idAmadeus) {
    m_mark.setParam(0, "1");
    m_mark.setParam(1, idAmadeus);
    m_mark.execute();
}

SaleWriter::LeftOut SaleWriter::transfer(const AmadeusRow& a) {
    if (a.refund()) {
        if (a.storedSale != 0)
            return {"возврат по билету уже сохранен (продажа " + std::to_string(a.storedSale) + ")", true};
        const std::int64_t refund = m_saleKeys.next();
        writeSale(a, refund);
        bringBlankIn(a, refund);
        return {};
    }
    if (a.storedSale != 0)
        return {sale::blankRefusalText(sale::BlankVerdict::SoldByAnother) + " (продажа " +
                    std::to_string(a.storedSale) + ")",
                true};
    // A refund above its sale, in this workbook or an earlier one, brought
    // the blank in: the sale takes it over.
    const std::int64_t sale = m_saleKeys.next();
    if (LeftOut refused = takeBlank(a, sale); !refused.reason.empty()) return refused;
    writeSale(a, sale);
    return {};
}

SaleWriter::LeftOut SaleWriter::takeBlank(const AmadeusRow& a, std::int64_t sale) {
    // A blank Check found of the number is of another blank type where the
    // rule finds none of the import's: the ticket's number is taken there.
    const bool elsewhere = a.storedBlank != 0;
    const sale::BlankTaking taking = sale::takeBlank(
        m_statements, sale::BlankWriter::PelmoraTransfer, {db::Value(kImportBlankType), a.number, ""},
        {db::Value(sale), db::Value(kImportPerson)}, a.ticketDate, [elsewhere] { return !elsewhere; });
    switch (taking.verdict) {
        case sale::BlankVerdict::NotInStock:
            if (taking.taken) return {};
            return {"номер билета есть на складе у БСО другого типа"};
        case sale::BlankVerdict::SoldByAnother:
            // The ticket's sale is stored, written by this run or before.
            return {sale::blankRefusalText(taking.verdict), true};
        default:
            if (taking.taken) return {};
            return {sale::blankRefusalText(taking.verdict)};
    }
}

void SaleWriter::bringBlankIn(const AmadeusRow& a, std::int64_t refund) {
    if (a.storedBlank != 0 ||
        sale::findBlank(m_statements, db::Value(kImportBlankType), a.number))
        return;
    m_ticketSale.setParam(0, a.number);
    m_ticketSale.setParam(1, kImportBlankType);
    m_ticketSale.execute();
    const db::Value sale = m_ticketSale.fetch() ? m_ticketSale.value(0) : db::Value(refund);
    m_ticketSale.closeCursor();
    sale::addBlank(m_statements.transaction(), db::Value(kImportBlankType), a.number,
                   {sale, db::Value(kImportPerson)}, a.ticketDate);
}

}  // namespace

std::string transferredStatus(int count) {
    return "Загружено корректно " + std::to_string(count) + " записей";
}

std::string SkippedRow::text() const {
    return "Запись " + std::to_string(idAmadeus) + ", билет " + ticketNumber + ": " + reason;
}

TransferResult transmite(db::Connection& connection, const Progress& progress) {
    progress(kStatusTransferring);
    db::Transaction transaction(connection);
    transaction.start();
    SaleWriter writer(transaction);
    db::Statement rows(transaction, kSelectionSql);
    rows.execute();
    TransferResult result;
    while (rows.fetch()) {
        const AmadeusRow a = readRow(rows);
        if (!a.number.empty()) {
            SaleWriter::LeftOut left;
            try {
                left.reason = writer.refusal(a);
                if (left.reason.empty()) left = writer.transfer(a);
            } catch (const std::range_error& e) {
                // Found before anything of the row is written.
                left.reason = e.what();
            }
            if (left.alreadyStored) {
                result.alreadyStored.push_back({a.id, a.ticketNumber, std::move(left.reason)});
            } else if (!left.reason.empty()) {
                result.skipped.push_back({a.id, a.ticketNumber, std::move(left.reason)});
                continue;
            } else {
                ++result.sales;
            }
        }
        writer.markImported(a.id);
    }
    transaction.commit();
    progress(transferredStatus(result.sales));
    return result;
}

}  // namespace pelmora
