/*
 * Plain functions over byte strings that share no state. Names are cut out of a list into strings
 * of their own. Folding decodes each character beyond ASCII, maps it and encodes it again, while
 * cutting and counting only look at which bytes begin a character.
 */
#include "platform/db/name_rules.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "platform/text/utf8.h"

namespace db::detail {

// Order and repeats are kept, and a part of nothing but blanks is skipped: "A;; B;" gives {"A",
// "B"}.
std::vector<std::string> splitNames(std::string_view names) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= names.size()) {
        size_t end = names.find(';', start);
        if (end == std::string_view::npos) end = names.size();
        std::string_view part = names.substr(start, end - start);
        size_t b = part.find_first_not_of(" \t");
        if (b != std::string_view::npos) {
            size_t e = part.find_last_not_of(" \t");
            out.emplace_back(part.substr(b, e - b + 1));
        }
        // After the last part this is size + 1, which ends the loop.
        start = end + 1;
    }
    return out;
}

bool isIdentifier(std::string_view name) {
    if (name.empty() || name.size() > 63) return false;
    // The cast is needed because a negative char is undefined for isalpha.
    if (!std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
    });
}

namespace {

// я (0x044F) gives Я (0x042F), but ё (0x0451) gives Ё (0x0401): the second range lies 0x50 from
// its capitals.
char32_t upperCodePoint(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c >= 0x0430 && c <= 0x044F) return c - 0x20;  // а..я
    if (c >= 0x0450 && c <= 0x045F) return c - 0x50;  // ѐ..џ (ё included)
    return c;
}

}  // namespace

std::string foldCase(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(std::toupper(b)));
            ++i;
            continue;
        }
        // On success decodeUtf8 itself moves i past the character, so this branch has no step of
        // its own.
        if (std::optional<char32_t> c = text::decodeUtf8(text, i)) {
            text::appendUtf8(out, upperCodePoint(*c));
        } else {
            out.push_back(static_cast<char>(b));  // not UTF-8: keep the byte
            ++i;
        }
    }
    return out;
}

// Cuts just before the character after the last one wanted, so none is split: 2 of "aяb" gives the
// three bytes of "aя".
std::string firstCharacters(const std::string& text, size_t characters) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (count == characters) return text.substr(0, i);
            ++count;
        }
    }
    return text;
}

size_t characterCount(std::string_view text) {
    size_t count = 0;
    for (unsigned char c : text) count += (c & 0xC0) != 0x80;
    return count;
}

// Only spaces go, tabs stay; a text of spaces alone becomes empty.
std::string trimRight(std::string text) {
    size_t end = text.find_last_not_of(' ');
    text.resize(end == std::string::npos ? 0 : end + 1);
    return text;
}

}  // namespace db::detail
