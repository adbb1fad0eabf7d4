#pragma once
// Code page 866, the DOS Cyrillic code page some dBASE files are written in,
// read into our UTF-8 text. Every byte has a character, so reading never fails.

#include <string>
#include <string_view>

namespace text {

// Code page 866 bytes to UTF-8 text.
std::string cp866ToUtf8(std::string_view cp866Bytes);

}  // namespace text
