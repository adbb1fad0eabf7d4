/*
 * Converts whole strings between Windows-1251 and UTF-8, one character at a time, by way of
 * Unicode code points. characterOf() and byteOf() use the same table and the same offset for the
 * main Cyrillic run, so each undoes the other. The first byte or character that cannot be
 * converted throws with its input offset, and no partial result is returned.
 */
#include "platform/text/cp1251.h"

#include <cstdio>

#include "platform/text/utf8.h"

namespace text {
namespace {

// Characters of the bytes 0x80..0xBF; 0 marks 0x98, which has none.
// The bytes below 0x80 are ASCII, and 0xC0..0xFF are U+0410..U+044F (А..я).
constexpr char16_t kUpperHalf[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // 0xB8
};
constexpr unsigned char kFirstCyrillicByte = 0xC0;
constexpr char32_t kFirstCyrillic = 0x0410;  // А
constexpr char32_t kLastCyrillic = 0x044F;   // я

// The character of a byte, 0 when the byte has none.
char32_t characterOf(unsigned char byte) {
    if (byte < 0x80) return byte;
    // Byte 0xE0 is 0x20 past the first Cyrillic byte, so it gives 0x0410 + 0x20 = U+0430 (а).
    if (byte >= kFirstCyrillicByte) return kFirstCyrillic + (byte - kFirstCyrillicByte);
    return kUpperHalf[byte - 0x80];
}

// The byte of a character, or -1 when Windows-1251 cannot hold it.
int byteOf(char32_t character) {
    if (character < 0x80) return static_cast<int>(character);
    // Ё (U+0401) and ё (U+0451) lie outside this run; the table search below finds them at 0xA8
    // and 0xB8.
    if (character >= kFirstCyrillic && character <= kLastCyrillic)
        return static_cast<int>(kFirstCyrillicByte + (character - kFirstCyrillic));
    for (int i = 0; i < 64; ++i) {
        // The euro sign (U+20AC) is at index 8 and gives 0x88.
        if (kUpperHalf[i] != 0 && kUpperHalf[i] == character) return 0x80 + i;
    }
    return -1;
}

std::string hex(unsigned value, int width) {
    char buf[16];
    // The width is a minimum: 0x98 prints as "98" at width 2, and U+1F600 prints all five digits
    // at width 4.
    std::snprintf(buf, sizeof buf, "%0*X", width, value);
    return buf;
}

}  // namespace

std::string toUtf8(std::string_view cp1251Bytes) {
    std::string out;
    // Two bytes suit Cyrillic letters; characters such as the euro sign take three, and the string
    // then grows as needed.
    out.reserve(cp1251Bytes.size() * 2);
    for (std::size_t i = 0; i < cp1251Bytes.size(); ++i) {
        // Where char is signed, bytes from 0x80 up would be negative without this cast and miss
        // their place in the table.
        const auto byte = static_cast<unsigned char>(cp1251Bytes[i]);
        const char32_t character = characterOf(byte);
        // NUL is a real character whose code is also 0, so only a zero from a nonzero byte means
        // there is none.
        if (character == 0 && byte != 0)
            throw EncodingError("the byte 0x" + hex(byte, 2) + " at offset " + std::to_string(i) +
                                    " is not a Windows-1251 character",
                                i);
        appendUtf8(out, character);
    }
    return out;
}

std::string fromUtf8(std::string_view utf8) {
    std::string out;
    // Enough for any input, as each character takes at least one UTF-8 byte and yields exactly one
    // here.
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        // Decoding moves pos past the character, so its start is kept for the offset and for
        // quoting it.
        const std::size_t start = pos;
        const auto character = decodeUtf8(utf8, pos);
        if (!character)
            throw EncodingError("invalid UTF-8 text at offset " + std::to_string(start), start);
        const int byte = byteOf(*character);
        if (byte < 0)
            throw EncodingError("Windows-1251 cannot hold the character '" +
                                    std::string(utf8.substr(start, pos - start)) + "' (U+" +
                                    hex(*character, 4) + ") at offset " + std::to_string(start),
                                start);
        out.push_back(static_cast<char>(byte));
    }
    return out;
}

}  // namespace text
