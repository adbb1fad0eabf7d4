/*
 * Turns UTF-8 text into lines of characters and finds, cuts and removes text in them by column. A
 * text passes through decodeUtf8 and then splitLines, so one column is one code point; encodeUtf8
 * turns finished values back.
 */
#include "sale/ticket_text/text_columns.h"

#include "platform/text/utf8.h"

namespace sale::ticket_text {

Column position(std::u32string_view line, std::u32string_view what) {
    // find() would report an empty text at offset 0, which would pass for a match in column 1.
    if (what.empty()) return 0;
    const auto at = line.find(what);
    return at == std::u32string_view::npos ? 0 : static_cast<Column>(at) + 1;
}

bool contains(std::u32string_view line, std::u32string_view what) {
    return position(line, what) > 0;
}

bool beginsWith(std::u32string_view line, std::u32string_view what) {
    return line.substr(0, what.size()) == what;
}

Line field(std::u32string_view line, Column column, Column count) {
    // The count is not reduced with the column: column 0 and count 3 still give the first three
    // characters.
    if (column < 1) column = 1;
    const auto length = static_cast<Column>(line.size());
    if (count <= 0 || column > length) return {};
    return Line(line.substr(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(count)));
}

void removeCharacters(Line& text, Column column, Column count) {
    const auto length = static_cast<Column>(text.size());
    // Unlike in field(), column 0 is not raised to 1, so a position() that found nothing removes
    // nothing.
    if (column < 1 || column > length || count <= 0) return;
    text.erase(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(count));
}

Line trimmed(std::u32string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && text[begin] <= U' ') ++begin;
    while (end > begin && text[end - 1] <= U' ') --end;
    return Line(text.substr(begin, end - begin));
}

Line decodeUtf8(std::string_view utf8) {
    Line out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        // A successful decode has to advance pos itself; only the failure branch moves it here.
        if (auto codePoint = text::decodeUtf8(utf8, pos)) {
            out.push_back(*codePoint);
        } else {
            out.push_back(U'\uFFFD');
            ++pos;
        }
    }
    return out;
}

std::string encodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) text::appendUtf8(out, c);
    return out;
}

std::vector<Line> splitLines(std::u32string_view text) {
    std::vector<Line> lines;
    if (text.empty()) return lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != U'\r' && text[i] != U'\n') continue;
        lines.emplace_back(text.substr(start, i - start));
        // Steps over the LF of a CR LF pair, which would otherwise add an empty line.
        if (text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
        start = i + 1;
    }
    lines.emplace_back(text.substr(start));
    return lines;
}

}  // namespace sale::ticket_text
