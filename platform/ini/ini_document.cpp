/*
 * Holds a settings text as an ordered list of lines, each with its own ending, so that joining
 * them gives the input back unchanged. The constructor and insertLine both build lines through
 * parseLine, which decides whether a line is a header, a key or neither. Lookups fold the
 * requested names and compare them with the folded names stored in the lines. An edit checks its
 * arguments before changing anything, then either replaces the tail of one key line or inserts new
 * lines.
 */
#include "platform/ini/ini_document.h"

#include <QString>
#include <stdexcept>

namespace ini {
namespace {

constexpr std::string_view kBlanks = " \t\r\v\f";

bool isCommentStart(char c) { return c == ';' || c == '#'; }

bool hasLineBreak(std::string_view text) {
    // The length 3 is given because the literal holds a NUL; without it the view would end before
    // the NUL, which would then go undetected.
    return text.find_first_of(std::string_view("\n\r\0", 3)) != std::string_view::npos;
}

// A ']' inside the name would end the header early: parseLine would read "[a]b]" as the section
// "a".
void checkSection(std::string_view section) {
    if (trimBlanks(section).empty()) throw std::invalid_argument("empty section name");
    if (hasLineBreak(section) || section.find(']') != std::string_view::npos)
        throw std::invalid_argument("the section name '" + std::string(section) +
                                    "' holds a line break or ']'");
}

// Refuses names that parseLine would read back differently. It cuts the name at the first '=' and
// looks at the first character after trimming, so " ;x" is refused just like ";x".
void checkKey(std::string_view key) {
    const std::string_view name = trimBlanks(key);
    if (name.empty()) throw std::invalid_argument("empty key name");
    if (hasLineBreak(key) || key.find('=') != std::string_view::npos ||
        isCommentStart(name.front()) || name.front() == '[')
        throw std::invalid_argument("the key name '" + std::string(key) +
                                    "' holds a line break or '=', or starts with ';', '#' or '['");
}

void checkValue(std::string_view key, std::string_view value) {
    if (hasLineBreak(value))
        throw std::invalid_argument("the value of '" + std::string(key) + "' holds a line break");
}

}  // namespace

// The result is a view into the argument's characters and must not outlive them. The early return
// matters because substr throws for a start of npos.
std::string_view trimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

std::string foldName(std::string_view name) {
    const std::string_view trimmed = trimBlanks(name);
    return QString::fromUtf8(trimmed.data(), static_cast<qsizetype>(trimmed.size()))
        .toCaseFolded()
        .toStdString();
}

IniDocument::IniDocument(std::string_view utf8Text) {
    std::size_t start = 0;
    while (start < utf8Text.size()) {
        const auto newline = utf8Text.find('\n', start);
        if (newline == std::string_view::npos) {
            m_lines.push_back(parseLine(std::string(utf8Text.substr(start)), {}));
            break;
        }
        std::size_t textEnd = newline;
        // In "a\r\nb" the newline is at 2 and textEnd steps back to 1, giving "a" with the ending
        // "\r\n". The comparison with start prevents a read before the text when it opens with a
        // newline.
        if (textEnd > start && utf8Text[textEnd - 1] == '\r') --textEnd;
        m_lines.push_back(parseLine(std::string(utf8Text.substr(start, textEnd - start)),
                                    std::string(utf8Text.substr(textEnd, newline + 1 - textEnd))));
        start = newline + 1;
    }
}

IniDocument::Line IniDocument::parseLine(std::string text, std::string ending) {
    Line line{std::move(text), std::move(ending)};
    const std::string_view content = trimBlanks(line.text);
    // Tested before the search for '=', so that "; a=1" is not taken for a key.
    if (content.empty() || isCommentStart(content.front())) return line;
    if (content.front() == '[') {
        const auto close = content.find(']');
        if (close == std::string_view::npos) return line;  // not a header: kept, never matched
        line.kind = Kind::Section;
        line.foldedName = foldName(content.substr(1, close - 1));
        return line;
    }
    const auto equals = line.text.find('=');
    if (equals == std::string::npos) return line;
    line.kind = Kind::Key;
    line.foldedName = foldName(std::string_view(line.text).substr(0, equals));
    // Offsets count from the start of the untrimmed line. In "Name = 5" the '=' is at 5 and the
    // value at 7, so set keeps "Name = " and appends the new value.
    const auto valueStart = line.text.find_first_not_of(kBlanks, equals + 1);
    // A value of blanks only is empty: a new value then follows the '=' directly.
    line.valueStart = valueStart == std::string::npos ? equals + 1 : valueStart;
    return line;
}

// Each header sets inSection anew, so when a section occurs twice the keys under both headers are
// searched, in file order. Keys above the first header are never matched.
std::optional<std::size_t> IniDocument::findKeyLine(const std::string& foldedSection,
                                                    const std::string& foldedKey) const {
    bool inSection = false;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        if (line.kind == Kind::Section)
            inSection = line.foldedName == foldedSection;
        else if (inSection && line.kind == Kind::Key && line.foldedName == foldedKey)
            return i;
    }
    return std::nullopt;
}

