/*
 * Reads XML as plain text, without building a tree, and rebuilds a part so that whatever was not
 * replaced keeps its exact bytes. Scanner walks the tags, the attribute helpers take apart the
 * text inside one tag, and decode and appendEscaped convert between raw and plain character data.
 * layoutOf uses the scanner to record where each direct child of the root begins and ends.
 * PartEditor keeps the text with that layout, collects replacements by local name and merges them
 * when text() is called. Malformed markup that is detected ends in a WorkbookError.
 */
#include "platform/workbook/xml_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/workbook/cell_ref.h"

namespace workbook::xml {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Returns the start of the match, so callers add the length of the terminator themselves to step
// past it.
std::size_t findOrThrow(std::string_view text, std::string_view what, std::size_t from) {
    std::size_t at = text.find(what, from);
    if (at == std::string_view::npos) throw WorkbookError("Повреждённый XML: не закрыта разметка");
    return at;
}

// Expects a code point of at most 0x10FFFF, which decodeEntity checks before the call. For example
// 0x418 takes the two-byte form: 0xC0 | 0x10 gives 0xD0 and 0x80 | 0x18 gives 0x98.
void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Takes the text between '&' and ';'. Only the five predefined names and numeric references are
// known; any other name throws, since nothing here reads entity declarations.
void decodeEntity(std::string& out, std::string_view entity) {
    if (entity == "amp") out.push_back('&');
    else if (entity == "lt") out.push_back('<');
    else if (entity == "gt") out.push_back('>');
    else if (entity == "quot") out.push_back('"');
    else if (entity == "apos") out.push_back('\'');
    else if (entity.size() > 1 && entity[0] == '#') {
        bool hex = entity[1] == 'x' || entity[1] == 'X';
        std::uint32_t cp = 0;
        std::string_view digits = entity.substr(hex ? 2 : 1);
        // Eight digits are at most 0xFFFFFFFF in hex, so cp cannot wrap around before the range
        // check below.
        if (digits.empty() || digits.size() > 8) throw WorkbookError("Повреждённый XML: неверная ссылка на символ");
        for (char c : digits) {
            int d;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else throw WorkbookError("Повреждённый XML: неверная ссылка на символ");
            cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
        }
        if (cp > 0x10FFFF) throw WorkbookError("Повреждённый XML: неверная ссылка на символ");
        appendUtf8(out, cp);
    } else {
        throw WorkbookError("Повреждённый XML: неизвестная сущность &" + std::string(entity) + ";");
    }
}
}  // namespace

// Fills `tag` with the next start, end or empty tag and moves m_pos past it; returns false when no
// '<' is left. The name and attributes are views into the scanned text, so they live only as long
// as it does, while begin and end are offsets with end exclusive.
bool Scanner::next(Tag& tag) {
    for (;;) {
        std::size_t lt = m_text.find('<', m_pos);
        if (lt == std::string_view::npos) {
            m_pos = m_text.size();
            return false;
        }
        std::string_view rest = m_text.substr(lt);
        if (rest.starts_with("<?")) {
            m_pos = findOrThrow(m_text, "?>", lt) + 2;
            continue;
        }
        if (rest.starts_with("<!--")) {
            m_pos = findOrThrow(m_text, "-->", lt) + 3;
            continue;
        }
        // CDATA is skipped whole because a '<' inside it is character data, not a tag. This test
        // and the comment test must come before the general "<!" one, which would match both and
        // stop at the first '>'.
        if (rest.starts_with("<![CDATA[")) {
            m_pos = findOrThrow(m_text, "]]>", lt) + 3;
            continue;
        }
        if (rest.starts_with("<!")) {
            m_pos = findOrThrow(m_text, ">", lt) + 1;
            continue;
        }
        bool closing = rest.size() > 1 && rest[1] == '/';
        std::size_t nameBegin = lt + (closing ? 2 : 1);
        std::size_t i = nameBegin;
        // Stopping at '/' as well lets "<a/>" give the name "a".
        while (i < m_text.size() && !isSpace(m_text[i]) && m_text[i] != '>' && m_text[i] != '/')
            ++i;
        tag.name = m_text.substr(nameBegin, i - nameBegin);
        std::size_t attrBegin = i;
        // Find the closing '>' outside quoted attribute values.
        char quote = 0;
        for (; i < m_text.size(); ++i) {
            char c = m_text[i];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            }
        }
        if (i >= m_text.size() || tag.name.empty())
            throw WorkbookError("Повреждённый XML: не закрыт тег");
        // The slash counts only directly before the closing '>', so one inside a quoted value does
        // not make the tag empty. For <row r="5"/> the attributes become ` r="5"`, with the
        // leading space kept and the slash cut off.
        bool empty = !closing && m_text[i - 1] == '/';
        tag.attributes = m_text.substr(attrBegin, i - attrBegin - (empty ? 1 : 0));
        tag.kind = closing ? Tag::Kind::End : empty ? Tag::Kind::Empty : Tag::Kind::Start;
        tag.begin = lt;
        tag.end = i + 1;
        m_pos = tag.end;
        return true;
    }
}

