/*
 * Decides row conditions by reading fields through ResultRow and stopping as soon as the answer is
 * known. A field is therefore looked up only when its test is reached, and a name the result lacks
 * throws only then. Each negative test is the plain negation of its positive one, so a change to
 * how NULL compares changes both.
 */
#include "reports/common/row_test.h"

namespace reports {

namespace {

// As the reports read a field: NULL is 0 beside a number and "" beside a text.
bool equal(const db::Value& field, const db::Value& wanted) {
    if (wanted.kind() == db::Value::Kind::Text) return field.toString() == wanted.text();
    return (field.isNull() ? 0.0 : field.toDouble()) == wanted.toDouble();
}

bool before(const db::Value& field, const db::Value& moment) {
    if (field.isNull()) return false;
    // The comparison is strict: a field equal to the moment is not before it.
    if (field.kind() == db::Value::Kind::DateTime && moment.kind() == db::Value::Kind::DateTime)
        return field.dateTime() < moment.dateTime();
    return field.toDouble() < moment.toDouble();
}

}  // namespace

bool FieldTest::holds(const ResultRow& row) const {
    db::Value v = row.value(field);
    switch (op) {
    case Op::Equals: return equal(v, value);
    case Op::NotEquals: return !equal(v, value);
    case Op::IsNull: return v.isNull();
    case Op::NotNull: return !v.isNull();
    case Op::AtLeast: return (v.isNull() ? 0.0 : v.toDouble()) >= value.toDouble();
    case Op::Before: return before(v, value);
    case Op::NotBefore: return !before(v, value);
    }
    return false;
}

bool holds(const RowCondition& condition, const ResultRow& row) {
    if (condition.empty()) return true;
    for (const std::vector<FieldTest>& alternative : condition) {
        // An alternative with no tests stays true and so fits every row.
        bool all = true;
        for (const FieldTest& test : alternative)
            if (!test.holds(row)) {
                all = false;
                break;
            }
        if (all) return true;
    }
    return false;
}

}  // namespace reports
