#pragma once
// The login and logout time of USERLOG: the local date and time to the
// minute, written "d.m.yyyy h:m" with no leading zeros (9 March 2010 at
// 08:05 is "9.3.2010 8:5").

#include <ctime>
#include <string>

#include "platform/db/value.h"

namespace core {

struct LoginStamp {
    db::DateTime time;  // seconds and fractions are zero
    std::string text;
};

// The stamp of the local time `now`. Never throws.
LoginStamp loginStamp(std::time_t now = std::time(nullptr));

}  // namespace core
