#pragma once
// Pieces the numbered-template registers share: the airline and blank-type
// lines, the summed penalties of a blank, the route and computed columns.

#include <functional>
#include <string>

#include "reports/common/money.h"
#include "reports/common/penalties.h"
#include "reports/registers/numbered_registers.h"

namespace registers::parts {

using namespace reports;

// The chosen airline's coupons ("c." for a qualified column).
inline SqlLine airlineLine(const std::string& qualifier = "") {
    return SqlLine("and " + qualifier + "AIRCOMPANYCODE = ", bound(kAirline)).onlyIf(ifSet(kAirlineChosen));
}

// The penalties of a blank in one row, so a refunded or exchanged blank is
// listed once however many penalties it has: joined as `alias` to the
// coupons c on its BSOFINE matching the column `blank`, on the blank's
// first coupon. Their sum reads as FINE1 beside the coupon's FINE (FINE2
// from a second such join).
inline SqlLine fineOf(const std::string& alias, const std::string& blank) {
    return blankPenalties("left join", alias, blank);
}

// The refund and exchange registers' rows: the lazy coupon view c beside
// the penalties of fineOf("f1", ...) as FINE1 (and with `secondPenalty` of
// fineOf("f2", ...) as FINE2). Named, not "*": the view then looks up no
// directory and seeks no penalty blank these registers do not show, which
// on a year's refunds cost ten times the rest of the statement.
inline std::string refundRows(bool secondPenalty = false) {
    return std::string(
               "Select c.IDSELL, c.BSONAME, c.SERIA, c.NUMBER, c.CUPONNUMBER, c.IDBSOFINE, c.SELLDATE, "
               "c.AIRCOMPANYCODE, c.IDOPERATIONTYPE, c.PERSENT, c.COMMISION, c.PRICE, c.PRICEP, c.TAXRU, c.TAXRUP, "
               "c.CKS, c.CKSP, c.AGS, c.AGSP, c.FUEL, f1.FINE as FINE1") +
           (secondPenalty ? ", f2.FINE as FINE2" : "") + " From VCUPONS_LAZY c";
}

inline RegisterColumn routeColumn(int column) { return {column, RowRule::Lookup, {"Route"}}; }

inline RegisterColumn custom(int column, std::function<workbook::CellValue(const ResultRow&)> value,
                             std::string nullGate = "") {
    return {column, RowRule::Custom, {}, Kind::AsRead, std::move(nullGate), {}, nullptr, std::move(value)};
}

inline RegisterColumn ifFuel(RegisterColumn column) {
    column.when = ifSet(param::kFuel);
    return column;
}

inline RegisterColumn notNull(int column, const char* field) {
    return {column, RowRule::AsRead, {field}, Kind::AsRead, field};
}

// The fare, taxes and fees (with their payment-order parts when `twins`)
// less the commission.
inline double amountDue(const ResultRow& row, bool twins) {
    double sum = row.sum({"PRICE", "TAXRU", "AGS", "CKS"});
    if (twins) sum += row.sum({"PRICEP", "TAXRUP", "AGSP", "CKSP"});
    return money::toMillionths(sum - row.number("COMMISION"));
}

inline RegisterColumn amountDueColumn(int column, bool twins) {
    return custom(column, [twins](const ResultRow& row) { return numberCell(amountDue(row, twins), Kind::Kopecks); });
}

// The same cut toward zero to kopecks and made positive (a refund's).
inline RegisterColumn refundDueColumn(int column, bool twins) {
    return custom(column, [twins](const ResultRow& row) {
        return numberCell(money::truncatedCommission(amountDue(row, twins)), Kind::Kopecks);
    });
}

// The register of the coupons paid by military voucher on Report7.xls:
// `header` and the blank-type line the window's.
RegisterLayout voucherRegister(std::vector<HeaderCell> header, SqlLine blankLine);

}  // namespace registers::parts
