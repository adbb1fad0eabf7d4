#pragma once
// A small pull scanner over XML text and the part editor built on it.
//
// The workbook keeps every part it does not change as the bytes it read. A
// part it changes is edited at the level of the root's children: a child it
// rewrites is replaced, every other child (and the text between them) is
// copied unchanged. The scanner finds those children and their exact byte
// ranges, which a DOM parser cannot give.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace workbook::xml {

struct Tag {
    enum class Kind { Start, End, Empty };  // <a>, </a>, <a/>
    Kind kind = Kind::Start;
    std::string_view name;        // qualified name as written ("x:row")
    std::string_view attributes;  // raw text between the name and '>' or '/>'
    std::size_t begin = 0;        // offset of '<'
    std::size_t end = 0;          // one past '>'
};

class Scanner {
public:
    explicit Scanner(std::string_view text, std::size_t position = 0)
        : m_text(text), m_pos(position) {}

    // Moves to the next start, end or empty tag, skipping character data,
    // comments, processing instructions, CDATA and DOCTYPE. Returns false at
    // the end of the text. Throws WorkbookError on a tag that never closes.
    bool next(Tag& tag);
    std::size_t position() const { return m_pos; }

private:
    std::string_view m_text;
    std::size_t m_pos;
};

struct Attribute {
    std::string_view name;
    std::string_view rawValue;  // still escaped
    char quote = '"';
};

// Takes the next attribute off the front of `rest`; false when none is left.
// Throws WorkbookError on a malformed attribute.
bool nextAttribute(std::string_view& rest, Attribute& attribute);
// Appends ` name="raw value"` as written (same quote, still escaped).
void appendAttribute(std::string& out, const Attribute& attribute);
// The raw value of the named attribute, or `missing` when absent.
std::string_view findAttribute(std::string_view attributes, std::string_view name,
                               std::string_view missing = {});
bool hasAttribute(std::string_view attributes, std::string_view name);

// The part of a qualified name after the prefix ("x:row" -> "row").
std::string_view localName(std::string_view qualifiedName);
// The prefix with its colon ("x:row" -> "x:"), or "".
std::string_view prefixOf(std::string_view qualifiedName);

// Resolves the five named entities, numeric character references and CDATA
// sections. Throws WorkbookError on an unknown entity.
std::string decode(std::string_view raw);
// Appends text escaped for element content or (with `attribute`) for a
// double-quoted attribute value.
void appendEscaped(std::string& out, std::string_view text, bool attribute = false);
// What appendEscaped writes for `c`, or "" when it is written as it is.
inline std::string_view escapeOf(char c, bool attribute) {
    switch (c) {
        case '&': return "&amp;";
        case '<': return "&lt;";
        case '>': return "&gt;";
        case '"': return attribute ? "&quot;" : "";
        case '\r': return "&#13;";
        case '\n': return attribute ? "&#10;" : "";
        case '\t': return attribute ? "&#9;" : "";
        default: return "";
    }
}

// The children of a part's root element with their byte ranges.
struct Child {
    std::string localName;
    std::size_t begin = 0;
    std::size_t end = 0;
};
struct Layout {
    std::string rootName;        // qualified
    std::size_t contentBegin = 0;  // just past the root's start tag
    std::size_t contentEnd = 0;    // at the root's end tag
    std::vector<Child> children;
};
// Throws WorkbookError when the text has no root element or it is unbalanced.
Layout layoutOf(std::string_view text);

// Edits a part child by child. `order` lists the root's children in their
// schema order, so that a child added where none was goes to its place.
class PartEditor {
public:
    PartEditor() = default;
    PartEditor(std::string text, std::vector<std::string_view> order);

    const std::string& original() const { return m_text; }
    std::string_view rootLocalName() const { return localName(m_layout.rootName); }
    // The root's prefix with colon, for names of children written anew.
    std::string prefix() const { return std::string(prefixOf(m_layout.rootName)); }
    // The original text of the first child with this local name, or "".
    std::string_view child(std::string_view localName) const;
    bool hasChild(std::string_view localName) const;
    // Every original child with this local name, in order.
    std::vector<std::string_view> children(std::string_view localName) const;

    // Replaces every child of that name by `text` (written where the first
    // was), or adds it at its schema place when there is none. An empty text
    // removes the children.
    void setChild(std::string_view localName, std::string text);
    bool modified() const { return !m_replacements.empty(); }
    // The edited part.
    std::string text() const;
    // The edited part, with the child `generatedName` written by `generate`
    // straight into the output (a large child is then never held twice).
    std::string text(std::string_view generatedName,
                     const std::function<void(std::string&)>& generate,
                     std::size_t sizeHint = 0) const;

private:
    int orderOf(std::string_view localName) const;

    std::string m_text;
    Layout m_layout;
    std::vector<std::string_view> m_order;
    struct Replacement {
        std::string name;
        std::string text;
    };
    std::vector<Replacement> m_replacements;
};

}  // namespace workbook::xml
