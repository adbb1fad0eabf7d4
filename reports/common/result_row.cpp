#include "reports/common/result_row.h"

#include <cmath>

#include "platform/db/error.h"
#include "platform/db/field.h"
#include "reports/common/money.h"

namespace reports {

namespace {

// More names than any statement has columns: a register reads a few dozen.
constexpr size_t kAddressesKept = 1024;

}  // namespace

double ResultRow::number(const std::string& field) const {
    db::Value v = value(field);
    return v.isNull() ? 0.0 : v.toDouble();
}

double ResultRow::sum(const std::vector<std::string>& fields) const {
    double total = 0.0;
    for (const std::string& field : fields) total += number(field);
    return total;
}

db::Value CurrentRow::value(const std::string& field) const {
    const db::Field& found = m_dataset.fieldByName(field);
    return m_dataset.isEmpty() ? db::Value() : found.value();
}

db::Value NoRow::value(const std::string& field) const {
    m_dataset.fieldByName(field);  // a field the result lacks is still an error
    return db::Value();
}

db::Value HeldRow::value(const std::string& field) const {
    auto it = m_fields.find(field);
    if (it == m_fields.end()) it = m_fields.emplace(field, &m_dataset.fieldByName(field)).first;
    return m_dataset.valueAt(m_row, *it->second);
}

db::Value CursorRow::value(const std::string& field) const { return m_statement.value(columnOf(field)); }

size_t CursorRow::columnOf(const std::string& field) const {
    // A string at an address met before may since hold another name (a
    // temporary's place reused): the text decides.
    auto known = m_byAddress.find(&field);
    if (known != m_byAddress.end() && known->second.name == field) return known->second.column;
    // Temporaries met at ever new places would fill it with every row.
    if (known == m_byAddress.end() && m_byAddress.size() >= kAddressesKept) m_byAddress.clear();
    auto it = m_columns.find(field);
    if (it == m_columns.end()) {
        int index = m_statement.columnIndex(field);
        if (index < 0) throw db::Error(db::Error::Category::Usage, "поле '" + field + "' не найдено");
        it = m_columns.emplace(field, static_cast<size_t>(index)).first;
    }
    m_byAddress[&field] = Named{field, it->second};
    return it->second;
}

workbook::CellValue asReadCell(const db::Value& value) {
    switch (value.kind()) {
    case db::Value::Kind::Null: return {};
    case db::Value::Kind::Integer: return money::wholeCell(value.integer());
    case db::Value::Kind::Double:
    case db::Value::Kind::Numeric: return workbook::CellValue(value.toDouble());
    case db::Value::Kind::Text: return workbook::CellValue(value.text());
    case db::Value::Kind::DateTime: {
        const db::DateTime& d = value.dateTime();
        return workbook::CellValue::date(d.year, static_cast<unsigned>(d.month), static_cast<unsigned>(d.day),
                                         d.hour, d.minute, d.second);
    }
    }
    return {};
}

}  // namespace reports
