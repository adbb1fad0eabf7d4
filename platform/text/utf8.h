#pragma once
// Decoding and encoding of single UTF-8 sequences, shared by the code-page
// converters of this folder.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace text {

// Decodes the sequence starting at `pos` and moves `pos` past it. Returns
// nothing (and leaves `pos` unchanged) when the bytes there are not a
// well-formed sequence. Requires pos < bytes.size().
std::optional<char32_t> decodeUtf8(std::string_view bytes, std::size_t& pos);

// Appends the UTF-8 form of a code point (at most U+10FFFF, no surrogate).
void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace text
