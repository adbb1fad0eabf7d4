/*
 * Converts cell text to and from its stored form and checks raw bytes for UTF-8. Escaping and
 * unescaping share one test for the seven-character escape, so text that already looks like an
 * escape survives a round trip. The functions keep no state between calls.
 */
#include "platform/workbook/cell_text.h"

#include <cstdint>
#include <cstdio>

#include "platform/workbook/xml_text.h"

namespace workbook::detail {
namespace {
bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// "_x0041_" at `pos`?
bool isEscapeAt(std::string_view text, std::size_t pos) {
    // The length test comes first, so the fixed offsets up to pos + 6 stay inside the text.
    return pos + 7 <= text.size() && text[pos] == '_' && (text[pos + 1] == 'x' || text[pos + 1] == 'X') &&
           isHex(text[pos + 2]) && isHex(text[pos + 3]) && isHex(text[pos + 4]) &&
           isHex(text[pos + 5]) && text[pos + 6] == '_';
}

bool isControl(unsigned char c) { return c < 0x20 && c != '\t' && c != '\n' && c != '\r'; }
}  // namespace

// Copies unchanged runs whole: `start` marks the first character not yet written, and the run
// before a replaced character is appended together with its replacement.
void appendCellText(std::string& out, std::string_view text) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        // The underscore sorts above '>' but may open a literal escape, so it must not be skipped
        // here.
        if (c > '>' && c != '_') continue;  // most of a text: nothing to escape
        std::string_view replacement = xml::escapeOf(text[i], false);
        char hex[8];
        if (isControl(c) || (c == '_' && isEscapeAt(text, i))) {
            // Seven characters and the terminating null fill the buffer exactly. Byte 1 becomes
            // "_x0001_", and the text "_x0041_" becomes "_x005F_x0041_", which unescapes to the
            // original.
            std::snprintf(hex, sizeof hex, "_x%04X_", isControl(c) ? c : '_');
            replacement = std::string_view(hex, 7);
        }
        if (replacement.empty()) continue;
        out.append(text.substr(start, i - start));
        out.append(replacement);
        start = i + 1;
    }
    out.append(text.substr(start));
}

std::string unescapeCellText(std::string text) {
    if (text.find("_x") == std::string::npos && text.find("_X") == std::string::npos) return text;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (isEscapeAt(text, i)) {
            unsigned value = static_cast<unsigned>(std::stoul(text.substr(i + 2, 4), nullptr, 16));
            if (value < 0x80) {
                out.push_back(static_cast<char>(value));
            } else if (value < 0x800) {
                out.push_back(static_cast<char>(0xC0 | (value >> 6)));
                out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
            } else {
                // Four hex digits reach at most 0xFFFF, so three bytes are enough: 20AC gives E2
                // 82 AC.
                out.push_back(static_cast<char>(0xE0 | (value >> 12)));
                out.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
                out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
            }
            // Steps over the whole escape; the character it produced is not scanned again as the
            // start of another one.
            i += 7;
        } else {
            out.push_back(text[i++]);
        }
    }
    return out;
}

bool needsSpacePreserve(std::string_view text) {
    if (text.empty()) return false;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    return blank(text.front()) || blank(text.back());
}

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        std::uint32_t cp;
        if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
        else return false;
        for (int k = 1; k <= extra; ++k) {
            if (i + static_cast<std::size_t>(k) >= text.size()) return false;
            auto d = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        static const std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // Rejects overlong forms (C0 80 decodes to 0, below the two-byte minimum 0x80),
        // surrogates, and values past the last code point, which lead bytes F5 to F7 would
        // otherwise let through.
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

}  // namespace workbook::detail
