/*
 * Turns the styles part into lookup tables, tells which cell formats show a date, and adds cell
 * formats for currency and date values. The constructor fills two parallel vectors, cell formats
 * and their number format ids, both indexed by the style number a cell carries. styleFor() extends
 * these vectors and also records what it added; xml() later merges those additions into a copy of
 * the part, so the rest stays as written.
 */
#include "platform/workbook/styles.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/workbook/cell_ref.h"

namespace workbook::detail {

// Stored in the file's own notation: ',' groups thousands and '.' marks the
// decimals; a Russian desktop shows this as "# ##0,00". (A literal blank in
// the code would not group: a million would read "1000 000,00".)
const char* const kCurrencyFormatCode = "#,##0.00";
const char* const kDateFormatCode = "dd.mm.yyyy";

namespace {
// Ids below 164 are reserved for built-in formats, so numberFormatId() hands out new ids from here
// up.
constexpr std::uint32_t kFirstCustomFormatId = 164;

// The schema fixes this order of the root's children; a numFmts element created by xml() has to
// stand before fonts.
const std::vector<std::string_view> kStylesOrder = {
    "numFmts", "fonts",  "fills",       "borders", "cellStyleXfs", "cellXfs",
    "cellStyles", "dxfs", "tableStyles", "colors",  "extLst"};

// The whole text must be one unsigned 32-bit number: empty text, "-1", "12a" and an overflowing
// value throw. Callers pass "0" as the default for an absent attribute.
std::uint32_t toUint(std::string_view text) {
    std::uint32_t v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || ptr != text.data() + text.size())
        throw WorkbookError("Повреждённая часть стилей: неверное число \"" + std::string(text) + "\"");
    return v;
}

// The direct children of `element` (its raw text), each as written.
std::vector<std::string_view> childElements(std::string_view element) {
    std::vector<std::string_view> out;
    if (element.empty()) return out;
    xml::Scanner scanner(element);
    xml::Tag tag;
    scanner.next(tag);  // the element itself
    if (tag.kind == xml::Tag::Kind::Empty) return out;
    // Counts the elements open below `element`. In <a><b/><c><d/></c></a>, b is taken at depth 0,
    // c raises it to 1, d is passed over, and the end of c returns it to 0 and yields <c><d/></c>.
    // The results are views into the caller's text and live no longer than it.
    int depth = 0;
    std::size_t begin = 0;
    while (scanner.next(tag)) {
        if (tag.kind == xml::Tag::Kind::End) {
            if (depth == 0) break;
            if (--depth == 0) out.push_back(element.substr(begin, tag.end - begin));
        } else if (depth == 0) {
            begin = tag.begin;
            if (tag.kind == xml::Tag::Kind::Empty) out.push_back(element.substr(begin, tag.end - begin));
            else depth = 1;
        } else if (tag.kind == xml::Tag::Kind::Start) {
            ++depth;
        }
    }
    return out;
}

// The element's start tag rebuilt with the given attributes set (added when
// absent), every other attribute kept as written.
std::string withAttributes(std::string_view element,
                           const std::vector<std::pair<std::string, std::string>>& values) {
    xml::Scanner scanner(element);
    xml::Tag tag;
    scanner.next(tag);
    std::string out = "<";
    out += tag.name;
    std::vector<bool> used(values.size(), false);
    std::string_view rest = tag.attributes;
    xml::Attribute a;
    while (xml::nextAttribute(rest, a)) {
        auto it = std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.first == a.name; });
        if (it == values.end()) {
            xml::appendAttribute(out, a);
        } else {
            out += ' ';
            out += a.name;
            out += "=\"";
            // Values go in unescaped, so callers must pass text that needs no escaping, such as
            // digits.
            out += it->second;
            out += '"';
            used[static_cast<std::size_t>(it - values.begin())] = true;
        }
    }
    for (std::size_t i = 0; i < values.size(); ++i)
        if (!used[i]) out += " " + values[i].first + "=\"" + values[i].second + "\"";
    out += tag.kind == xml::Tag::Kind::Empty ? "/>" : ">";
    // Children of the element, such as an xf's alignment, survive here. Given a bare start tag, as
    // from appendChildren(), this adds nothing.
    out.append(element.substr(tag.end));
    return out;
}

// `element` with `children` appended and its count attribute set.
std::string appendChildren(std::string_view element, const std::string& children, std::size_t count) {
    xml::Scanner scanner(element);
    xml::Tag tag;
    scanner.next(tag);
    std::string name(tag.name);
    std::string open = withAttributes(element.substr(0, tag.end), {{"count", std::to_string(count)}});
    if (tag.kind == xml::Tag::Kind::Empty) {
        // Cuts the "/>" off so that the element can hold children: <numFmts count="0"/> becomes
        // <numFmts count="1">, the children and an end tag.
        open.resize(open.size() - 2);
        return open + ">" + children + "</" + name + ">";
    }
    // The last "</" is the element's own end tag, as its children close before it.
    std::size_t close = element.rfind("</");
    return open + std::string(element.substr(tag.end, close - tag.end)) + children +
           std::string(element.substr(close));
}
}  // namespace

