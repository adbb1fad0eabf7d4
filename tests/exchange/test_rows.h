#pragma once
// Rows and values for the exchange tests, written the way the database
// would hand them over.

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "exchange/records.h"
#include "platform/db/value.h"

namespace exchange_test {

using Columns = std::vector<std::pair<std::string, db::Value>>;

// A row over a list of columns. A strict row throws for a column it lacks,
// as a dataset does; a lenient one gives NULL.
class ColumnsRow : public exchange::SourceRow {
public:
    explicit ColumnsRow(const Columns& columns, bool strict = true)
        : m_columns(columns), m_strict(strict) {}
    db::Value value(std::string_view column) const override {
        for (const auto& [name, value] : m_columns)
            if (name == column) return value;
        if (m_strict) throw std::out_of_range("нет поля " + std::string(column));
        return {};
    }

private:
    const Columns& m_columns;
    bool m_strict;
};

inline db::Value date(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0) {
    return db::Value(db::DateTime{y, m, d, hh, mm, ss});
}

inline db::Value num(long long scaled, int scale) { return db::Value::numeric(scaled, scale); }

}  // namespace exchange_test