// Takes one attribute off the front of `rest`, so calling it in a loop visits them in written
// order. The value stays raw, with its entities undecoded; false means that only white space was
// left.
bool nextAttribute(std::string_view& rest, Attribute& attribute) {
    std::size_t i = 0;
    while (i < rest.size() && isSpace(rest[i])) ++i;
    if (i == rest.size()) {
        rest = {};
        return false;
    }
    std::size_t nameBegin = i;
    while (i < rest.size() && rest[i] != '=' && !isSpace(rest[i])) ++i;
    attribute.name = rest.substr(nameBegin, i - nameBegin);
    while (i < rest.size() && isSpace(rest[i])) ++i;
    if (i >= rest.size() || rest[i] != '=') throw WorkbookError("Повреждённый XML: атрибут без значения");
    ++i;
    while (i < rest.size() && isSpace(rest[i])) ++i;
    if (i >= rest.size() || (rest[i] != '"' && rest[i] != '\''))
        throw WorkbookError("Повреждённый XML: значение атрибута без кавычек");
    attribute.quote = rest[i];
    // Only the quote that opened the value closes it, so the other kind may appear inside.
    std::size_t close = rest.find(attribute.quote, i + 1);
    if (close == std::string_view::npos) throw WorkbookError("Повреждённый XML: не закрыто значение атрибута");
    attribute.rawValue = rest.substr(i + 1, close - i - 1);
    rest = rest.substr(close + 1);
    return true;
}

// Writes the raw value back in its original quotes, so it needs no escaping again.
void appendAttribute(std::string& out, const Attribute& attribute) {
    out += ' ';
    out += attribute.name;
    out += '=';
    out += attribute.quote;
    out += attribute.rawValue;
    out += attribute.quote;
}

// Compares the name as written, prefix included, and returns the first match still undecoded.
// `attributes` is a copy of the view, so the caller's own is not consumed.
std::string_view findAttribute(std::string_view attributes, std::string_view name,
                               std::string_view missing) {
    Attribute a;
    while (nextAttribute(attributes, a))
        if (a.name == name) return a.rawValue;
    return missing;
}

// Tells an absent attribute from one with an empty value, which findAttribute alone cannot do when
// `missing` is empty.
bool hasAttribute(std::string_view attributes, std::string_view name) {
    Attribute a;
    while (nextAttribute(attributes, a))
        if (a.name == name) return true;
    return false;
}

std::string_view localName(std::string_view qualifiedName) {
    std::size_t colon = qualifiedName.find(':');
    return colon == std::string_view::npos ? qualifiedName : qualifiedName.substr(colon + 1);
}

// Keeps the colon, so "x:row" gives "x:" and an unprefixed name gives an empty view; the result
// can be put before a local name in either case.
std::string_view prefixOf(std::string_view qualifiedName) {
    std::size_t colon = qualifiedName.find(':');
    return colon == std::string_view::npos ? std::string_view{} : qualifiedName.substr(0, colon + 1);
}

