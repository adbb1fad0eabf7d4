/*
 * Carries one database failure with its category, codes, SQL and texts. Details are added by
 * methods that return a changed copy and leave the original as it was.
 */
#include "platform/db/error.h"

#include <ibase.h>

#include <algorithm>

namespace db {

// The base class copies `message` first, so moving it into m_message afterwards does not disturb
// what().
Error::Error(Category category, std::string message, int sqlCode, long gdsCode, std::string sql)
    : std::runtime_error(message),
      m_category(category),
      m_message(std::move(message)),
      m_sqlCode(sqlCode),
      m_gdsCode(gdsCode),
      m_sql(std::move(sql)) {}

Error Error::withSql(const std::string& sql) const {
    Error copy(*this);
    copy.m_sql = sql;
    return copy;
}

Error Error::withUserText(std::string text) const {
    Error copy(*this);
    copy.m_userText = std::move(text);
    return copy;
}

bool Error::networkFailure() const {
    return m_category == Category::Connection &&
           (m_gdsCode == isc_network_error || m_gdsCode == isc_net_connect_err ||
            m_gdsCode == isc_unavailable);
}

Error Error::withCodes(std::vector<long> codes) const {
    Error copy(*this);
    copy.m_codes = std::move(codes);
    return copy;
}

// m_codes is empty until withCodes() fills it; before that only the primary code counts.
bool Error::duplicateKey() const {
    return m_gdsCode == isc_unique_key_violation ||
           std::find(m_codes.begin(), m_codes.end(), isc_unique_key_violation) != m_codes.end();
}

}  // namespace db