bool isDateFormatCode(const std::string& code) {
    for (std::size_t i = 0; i < code.size(); ++i) {
        char c = code[i];
        if (c == '"') {
            std::size_t close = code.find('"', i + 1);
            // An unclosed quote moves the index to the end and so finishes the scan.
            i = close == std::string::npos ? code.size() : close;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;  // the next character is a literal, a padding or a fill
        } else if (c == '[') {
            std::size_t close = code.find(']', i + 1);
            // Brackets are judged as a whole: the d of [Red] would otherwise count as a day.
            // "[Red]0" is skipped up to the 0 and gives false, while "[h]:mm" returns true at
            // once.
            std::string inside = code.substr(i + 1, (close == std::string::npos ? code.size() : close) - i - 1);
            // [h], [mm], [ss]: elapsed time; [Red], [$-419], [>100]: not dates.
            if (!inside.empty() && std::all_of(inside.begin(), inside.end(), [](char x) {
                    char l = static_cast<char>(std::tolower(static_cast<unsigned char>(x)));
                    return l == 'h' || l == 'm' || l == 's';
                }))
                return true;
            i = close == std::string::npos ? code.size() : close;
        } else {
            char l = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (l == 'd' || l == 'm' || l == 'y' || l == 'h' || l == 's') return true;
        }
    }
    return false;
}

Styles::Styles(std::string xml) {
    // Leaves m_present false: isDateFormat() then answers false and styleFor() throws.
    if (xml.empty()) return;
    m_present = true;
    m_part = xml::PartEditor(std::move(xml), kStylesOrder);
    for (std::string_view f : childElements(m_part.child("numFmts"))) {
        xml::Scanner scanner(f);
        xml::Tag tag;
        scanner.next(tag);
        std::uint32_t id = toUint(xml::findAttribute(tag.attributes, "numFmtId", "0"));
        // Kept decoded, so that numberFormatId() can compare it with a plain format code.
        m_formatCodes[id] = xml::decode(xml::findAttribute(tag.attributes, "formatCode"));
    }
    for (std::string_view xf : childElements(m_part.child("cellXfs"))) {
        xml::Scanner scanner(xf);
        xml::Tag tag;
        scanner.next(tag);
        // Both vectors grow together, here and in styleFor(); a position in them is the style
        // number.
        m_cellFormats.emplace_back(xf);
        m_numberFormatIds.push_back(toUint(xml::findAttribute(tag.attributes, "numFmtId", "0")));
    }
}

bool Styles::isDateFormat(std::uint32_t style) const {
    if (style >= m_numberFormatIds.size()) return false;
    std::uint32_t id = m_numberFormatIds[style];
    // Built-in date and time ids have no entry in numFmts, so they are tested by range before the
    // custom codes are searched.
    if ((id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
        (id >= 50 && id <= 58))
        return true;
    auto it = m_formatCodes.find(id);
    return it != m_formatCodes.end() && isDateFormatCode(it->second);
}

std::uint32_t Styles::numberFormatId(const std::string& code) {
    // Starting at 163 makes 164 the first new id. With 164 and 170 taken, the new one is 171; a
    // code already present, from the file or added earlier, gives back its existing id.
    std::uint32_t maxId = kFirstCustomFormatId - 1;
    for (const auto& [id, existing] : m_formatCodes) {
        if (existing == code) return id;
        maxId = std::max(maxId, id);
    }
    std::uint32_t id = maxId + 1;
    m_formatCodes[id] = code;
    m_addedFormats.emplace_back(id, code);
    return id;
}

std::uint32_t Styles::styleFor(std::uint32_t style, NumberKind kind) {
    if (!m_present) throw WorkbookError("В книге нет части стилей: формат числа не задать");
    if (style >= m_numberFormatIds.size())
        throw WorkbookError("Ссылка на несуществующий стиль ячейки " + std::to_string(style));
    // Any number format other than 0 (General) is kept, even when it does not match `kind`.
    if (m_numberFormatIds[style] != 0) return style;
    auto key = std::make_pair(style, kind);
    if (auto it = m_derived.find(key); it != m_derived.end()) return it->second;
    std::uint32_t formatId =
        numberFormatId(kind == NumberKind::Currency ? kCurrencyFormatCode : kDateFormatCode);
    std::string xf = withAttributes(m_cellFormats[style], {{"numFmtId", std::to_string(formatId)},
                                                           {"applyNumberFormat", "1"}});
    // The copy's position becomes its style number. With five formats, 0 to 4, the first currency
    // value on style 2 creates style 5; m_derived returns 5 for the next one, and style 5 itself
    // passes the check above unchanged.
    auto index = static_cast<std::uint32_t>(m_cellFormats.size());
    m_cellFormats.push_back(xf);
    m_numberFormatIds.push_back(formatId);
    m_addedStyles.push_back(std::move(xf));
    m_derived[key] = index;
    return index;
}

std::string Styles::xml() const {
    if (!modified()) return m_part.original();
    // Editing a copy keeps this method const and lets a repeated save add the new formats just
    // once.
    xml::PartEditor part = m_part;
    std::string prefix = part.prefix();
    if (!m_addedFormats.empty()) {
        std::string children;
        for (const auto& [id, code] : m_addedFormats) {
            children += "<" + prefix + "numFmt numFmtId=\"" + std::to_string(id) + "\" formatCode=\"";
            xml::appendEscaped(children, code, true);
            children += "\"/>";
        }
        std::string_view existing = part.child("numFmts");
        std::size_t count = childElements(existing).size() + m_addedFormats.size();
        part.setChild("numFmts", existing.empty()
                                     ? "<" + prefix + "numFmts count=\"" + std::to_string(count) +
                                           "\">" + children + "</" + prefix + "numFmts>"
                                     : appendChildren(existing, children, count));
    }
    if (!m_addedStyles.empty()) {
        std::string children;
        for (const std::string& xf : m_addedStyles) children += xf;
        // m_cellFormats already includes the additions, so its size is the new total. A cellXfs
        // element must exist, because each added format was copied from one in it.
        part.setChild("cellXfs", appendChildren(part.child("cellXfs"), children, m_cellFormats.size()));
    }
    return part.text();
}

}  // namespace workbook::detail
