#include "reports/common/joined_fields.h"

#include <cstddef>
#include <stdexcept>

#include "platform/text/text_rules.h"

namespace reports {

namespace {

// Names met at ever new places (temporaries) would fill the cache with
// every row.
constexpr std::size_t kAddressesKept = 256;

}  // namespace

const JoinedRow::Named& JoinedRow::named(const std::string& field) const {
    // A string at an address met before may since hold another name (a
    // temporary's place reused): the text decides.
    auto known = m_byAddress.find(&field);
    if (known != m_byAddress.end() && known->second.name == field) return known->second;
    if (known == m_byAddress.end() && m_byAddress.size() >= kAddressesKept) m_byAddress.clear();
    Named found{field};
    for (const JoinedField& joined : m_fields) {
        if (!text::equalsNoCase(joined.field, field)) continue;
        auto it = m_lookups.find(joined.lookup);
        if (it == m_lookups.end()) throw std::out_of_range("Отчет не читает " + joined.lookup);
        found.joined = &joined;
        found.values = &it->second.second;
        break;
    }
    return m_byAddress[&field] = std::move(found);
}

db::Value JoinedRow::value(const std::string& field) const {
    const Named& name = named(field);
    if (!name.joined) return m_row.value(field);
    const JoinedField& joined = *name.joined;
    if (!holds(joined.onlyIf, m_row)) return db::Value();
    for (const std::string& key : joined.keyFields)
        if (m_row.isNull(key)) return db::Value();
    const std::vector<db::Value>* values = name.values->find(lookupKey(m_row, joined.keyFields));
    if (!values || joined.value < 0 || static_cast<size_t>(joined.value) >= values->size()) return db::Value();
    return (*values)[static_cast<size_t>(joined.value)];
}

}  // namespace reports