std::string decode(std::string_view raw) {
    std::string out;
    // Enough for the whole result, as no reference or CDATA section decodes to more bytes than it
    // takes up in raw form.
    out.reserve(raw.size());
    std::size_t i = 0;
    while (i < raw.size()) {
        char c = raw[i];
        if (c == '&') {
            std::size_t semi = raw.find(';', i);
            if (semi == std::string_view::npos) throw WorkbookError("Повреждённый XML: не закрыта сущность");
            // Decoded characters go straight to the output and are not scanned again, so
            // "&amp;lt;" becomes the text "&lt;" and not "<".
            decodeEntity(out, raw.substr(i + 1, semi - i - 1));
            i = semi + 1;
        } else if (c == '<' && raw.substr(i).starts_with("<![CDATA[")) {
            std::size_t close = raw.find("]]>", i);
            if (close == std::string_view::npos) throw WorkbookError("Повреждённый XML: не закрыт CDATA");
            out.append(raw.substr(i + 9, close - i - 9));
            i = close + 3;
        } else if (c == '\r') {
            // XML reads a CR LF pair, and a lone CR, as one line feed.
            out.push_back('\n');
            i += (i + 1 < raw.size() && raw[i + 1] == '\n') ? 2 : 1;
        } else {
            out.push_back(c);
            ++i;
        }
    }
    return out;
}

// Copies unchanged runs in one piece and breaks them only where escapeOf returns a replacement; an
// empty result from it means the character goes out as is.
void appendEscaped(std::string& out, std::string_view text, bool attribute) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::string_view replacement = escapeOf(text[i], attribute);
        if (!replacement.empty()) {
            out.append(text.substr(start, i - start));
            out.append(replacement);
            start = i + 1;
        }
    }
    out.append(text.substr(start));
}

// Finds the root's content and its direct children. In <a><b><c/></b><d/></a> the content is 3 to
// 18, with b at 3 to 14 and d at 14 to 18; c is passed over as part of b.
Layout layoutOf(std::string_view text) {
    Layout layout;
    Scanner scanner(text);
    Tag tag;
    if (!scanner.next(tag) || tag.kind == Tag::Kind::End)
        throw WorkbookError("Повреждённый XML: нет корневого элемента");
    layout.rootName = std::string(tag.name);
    if (tag.kind == Tag::Kind::Empty) {
        layout.contentBegin = layout.contentEnd = tag.end;
        return layout;
    }
    layout.contentBegin = tag.end;
    // Counts the open elements below the root, so an end tag met at 0 closes the root itself.
    int depth = 0;
    Child current;
    while (scanner.next(tag)) {
        if (tag.kind == Tag::Kind::End) {
            if (depth == 0) {
                layout.contentEnd = tag.begin;
                return layout;
            }
            if (--depth == 0) {
                current.end = tag.end;
                layout.children.push_back(current);
            }
        } else if (depth == 0) {
            // For a start tag the end is provisional; the matching end tag moves it and only then
            // is the child stored.
            current = Child{std::string(localName(tag.name)), tag.begin, tag.end};
            if (tag.kind == Tag::Kind::Empty) layout.children.push_back(current);
            else depth = 1;
        } else if (tag.kind == Tag::Kind::Start) {
            ++depth;
        }
    }
    throw WorkbookError("Повреждённый XML: не закрыт корневой элемент");
}

// The layout has to be measured on m_text, as `text` has been moved from, so m_text must be
// initialised first. The names in `order` are views, and their characters must outlive the editor.
PartEditor::PartEditor(std::string text, std::vector<std::string_view> order)
    : m_text(std::move(text)), m_layout(layoutOf(m_text)), m_order(std::move(order)) {}

// Returns the first such child, tags included, as it was in the original text; replacements given
// to setChild do not show here.
std::string_view PartEditor::child(std::string_view name) const {
    for (const Child& c : m_layout.children)
        if (c.localName == name) return std::string_view(m_text).substr(c.begin, c.end - c.begin);
    return {};
}

