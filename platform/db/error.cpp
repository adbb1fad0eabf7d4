#include "platform/db/error.h"

namespace db {

Error::Error(Category category, std::string message, int sqlCode, long gdsCode, std::string sql)
    : std::runtime_error(message),
      m_category(category),
      m_message(std::move(message)),
      m_sqlCode(sqlCode),
      m_gdsCode(gdsCode),
      m_sql(std::move(sql)) {}

Error Error::withSql(const std::string& sql) const {
    return Error(m_category, m_message, m_sqlCode, m_gdsCode, sql);
}

}  // namespace db
