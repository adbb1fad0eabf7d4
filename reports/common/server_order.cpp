/*
 * Three-way comparisons for sorting rows in memory; values are told apart by kind, and text has
 * its own byte-wise rule.
 */
#include "reports/common/server_order.h"

#include <algorithm>
#include <cstddef>

namespace reports {

int compareText(std::string_view a, std::string_view b) {
    const std::size_t size = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < size; ++i) {
        // Unsigned, so bytes from 128 up sort after ASCII, not before it. Padding makes "ab" and
        // "ab " equal.
        const auto x = static_cast<unsigned char>(i < a.size() ? a[i] : ' ');
        const auto y = static_cast<unsigned char>(i < b.size() ? b[i] : ' ');
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

int compareAsServer(const db::Value& a, const db::Value& b) {
    // Two NULLs are equal, which lets the next sort field decide.
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    using Kind = db::Value::Kind;
    if (a.kind() == Kind::Text && b.kind() == Kind::Text) return compareText(a.text(), b.text());
    if (a.kind() == Kind::DateTime && b.kind() == Kind::DateTime) {
        const auto order = a.dateTime() <=> b.dateTime();
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
    if (a.kind() == Kind::Integer && b.kind() == Kind::Integer)
        return a.integer() < b.integer() ? -1 : (a.integer() > b.integer() ? 1 : 0);
    // Mixed kinds end up here as doubles.
    const double x = a.toDouble(), y = b.toDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
}

}  // namespace reports