bool PartEditor::hasChild(std::string_view name) const {
    return std::any_of(m_layout.children.begin(), m_layout.children.end(),
                       [&](const Child& c) { return c.localName == name; });
}

std::vector<std::string_view> PartEditor::children(std::string_view name) const {
    std::vector<std::string_view> out;
    for (const Child& c : m_layout.children)
        if (c.localName == name) out.push_back(std::string_view(m_text).substr(c.begin, c.end - c.begin));
    return out;
}

// `text` stands for the whole element, tags included. A second call for the same name overwrites
// the first, and an empty text removes the child when text() builds the result.
void PartEditor::setChild(std::string_view name, std::string text) {
    for (Replacement& r : m_replacements) {
        if (r.name == name) {
            r.text = std::move(text);
            return;
        }
    }
    m_replacements.push_back({std::string(name), std::move(text)});
}

int PartEditor::orderOf(std::string_view name) const {
    auto it = std::find(m_order.begin(), m_order.end(), name);
    return it == m_order.end() ? -1 : static_cast<int>(it - m_order.begin());
}

std::string PartEditor::text() const { return text({}, {}); }

// Copies the original in order, swapping in replacements and placing new children by m_order.
// `generate` writes straight into the output in place of each child named generatedName, ahead of
// any replacement for that name; it is not called when the part has no such child.
std::string PartEditor::text(std::string_view generatedName,
                             const std::function<void(std::string&)>& generate,
                             std::size_t sizeHint) const {
    if (m_replacements.empty() && !generate) return m_text;
    std::string_view all(m_text);
    std::string out;
    out.reserve(m_text.size() + 256 + sizeHint);
    out.append(all.substr(0, m_layout.contentBegin));
    // Children to add where none was, in schema order.
    std::vector<const Replacement*> added;
    for (const Replacement& r : m_replacements)
        if (!hasChild(r.name) && !r.text.empty()) added.push_back(&r);
    std::sort(added.begin(), added.end(), [&](const Replacement* a, const Replacement* b) {
        return orderOf(a->name) < orderOf(b->name);
    });
    auto addedIt = added.begin();
    // Relies on `added` being sorted, since addedIt only moves forward. With the order sheetData,
    // mergeCells, pageMargins and a part lacking mergeCells, reaching pageMargins (2) first writes
    // the new mergeCells (1).
    auto flushAddedBefore = [&](int order) {
        while (addedIt != added.end() && orderOf((*addedIt)->name) < order) {
            out.append((*addedIt)->text);
            ++addedIt;
        }
    };
    std::vector<std::string> written;  // names whose replacement went out already
    std::size_t pos = m_layout.contentBegin;
    for (const Child& c : m_layout.children) {
        int order = orderOf(c.localName);
        // An existing child that is not in m_order says nothing about position, so it triggers no
        // insertion.
        if (order >= 0) flushAddedBefore(order);
        out.append(all.substr(pos, c.begin - pos));  // the text between children
        auto rep = std::find_if(m_replacements.begin(), m_replacements.end(),
                                [&](const Replacement& r) { return r.name == c.localName; });
        if (generate && c.localName == generatedName) {
            generate(out);
        } else if (rep == m_replacements.end()) {
            out.append(all.substr(c.begin, c.end - c.begin));
        } else if (std::find(written.begin(), written.end(), rep->name) == written.end()) {
            out.append(rep->text);
            written.push_back(rep->name);
        }
        pos = c.end;
    }
    // The limit is above every index in m_order, so new children that belong after the last
    // existing one go out here, still inside the root.
    flushAddedBefore(static_cast<int>(m_order.size()) + 1);
    while (addedIt != added.end()) out.append((*addedIt++)->text);  // names outside the order
    out.append(all.substr(pos, m_layout.contentEnd - pos));
    out.append(all.substr(m_layout.contentEnd));
    return out;
}

}  // namespace workbook::xml
