// Transmite: the resolved rows not yet imported turned into sales, with
// their coupon, passenger, route points and blank rows.

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>

#include "importer/amadeus_layout.h"
#include "importer/import_steps.h"
#include "importer/step_support.h"
#include "importer/transfer_rules.h"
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
    " (select p.PAYCODE from PAYTYPE p where p.IDPAYTYPE = AMADEUS.IDPAYTYPE)"
    " from AMADEUS"
    " where IMPORT_FLAG is null"
    " and (IDBSOORDER is null or IDBSOORDER = 0)"
    " and (IDSELL is null or IDSELL = 0)"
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

    // Why the row cannot become a sale; "" when it can.
    std::string refusal(const AmadeusRow& a) const;
    // The sale, its coupon, its passenger and route points. Throws
    // std::range_error, before writing anything, for an amount beyond what
    // kopecks are counted in.
    void writeSale(const AmadeusRow& a);
    void markImported(std::int64_t idAmadeus);
    // The blank row of a transferred ticket, unless the stock holds its
    // number already: a ticket is one blank, whatever rows of it (a sale and
    // its refund, a row loaded again) the run transferred.
    void writeBlank(const std::string& number, const db::Value& receiptDate);

private:
    std::optional<std::int64_t> writePassenger(const AmadeusRow& a);

    KeyGenerator m_saleKeys, m_couponKeys, m_passengerKeys, m_traceKeys, m_blankKeys;
    std::size_t m_nameWidth, m_bookingWidth, m_classWidth;
    db::Statement m_sale, m_coupon, m_passenger, m_trace, m_mark, m_firstSale, m_stockBlank,
        m_blank;
};

SaleWriter::SaleWriter(db::Transaction& t)
    : m_saleKeys(t, "GEN_SELL_ID"),
      m_couponKeys(t, "GEN_CUPON_ID"),
      m_passengerKeys(t, "GEN_PASSENGER_ID"),
      m_traceKeys(t, "GEN_TRACE_ID"),
      m_blankKeys(t, "GEN_BSOORDER_ID"),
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
      m_firstSale(t, "select first 1 IDSELL from SELL where BSONUMBER = ? order by IDSELL"),
      m_stockBlank(t, "select first 1 IDBSOORDER from BSOORDER where NUMBER = ?"),
      m_blank(t, "insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER, BSODATAIN, IDPERSON, IDSELL)"
                 " values (?, ?, ?, ?, ?, ?)") {}

std::string SaleWriter::refusal(const AmadeusRow& a) const {
    if (std::string codes = unresolvedCodes(a); !codes.empty()) return codes;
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

void SaleWriter::writeSale(const AmadeusRow& a) {
    const bool refund = a.refund();
    const SaleAmounts amounts = saleAmounts(a.amounts, refund);
    db::Value commission;  // NULL unless the row gives one
    if (amounts.commission) commission = db::Value(*amounts.commission);
    // Check found the pay kind's row: the sale keeps its key in PAYCODE and
    // its code in IDPAYTYPE, which need not be equal.
    const db::Value payRow(a.payTypeId.value_or(0));
    const std::optional<std::int64_t> passenger = writePassenger(a);

    const std::int64_t sale = m_saleKeys.next();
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

void SaleWriter::writeBlank(const std::string& number, const db::Value& receiptDate) {
    m_stockBlank.setParam(0, number);
    m_stockBlank.execute();
    const bool inStock = m_stockBlank.fetch();
    m_stockBlank.closeCursor();
    if (inStock) return;
    m_firstSale.setParam(0, number);
    m_firstSale.execute();
    const db::Value sale = m_firstSale.fetch() ? m_firstSale.value(0) : db::Value();
    m_firstSale.closeCursor();
    const std::vector<db::Value> values = {m_blankKeys.next(), kImportBlankType, number, receiptDate,
                                           kImportPerson, sale};
    for (std::size_t i = 0; i < values.size(); ++i) m_blank.setParam(i, values[i]);
    m_blank.execute();
}

struct TransferredTicket {
    std::string number;
    db::Value ticketDate;
};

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
    std::vector<TransferredTicket> transferred;
    while (rows.fetch()) {
        const AmadeusRow a = readRow(rows);
        if (!a.number.empty()) {
            if (std::string reason = writer.refusal(a); !reason.empty()) {
                result.skipped.push_back({a.id, a.ticketNumber, std::move(reason)});
                continue;
            }
            try {
                writer.writeSale(a);
            } catch (const std::range_error& e) {
                // Found before anything of the row is written.
                result.skipped.push_back({a.id, a.ticketNumber, e.what()});
                continue;
            }
            transferred.push_back({a.number, a.ticketDate});
            ++result.sales;
        }
        writer.markImported(a.id);
    }
    // After every sale of the run, so two rows of one ticket name the same sale.
    for (const TransferredTicket& ticket : transferred) writer.writeBlank(ticket.number, ticket.ticketDate);
    transaction.commit();
    progress(transferredStatus(result.sales));
    return result;
}

}  // namespace pelmora
