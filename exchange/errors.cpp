#include "exchange/errors.h"

namespace exchange {

UnwritableValueError::UnwritableValueError(std::string table, std::string key, std::string column,
                                           const std::string& reason)
    : std::runtime_error("таблица " + table + ", ключ " + key + ", поле " + column + ": " + reason),
      m_table(std::move(table)),
      m_key(std::move(key)),
      m_column(std::move(column)) {}

FormatError::FormatError(std::string file, std::size_t record, const std::string& reason)
    : std::runtime_error("файл " + file + ", строка " + std::to_string(record) + ": " + reason),
      m_file(std::move(file)),
      m_record(record) {}

}  // namespace exchange
