#pragma once
// Tests on a result row that decide whether a cell is written or an amount
// is added: a field equal to a number or a text, zero, NULL, and their
// opposites, at least a number, or a date before a moment (and its
// opposite, which an open date, NULL, satisfies). A RowCondition holds when any of its alternatives holds, an
// alternative when every one of its tests does; an empty condition always
// holds.
//
//     // "a first-coupon row or a row whose PRICE is not 0"
//     RowCondition withAmounts{{fieldIs("CUPONNUMBER", 1)}, {fieldIsNot("PRICE", 0)}};

#include <string>
#include <vector>

#include "platform/db/value.h"
#include "reports/common/result_row.h"

namespace reports {

struct FieldTest {
    enum class Op { Equals, NotEquals, IsNull, NotNull, AtLeast, Before, NotBefore };
    std::string field;
    Op op = Op::NotNull;
    // Equals, NotEquals: beside a number the field compares as a number,
    // beside a text as text; a NULL field reads as 0 or "" (as the reports read it).
    // AtLeast: the field as a number (NULL as 0) is the value or more.
    // Before: the field is earlier than the value (dates, else numbers); a
    // NULL field is before nothing. NotBefore is its opposite: the field is
    // NULL or the value or later, as "(F >= :d or F is null)" reads.
    db::Value value;

    bool holds(const ResultRow& row) const;
};

inline FieldTest fieldIs(std::string field, db::Value value) {
    return {std::move(field), FieldTest::Op::Equals, std::move(value)};
}
inline FieldTest fieldIsNot(std::string field, db::Value value) {
    return {std::move(field), FieldTest::Op::NotEquals, std::move(value)};
}
inline FieldTest fieldAtLeast(std::string field, double value) {
    return {std::move(field), FieldTest::Op::AtLeast, db::Value(value)};
}
inline FieldTest fieldBefore(std::string field, db::Value value) {
    return {std::move(field), FieldTest::Op::Before, std::move(value)};
}
inline FieldTest fieldNotBefore(std::string field, db::Value value) {
    return {std::move(field), FieldTest::Op::NotBefore, std::move(value)};
}
inline FieldTest fieldIsNull(std::string field) { return {std::move(field), FieldTest::Op::IsNull, {}}; }
inline FieldTest fieldNotNull(std::string field) { return {std::move(field), FieldTest::Op::NotNull, {}}; }

using RowCondition = std::vector<std::vector<FieldTest>>;

bool holds(const RowCondition& condition, const ResultRow& row);

}  // namespace reports
