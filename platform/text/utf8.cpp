/*
 * Decodes and encodes UTF-8 one code point at a time. The decoder takes the length from the lead
 * byte, gathers six bits from each continuation byte, then checks the value, and moves pos only on
 * success. isValidUtf8() runs that same decoder to the end, so checking and converting accept the
 * same text.
 */
#include "platform/text/utf8.h"

#include "platform/text/cp1251.h"

namespace text {
namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of a sequence from its lead byte, 0 for a byte that cannot lead.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    // A continuation byte, or 0xC0, 0xC1, 0xF5.. which only start overlong or too-large forms.
    return 0;
}

// The smallest code point each length may carry; anything less is overlong.
constexpr char32_t kMinimumForLength[] = {0, 0, 0x80, 0x800, 0x10000};

}  // namespace

std::optional<char32_t> decodeUtf8(std::string_view bytes, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(bytes[pos]);
    const std::size_t length = sequenceLength(lead);
    // Checked before any continuation byte is read, so a sequence cut off by the end of the text
    // is refused.
    if (length == 0 || pos + length > bytes.size()) return std::nullopt;
    if (length == 1) {
        ++pos;
        return lead;
    }
    // The mask keeps the lead byte's own value bits: 0x1F for length 2, 0x0F for 3, 0x07 for 4.
    char32_t codePoint = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[pos + i]);
        if (!isContinuation(byte)) return std::nullopt;
        // For 0xD0 0x90 the lead leaves 0x10, and (0x10 << 6) | 0x10 = 0x410 (А).
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    // 0xE0 0x80 0x80 decodes to 0, below the 0x800 of three bytes; 0xF4 0x90 0x80 0x80 decodes to
    // 0x110000, past the limit.
    if (codePoint < kMinimumForLength[length] || codePoint > 0x10FFFF) return std::nullopt;
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return std::nullopt;
    pos += length;
    return codePoint;
}

void appendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        // U+20AC becomes 0xE2 0x82 0xAC: the top four bits, then two groups of six.
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

bool isValidUtf8(std::string_view bytes) {
    std::size_t pos = 0;
    // The condition meets decodeUtf8's precondition, and each success moves pos at least one byte,
    // so the loop ends.
    while (pos < bytes.size()) {
        if (!decodeUtf8(bytes, pos)) return false;
    }
    return true;
}

}  // namespace text
