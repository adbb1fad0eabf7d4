#pragma once
// The lines of a settings file held as text, with the section, key and value
// each line carries. Lookups and edits follow the Windows profile rules; an
// edit touches one line and keeps every other line byte for byte.
//
// Used by IniFile, which adds the file and its encoding around it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ini {

class IniDocument {
public:
    // Splits UTF-8 text into lines (each keeps its own "\n" or "\r\n").
    explicit IniDocument(std::string_view utf8Text = {});

    // The trimmed value of the first matching key, nothing when absent.
    // Section and key names match case-insensitively (full Unicode case
    // folding) and regardless of blanks around them.
    std::optional<std::string> find(std::string_view section, std::string_view key) const;

    // Sets the first matching key's value, keeping the rest of its line up to
    // the old value; a new key goes after the last key of the first matching
    // section, a new section at the end. Throws std::invalid_argument for a
    // name or value that the file could not hold (line breaks, a key with '='
    // or starting with ';', '#' or '[', a section with ']', empty names).
    void set(std::string_view section, std::string_view key, std::string_view value);

    // The whole text, lines and endings as read or set.
    std::string text() const;

private:
    enum class Kind { Other, Section, Key };
    struct Line {
        std::string text;    // without its ending
        std::string ending;  // "\n", "\r\n", or empty for an unterminated last line
        Kind kind = Kind::Other;
        std::string foldedName;      // section or key name, trimmed and case-folded
        std::size_t valueStart = 0;  // for a key: where its value begins in `text`
    };

    static Line parseLine(std::string text, std::string ending);
    std::optional<std::size_t> findKeyLine(const std::string& foldedSection,
                                           const std::string& foldedKey) const;
    std::optional<std::size_t> lastLineOfSection(const std::string& foldedSection) const;
    void insertLine(std::size_t position, std::string text);
    std::string newLineEnding() const;

    std::vector<Line> m_lines;
};

// Trims the blanks the profile API trims: spaces, tabs and stray CRs.
std::string_view trimBlanks(std::string_view text);

// The name as compared: trimmed and case-folded (Unicode, Cyrillic included).
std::string foldName(std::string_view name);

}  // namespace ini
