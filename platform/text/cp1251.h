#pragma once
// Windows-1251, the code page of the old program's files and of the files
// exchanged with peer offices, converted to and from our UTF-8 text.
//
// The table is the standard one: 255 of the 256 bytes map to a character;
// 0x98 maps to none. Nothing is ever replaced by '?': a byte or a character
// that has no counterpart is an EncodingError naming it.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace text {

// A byte or character that cannot be converted, with its place in the input.
class EncodingError : public std::runtime_error {
public:
    EncodingError(const std::string& message, std::size_t offset)
        : std::runtime_error(message), m_offset(offset) {}
    // Byte offset of the offending byte or character in the input.
    std::size_t offset() const { return m_offset; }

private:
    std::size_t m_offset;
};

// Windows-1251 bytes to UTF-8 text. Throws EncodingError for the byte 0x98,
// which the code page leaves undefined.
std::string toUtf8(std::string_view cp1251Bytes);

// UTF-8 text to Windows-1251 bytes. Throws EncodingError naming the character
// (and its U+ code) when Windows-1251 cannot hold it, or naming the offset
// when the input is not valid UTF-8.
std::string fromUtf8(std::string_view utf8);

// Whether the bytes are well-formed UTF-8: no overlong forms, no surrogates,
// nothing beyond U+10FFFF. The empty string is valid.
bool isValidUtf8(std::string_view bytes);

}  // namespace text
