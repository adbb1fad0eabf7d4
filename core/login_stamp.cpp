/*
 * Splits a moment into local calendar fields and fills both forms of the stamp.
 */
#include "core/login_stamp.h"

namespace core {

LoginStamp loginStamp(std::time_t now) {
    std::tm tm{};
    localtime_r(&now, &tm);
    LoginStamp stamp;
    // tm counts years from 1900 and months from zero: March 2010 arrives as 110 and 2.
    stamp.time = db::DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min};
    stamp.text = std::to_string(tm.tm_mday) + "." + std::to_string(tm.tm_mon + 1) + "." +
                 std::to_string(tm.tm_year + 1900) + " " + std::to_string(tm.tm_hour) + ":" +
                 std::to_string(tm.tm_min);
    return stamp;
}

}  // namespace core