// For the lines "[a]", "x=1", blank, "[b]" the section "a" gives index 1, so a new key lands
// before the blank line. A section without keys gives its header's index.
std::optional<std::size_t> IniDocument::lastLineOfSection(const std::string& foldedSection) const {
    std::optional<std::size_t> last;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        if (line.kind == Kind::Section) {
            if (last) break;  // the first matching section has ended
            if (line.foldedName == foldedSection) last = i;
        } else if (last && line.kind == Kind::Key) {
            last = i;  // blank lines and comments after the last key belong to what follows
        }
    }
    return last;
}

std::optional<std::string> IniDocument::find(std::string_view section,
                                             std::string_view key) const {
    const auto index = findKeyLine(foldName(section), foldName(key));
    if (!index) return std::nullopt;
    const Line& line = m_lines[*index];
    return std::string(trimBlanks(std::string_view(line.text).substr(line.valueStart)));
}

void IniDocument::set(std::string_view section, std::string_view key, std::string_view value) {
    checkSection(section);
    checkKey(key);
    checkValue(key, value);
    const std::string foldedSection = foldName(section);
    const std::string foldedKey = foldName(key);
    const std::string keyLine = std::string(trimBlanks(key)) + "=" + std::string(value);
    if (const auto index = findKeyLine(foldedSection, foldedKey)) {
        Line& line = m_lines[*index];
        // The line's kind, foldedName and valueStart stay correct without parsing again, because
        // the text before the value is unchanged.
        line.text = line.text.substr(0, line.valueStart) + std::string(value);
    } else if (const auto last = lastLineOfSection(foldedSection)) {
        insertLine(*last + 1, keyLine);
    } else {
        // A blank line sets the new section apart, as a hand-written file would.
        if (!m_lines.empty() && !trimBlanks(m_lines.back().text).empty())
            insertLine(m_lines.size(), {});
        insertLine(m_lines.size(), "[" + std::string(trimBlanks(section)) + "]");
        insertLine(m_lines.size(), keyLine);
    }
}

// Setting y to 2 in "[a]\nx=1" gives "[a]\nx=1\ny=2\n". Without an ending on the old last line,
// both keys would run together on one line. A position equal to the line count appends.
void IniDocument::insertLine(std::size_t position, std::string text) {
    const std::string ending = newLineEnding();
    if (position > 0 && m_lines[position - 1].ending.empty())
        m_lines[position - 1].ending = ending;  // an unterminated last line gets its ending
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(position),
                   parseLine(std::move(text), ending));
}

// New lines end as the file's lines do; a file without any ends in "\n".
std::string IniDocument::newLineEnding() const {
    for (const Line& line : m_lines) {
        if (!line.ending.empty()) return line.ending;
    }
    return "\n";
}

std::string IniDocument::text() const {
    std::string out;
    for (const Line& line : m_lines) out += line.text + line.ending;
    return out;
}

}  // namespace ini
