/*
 * Looks up named report values and parses a blank-type setting, throwing an error that names the
 * missing value or bad setting instead of substituting a default.
 */
#include "reports/common/params.h"

#include <charconv>
#include <stdexcept>

namespace reports {

const db::Value& Params::get(const std::string& name) const {
    auto it = m_values.find(name);
    if (it == m_values.end()) throw std::out_of_range("Отчету не передано значение " + name);
    return it->second;
}

db::Value blankTypeSetting(const std::string& settingName, const std::string& text) {
    size_t first = text.find_first_not_of(' ');
    size_t last = text.find_last_not_of(' ');
    std::int64_t id = 0;
    bool ok = first != std::string::npos;
    if (ok) {
        const char* begin = text.data() + first;
        const char* end = text.data() + last + 1;
        auto [stop, error] = std::from_chars(begin, end, id);
        // Parsing must consume everything between the outer spaces: " 13 " gives 13, while "13a",
        // "+13" or a number too large for 64 bits is refused.
        ok = error == std::errc() && stop == end;
    }
    if (!ok)
        throw std::invalid_argument("Тип бланка в настройке " + settingName +
                                    " не задан целым числом: \"" + text + "\"");
    return db::Value(static_cast<long long>(id));
}

}  // namespace reports
