#pragma once
// The numbers of the following blanks the ticket copier puts its copies on.
// Each copy's blank then passes the one rule of a sale's blank
// (blank_check.h: `takeBlank`), as every writer of a sale's blank does.

#include <cstdint>
#include <string>

namespace sale {

// `number` plus `step`, as the digits of a blank number: leading zeros are
// kept (the width grows only when the digits run out: "0099" + 1 = "0100",
// "999" + 1 = "1000"). Throws std::invalid_argument naming the text when it
// is empty or holds anything but the digits 0-9.
std::string blankNumberPlus(const std::string& number, std::int64_t step);

}  // namespace sale
