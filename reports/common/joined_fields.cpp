#include "reports/common/joined_fields.h"

#include <stdexcept>

#include <cctype>

namespace reports {

namespace {

bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

db::Value JoinedRow::value(const std::string& field) const {
    for (const JoinedField& joined : m_fields) {
        if (!sameName(joined.field, field)) continue;
        auto it = m_lookups.find(joined.lookup);
        if (it == m_lookups.end()) throw std::out_of_range("Отчет не читает " + joined.lookup);
        if (!holds(joined.onlyIf, m_row)) return db::Value();
        for (const std::string& key : joined.keyFields)
            if (m_row.isNull(key)) return db::Value();
        const std::vector<db::Value>* values = it->second.second.find(lookupKey(m_row, joined.keyFields));
        if (!values || joined.value < 0 || static_cast<size_t>(joined.value) >= values->size()) return db::Value();
        return (*values)[static_cast<size_t>(joined.value)];
    }
    return m_row.value(field);
}

}  // namespace reports
