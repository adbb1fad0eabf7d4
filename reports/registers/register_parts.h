#pragma once
// Pieces the registers on the shared office templates (Report31/33/34/36,
// ReportS7MCO) have in common: the office header, the carriage labels, the
// coupon conditions, the pay label and the amount forms.

#include <functional>
#include <string>
#include <vector>

#include "reports/common/money.h"
#include "reports/common/register_engine.h"
#include "reports/registers/numbered_registers.h"

namespace registers {

// The airline chosen by code in a window's list (kAirline, kAirlineChosen).
inline const reports::SqlLine kAirlineLine =
    reports::SqlLine("and AIRCOMPANYCODE = ", reports::bound(kAirline)).onlyIf(reports::ifSet(kAirlineChosen));

// The coupons of one blank come in coupon order.
inline const reports::SqlLine kCouponOrder{"Order by BSONAME, SERIA, NUMBER, CUPONNUMBER"};

// A first coupon, or a further one with a fare: the coupons a ticket's
// amounts are shown on.
inline const reports::RowCondition kCouponRule{{reports::fieldIs("CUPONNUMBER", 1)},
                                               {reports::fieldAtLeast("CUPONNUMBER", 2),
                                                reports::fieldIsNot("PRICE", 0)}};
inline const reports::RowCondition kFirstCoupon{{reports::fieldIs("CUPONNUMBER", 1)}};

// The office (2,2), its code (2,5), optionally the period (2,7), phone
// (4,3), e-mail (4,8), director and chief accountant at (14,c), (17,c).
inline std::vector<reports::HeaderCell> officeHeader(bool withPeriod, int signatureColumn) {
    using namespace reports;
    std::vector<HeaderCell> cells{{2, 2, {bound(param::kShortName)}}, {2, 5, {bound(param::kCode)}}};
    if (withPeriod) cells.push_back({2, 7, {PeriodTextPart{"", " - "}}});
    cells.push_back({4, 3, {bound(param::kPhone)}});
    cells.push_back({4, 8, {bound(param::kEmail)}});
    cells.push_back({14, signatureColumn, {bound(param::kDirector)}});
    cells.push_back({17, signatureColumn, {bound(param::kBuhgalter)}});
    return cells;
}

// The carriage item's label at (row, 1), whatever ReportCarryType says.
inline void addCarriageLabels(std::vector<reports::HeaderCell>& cells, int row, bool both) {
    using namespace reports;
    cells.push_back({row, 1, {std::string("МВЛ")}, ifEquals(param::kCarriage, 1)});
    cells.push_back({row, 1, {std::string("ИНТ")}, ifEquals(param::kCarriage, 2)});
    if (both) cells.push_back({row, 1, {std::string("МВЛ+ИНТ")}, ifEquals(param::kCarriage, 3)});
}

// The pay kind's label, the pay kind read from IDPAYTYPE or the field named.
inline reports::RegisterColumn payLabel(int column, const std::string& payKindField = "") {
    std::vector<std::string> fields;
    if (!payKindField.empty()) fields.push_back(payKindField);
    return {column, reports::RowRule::Label, std::move(fields), reports::Kind::Text, "", {}, &reports::labels::kPayKind};
}

inline reports::RegisterColumn custom(int column,
                                      std::function<workbook::CellValue(const reports::ResultRow&)> value,
                                      reports::RowCondition onlyIf = {}) {
    return {column, reports::RowRule::Custom, {}, reports::Kind::AsRead, "", {}, nullptr, std::move(value),
            std::move(onlyIf)};
}

inline reports::RegisterColumn onlyWhere(reports::RegisterColumn column, reports::RowCondition condition) {
    column.onlyIf = std::move(condition);
    return column;
}

inline reports::RegisterColumn firstCoupon(reports::RegisterColumn column) {
    return onlyWhere(std::move(column), kFirstCoupon);
}

// An amount once kept in single precision: written to kopecks.
inline workbook::CellValue kopecks(double value) { return reports::numberCell(value, reports::Kind::Kopecks); }
// An amount shown as stored with its sign turned.
inline workbook::CellValue turned(double value) {
    return reports::numberCell(reports::money::toMillionths(-value), reports::Kind::Double);
}
// The field's whole amount (cut toward zero, made positive) as a number.
inline double whole(const reports::ResultRow& row, const char* field) {
    return static_cast<double>(reports::money::truncatedAbsolute(row.number(field)));
}

}  // namespace registers
