/*
 * Holds one worksheet as editable rows and cells and turns it back into XML. Loading fills a gap
 * buffer of rows; formulas, texts and cells kept as written sit in side tables that cells refer to
 * by index. When rows are written or inserted one below the other, finished ones leave memory as
 * records for a compressing stream, and touching them again inflates and reloads the run.
 * Insertions move the rows at once and are logged in m_shifts, which xml() replays on the other
 * children that hold ranges. Formulas are moved separately, by insertRowsInFormulas.
 */
#include "platform/workbook/sheet.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <optional>
#include <span>
#include <sstream>
#include <unordered_map>

#include "platform/workbook/cell_text.h"
#include "platform/workbook/workbook_error.h"

namespace workbook::detail {
namespace {

// SpreadsheetML fixes the order of a worksheet's children. m_part is built with this list, so a
// name added here has to stand in its schema place.
const std::vector<std::string_view> kWorksheetOrder = {
    "sheetPr", "dimension", "sheetViews", "sheetFormatPr", "cols", "sheetData", "sheetCalcPr",
    "sheetProtection", "protectedRanges", "scenarios", "autoFilter", "sortState",
    "dataConsolidate", "customSheetViews", "mergeCells", "phoneticPr", "conditionalFormatting",
    "dataValidations", "hyperlinks", "printOptions", "pageMargins", "pageSetup", "headerFooter",
    "rowBreaks", "colBreaks", "customProperties", "cellWatches", "ignoredErrors", "smartTags",
    "drawing", "legacyDrawing", "legacyDrawingHF", "drawingHF", "picture", "oleObjects",
    "controls", "webPublishItems", "tableParts", "extLst"};

// Children whose ranges follow inserted rows, and how they grow.
struct ShiftedChild {
    std::string_view name;
    GrowRule rule;
};
// Once rows were inserted, xml() passes the children named here through shiftedChild. mergeCells
// and dimension are missing because they are rebuilt from the rows.
const ShiftedChild kShiftedChildren[] = {
    {"conditionalFormatting", GrowRule::Format}, {"dataValidations", GrowRule::Format},
    {"hyperlinks", GrowRule::Reference},         {"autoFilter", GrowRule::Reference},
    {"protectedRanges", GrowRule::Reference},    {"ignoredErrors", GrowRule::Reference},
    {"rowBreaks", GrowRule::Reference}};

// The whole text has to be a number: an empty value, a sign, a trailing space or more than 32 bits
// throws. `what` names the value in the message.
std::uint32_t parseUint(std::string_view text, const char* what) {
    std::uint32_t v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || ptr != text.data() + text.size())
        throw WorkbookError(std::string("Повреждённый лист: неверное значение ") + what + " \"" +
                            std::string(text) + "\"");
    return v;
}

// The most room a released text entry keeps for reuse.
constexpr std::size_t kKeptTextRoom = 256;

bool isTrue(std::string_view v) { return v == "1" || v == "true"; }

struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, std::size_t size) override {
        out.append(static_cast<const char*>(data), size);
    }
};

// Raw format with an empty indent adds no white space, and the declaration is left out because the
// result goes inside a larger part.
std::string toXml(const pugi::xml_node& node) {
    StringWriter w;
    node.print(w, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return w.out;
}

// Compares names without their namespace prefix, which differs between files. A missing child
// gives a null node, and a null parent has no children, so calls can be nested without a test in
// between.
pugi::xml_node childNamed(const pugi::xml_node& parent, std::string_view local) {
    for (pugi::xml_node n : parent.children())
        if (n.type() == pugi::node_element && xml::localName(n.name()) == local) return n;
    return {};
}

// The raw text of the element starting at `open` (a start tag), up to and
// including its end tag; the scanner is left after it.
std::string_view wholeElement(std::string_view data, const xml::Tag& open, xml::Scanner& scanner) {
    if (open.kind == xml::Tag::Kind::Empty) return data.substr(open.begin, open.end - open.begin);
    // Counts open elements, so a nested element of the same name does not end the outer one:
    // <a><b><c/></b></a> runs 1, 2, 2, 1, 0. End tags are not matched by name.
    int depth = 1;
    xml::Tag tag;
    while (scanner.next(tag)) {
        if (tag.kind == xml::Tag::Kind::Start) ++depth;
        else if (tag.kind == xml::Tag::Kind::End && --depth == 0)
            return data.substr(open.begin, tag.end - open.begin);
    }
    throw WorkbookError("Повреждённый лист: не закрыт элемент " + std::string(open.name));
}

// The text of a simple element (<v>text</v>); the scanner is left after it.
std::string elementText(std::string_view data, const xml::Tag& open, xml::Scanner& scanner) {
    if (open.kind == xml::Tag::Kind::Empty) return {};
    std::string_view whole = wholeElement(data, open, scanner);
    // The last end tag in `whole` is the element's own, so the text lies between the start tag and
    // it.
    std::size_t close = whole.rfind("</");
    return xml::decode(whole.substr(open.end - open.begin, close - (open.end - open.begin)));
}

// An inline string with one plain <t> (no formatted runs): its text.
std::optional<std::string> plainInlineText(std::string_view is) {
    // No value means more than plain text, such as a formatted run or a second <t>, and loadCell
    // then keeps the cell as written. An <is> without children is an empty string, which is a
    // value.
    xml::Scanner scanner(is);
    xml::Tag tag;
    scanner.next(tag);  // <is>
    if (tag.kind == xml::Tag::Kind::Empty) return std::string();
    std::optional<std::string> text;
    while (scanner.next(tag)) {
        if (tag.kind == xml::Tag::Kind::End) break;
        if (xml::localName(tag.name) != "t" || text) return std::nullopt;
        text = unescapeCellText(elementText(is, tag, scanner));
    }
    return text ? text : std::string();
}
}  // namespace

// Collects the short pieces of rows' XML in a buffer of its own and hands
// them to the output a few hundred bytes at a time: a cell is a dozen
// pieces of a few bytes, and a string append per piece costs more than the
// bytes it copies.
class XmlPieces {
public:
    // Nothing is flushed on destruction, so whoever makes one has to call flush() at the end, as
    // writeRowXml does. The class stands outside the unnamed namespaces because Sheet::writeCell
    // takes it.
    explicit XmlPieces(std::string& out) : m_out(out) {}
    XmlPieces(const XmlPieces&) = delete;
    XmlPieces& operator=(const XmlPieces&) = delete;

    // Inlined: a literal's copy is then one of known size.
    [[gnu::always_inline]] XmlPieces& operator<<(std::string_view text) {
        if (m_used + text.size() > kRoom) return addAfterFlush(text);
        std::memcpy(m_buffer + m_used, text.data(), text.size());
        m_used += text.size();
        return *this;
    }
    [[gnu::always_inline]] XmlPieces& operator<<(char c) {
        if (m_used == kRoom) flush();
        m_buffer[m_used++] = c;
        return *this;
    }
    void number(std::int64_t value) {
        // A 64-bit integer needs at most 20 characters. The result of to_chars is not tested for
        // an error, so the room has to be made beforehand.
        roomFor(24);
        m_used = static_cast<std::size_t>(std::to_chars(m_buffer + m_used, m_buffer + kRoom, value).ptr - m_buffer);
    }
    // The shortest text that reads back as the same double, as
    // std::to_chars writes it. A whole number below 1e15 that does not end in
    // 0 (a count, a date serial) is its digits: nothing shorter reads back
    // as it, and its exponent form is longer. Those are written the quicker
    // way of an integer.
    void number(double value) {
        // The longest shortest form of a double has 24 characters, as in -1.7976931348623157e+308.
        roomFor(32);
        char* at = m_buffer + m_used;
        // The range is tested before the cast, which is undefined for a double that does not fit;
        // NaN fails the test too. 45123 takes the integer way, while 100000 ends in 0 and goes on
        // to the double form, which is the shorter 1e+05. Zero also goes on, which keeps the sign
        // of -0.
        if (value > -1e15 && value < 1e15) {
            const auto whole = static_cast<std::int64_t>(value);
            if (static_cast<double>(whole) == value && whole % 10 != 0) {
                m_used = static_cast<std::size_t>(std::to_chars(at, m_buffer + kRoom, whole).ptr - m_buffer);
                return;
            }
        }
        m_used = static_cast<std::size_t>(std::to_chars(at, m_buffer + kRoom, value).ptr - m_buffer);
    }
    // The row's digits come written: they are the same for every cell of it.
    void cellName(std::int32_t column, std::string_view rowDigits) {
        roomFor(kMaxColumnLetters);
        m_used = static_cast<std::size_t>(writeColumnName(m_buffer + m_used, column) - m_buffer);
        *this << rowDigits;
    }
    // Everything collected goes to the output: call before writing to it directly.
    std::string& flush() {
        // Returning the output lets a call such as appendCellText(x.flush(), text) write straight
        // into it, behind the pieces collected so far.
        m_out.append(m_buffer, m_used);
        m_used = 0;
        return m_out;
    }

private:
    static constexpr std::size_t kRoom = 512;
    XmlPieces& addAfterFlush(std::string_view text) {
        // With 500 bytes used and 20 to add, the 500 go out and the 20 start the empty buffer. A
        // text longer than the whole buffer skips it, so the << below cannot lead back here.
        flush();
        if (text.size() > kRoom) m_out.append(text);
        else *this << text;
        return *this;
    }
    void roomFor(std::size_t bytes) {
        if (m_used + bytes > kRoom) flush();
    }

    std::string& m_out;
    char m_buffer[kRoom];
    std::size_t m_used = 0;
};

namespace {

// A row's element around its cells; `cells(x, rowDigits)` writes them.
template <typename Cells>
void writeRowXml(std::string& out, const std::string& p, std::int32_t number, std::string_view attributes,
                 bool noCells, Cells&& cells) {
    // The digits are made once and lent to `cells` for the addresses, so the array has to outlive
    // that call. An int32 takes at most 11 characters.
    char digits[16];
    const std::string_view rowDigits(digits, static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, number).ptr - digits));
    XmlPieces x(out);
    x << '<' << p << "row r=\"" << rowDigits << '"' << attributes;
    if (noCells) {
        x << "/>";
    } else {
        x << '>';
        cells(x, rowDigits);
        x << "</" << p << "row>";
    }
    x.flush();
}

// A cell's element up to its type: its address and its style.
void openCell(XmlPieces& x, const std::string& p, std::string_view rowDigits, std::int32_t column,
              std::uint32_t style) {
    x << '<' << p << "c r=\"";
    x.cellName(column, rowDigits);
    x << '"';
    if (style != 0) {
        x << " s=\"";
        x.number(static_cast<std::int64_t>(style));
        x << '"';
    }
}

// A cell that holds a value (no formula, not raw): a number, a shared
// string's index or a text; nothing for a blank without a style.
void writeValueCell(XmlPieces& x, const std::string& p, std::string_view rowDigits, std::int32_t column,
                    std::uint32_t style, CellType type, double number, std::uint32_t index, std::string_view text) {
    // writeCell and writeRecordedRows both end here, so a row gets the same XML whether it stayed
    // in memory or was streamed. Leaving out a blank does not move its neighbours, since a written
    // cell carries its own address.
    if (type == CellType::Blank && style == 0) return;
    openCell(x, p, rowDigits, column, style);
    switch (type) {
        case CellType::Number:
            x << "><" << p << "v>";
            x.number(number);
            break;
        case CellType::SharedString:
            x << " t=\"s\"><" << p << "v>";
            x.number(static_cast<std::int64_t>(index));
            break;
        case CellType::Text:
            x << " t=\"inlineStr\"><" << p << "is><" << p;
            x << (needsSpacePreserve(text) ? "t xml:space=\"preserve\">" : "t>");
            // The text goes directly into the output string, so the collected pieces are flushed
            // first; otherwise it would land ahead of its own opening tag.
            appendCellText(x.flush(), text);
            x << "</" << p << "t></" << p << "is></" << p << "c>";
            return;
        default:  // a blank with a style
            x << "/>";
            return;
    }
    x << "</" << p << "v></" << p << "c>";
}

// Finished rows go to the compressing thread as plain records and are
// written out as XML there, so the report's own thread only copies their
// values. A record: the row's number, its attributes' text, its cells; a
// cell: column, type, style and its value (a number, an index, or a text's
// length and bytes).
template <typename T>
void put(std::string& out, T value) {
    // Writes the value's bytes in the machine's own order. That is enough for records which `take`
    // reads back in the same process, provided both sides name the same type.
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <typename T>
T take(std::string_view in, std::size_t& at) {
    // `at` does not pass in.size(), so the subtraction cannot wrap. memcpy is needed because the
    // fields of a record are packed without alignment.
    if (in.size() - at < sizeof(T)) throw WorkbookError("Повреждена запись строки листа");
    T value;
    std::memcpy(&value, in.data() + at, sizeof value);
    at += sizeof value;
    return value;
}

std::string_view takeText(std::string_view in, std::size_t& at) {
    // The returned view points into `in` and is good as long as that buffer is.
    const auto length = take<std::uint32_t>(in, at);
    if (in.size() - at < length) throw WorkbookError("Повреждена запись строки листа");
    const std::string_view text = in.substr(at, length);
    at += length;
    return text;
}

void putText(std::string& out, std::string_view text) {
    put(out, static_cast<std::uint32_t>(text.size()));
    out.append(text);
}

// The XML of the records in `in`, appended to `xml`.
void writeRecordedRows(std::string_view in, const std::string& p, std::string& xml) {
    // Records carry no total length: the takes advance `at`, also inside the lambda, until it
    // stands at the next record. Order and widths must therefore mirror recordRow. A number cell
    // takes 2 + 1 + 4 + 8 = 15 bytes and a blank one 7; one field read wrongly would garble the
    // rest.
    std::size_t at = 0;
    while (at < in.size()) {
        const auto number = take<std::int32_t>(in, at);
        const std::string_view attributes = takeText(in, at);
        const auto count = take<std::uint32_t>(in, at);
        writeRowXml(xml, p, number, attributes, count == 0, [&](XmlPieces& x, std::string_view rowDigits) {
            for (std::uint32_t c = 0; c < count; ++c) {
                const auto column = take<std::uint16_t>(in, at);
                const auto type = static_cast<CellType>(take<std::uint8_t>(in, at));
                const auto style = take<std::uint32_t>(in, at);
                double number = 0;
                std::uint32_t index = 0;
                std::string_view text;
                if (type == CellType::Number) number = take<double>(in, at);
                else if (type == CellType::SharedString) index = take<std::uint32_t>(in, at);
                else if (type == CellType::Text) text = takeText(in, at);
                writeValueCell(x, p, rowDigits, column, style, type, number, index, text);
            }
        });
    }
}

}  // namespace

Sheet::Stream::Stream(const std::string& prefix)
    : deflate([prefix](std::string_view records, std::string& xml) { writeRecordedRows(records, prefix, xml); }) {}

// ---- RowStore ----

void RowStore::moveGapTo(std::int32_t number) {
    // m_before holds the rows ahead of the gap in ascending order with their true numbers. m_after
    // holds the rest in reverse, so its back is next to the gap, with m_shift taken off their
    // numbers: at a shift of 2, a stored 5 means row 7. A row loses or gains the shift as it
    // crosses. Afterwards the rows numbered under `number` are in m_before and the others in
    // m_after. The cost is the rows crossed, so neighbouring accesses are cheap.
    while (!m_before.empty() && m_before.back().number >= number) {
        m_after.push_back(std::move(m_before.back()));
        m_before.pop_back();
        m_after.back().number -= m_shift;
    }
    while (!m_after.empty() && m_after.back().number + m_shift < number) {
        m_before.push_back(std::move(m_after.back()));
        m_after.pop_back();
        m_before.back().number += m_shift;
    }
}

Row* RowStore::find(std::int32_t number) {
    // With the gap just behind the wanted row, that row can only be the last one in m_before. The
    // pointer is good until the gap moves or a row is added.
    moveGapTo(number + 1);
    if (!m_before.empty() && m_before.back().number == number) return &m_before.back();
    return nullptr;
}

Row& RowStore::findOrCreate(std::int32_t number) {
    if (Row* row = find(number)) return *row;
    Row row;
    row.number = number;
    // find() left the gap at number + 1, so the end of m_before is the sorted place for the new
    // row.
    m_before.push_back(std::move(row));
    return m_before.back();
}

void RowStore::insert(std::int32_t number, std::int32_t count) {
    // Raising m_shift renumbers everything behind the gap in one step. For rows 1 to 5 and
    // insert(3, 2), the gap goes before row 3, rows 3, 4 and 5 then read as 5, 6 and 7, and the
    // new rows 3 and 4 join m_before.
    moveGapTo(number);
    // The row being pushed down is the model for the new ones. It is looked up before m_shift
    // grows, because the comparison needs the old shift. The pointer into m_after stays good, as
    // the loop adds to m_before alone. If no such row exists, the numbers are simply left without
    // rows.
    const Row* source =
        (!m_after.empty() && m_after.back().number + m_shift == number) ? &m_after.back() : nullptr;
    m_shift += count;
    if (!source) return;
    for (std::int32_t i = 0; i < count; ++i) {
        Row row;
        row.number = number + i;
        row.attributes = source->attributes;
        row.merges = source->merges;
        row.cells.reserve(source->cells.size());
        for (const Cell& c : source->cells) {
            // The copies take formats but no values, so a cell without a style has nothing to pass
            // on.
            if (c.style == 0) continue;
            Cell blank;
            blank.column = c.column;
            blank.style = c.style;
            row.cells.push_back(blank);
        }
        m_before.push_back(std::move(row));
    }
}

std::span<Row> RowStore::rowsFrom(std::int32_t first, std::int32_t last) {
    // Returns the rows numbered first to last as one contiguous span at the end of m_before. The
    // walk stops at the first smaller number, so it costs no more than the rows returned. The span
    // is good until the store changes.
    moveGapTo(last + 1);
    std::size_t begin = m_before.size();
    while (begin > 0 && m_before[begin - 1].number >= first) --begin;
    return std::span<Row>(m_before).subspan(begin);
}

std::int32_t RowStore::lastNumber() const {
    // m_after is reversed, so its front is the lowest row on the sheet. An empty store gives 0,
    // and rows handed to the stream are not counted.
    if (!m_after.empty()) return m_after.front().number + m_shift;
    return m_before.empty() ? 0 : m_before.back().number;
}

void RowStore::finishLoading() {
    // The lookups rely on ascending numbers, so this has to run before the first of them. A stable
    // sort leaves rows with the same number in file order.
    std::stable_sort(m_before.begin(), m_before.end(),
                     [](const Row& a, const Row& b) { return a.number < b.number; });
}

// ---- loading ----

Sheet::Sheet(std::string name, std::string xml)
    : m_name(std::move(name)), m_part(std::move(xml), kWorksheetOrder) {
    if (m_part.rootLocalName() != "worksheet")
        throw WorkbookError("Часть книги не является листом: " + m_name);
    m_prefix = m_part.prefix();
    // The order of the steps counts: loadMerges looks rows up, so they must be loaded and sorted
    // by then.
    loadColumns();
    loadSheetData(m_part.child("sheetData"));
    m_rows.finishLoading();
    loadMerges();
    loadViews();
    // The masters serve while cells are being loaded. readStreamBack loads rows again later, but
    // streamed rows hold no formulas and so need none.
    m_sharedMasters.clear();
    // An empty tableParts does not count; one with a tablePart makes insertRows refuse the sheet.
    m_hasTables = m_part.hasChild("tableParts") &&
                  m_part.child("tableParts").find("tablePart") != std::string_view::npos;
}

void Sheet::loadColumns() {
    std::string_view cols = m_part.child("cols");
    xml::Scanner scanner(cols);
    xml::Tag tag;
    while (scanner.next(tag)) {
        if (tag.kind == xml::Tag::Kind::End || xml::localName(tag.name) != "col") continue;
        std::string_view style = xml::findAttribute(tag.attributes, "style");
        // styleAt asks the columns for their style alone, so a column without one is not kept.
        if (style.empty()) continue;
        m_columnStyles.push_back({static_cast<std::int32_t>(parseUint(xml::findAttribute(tag.attributes, "min", "1"), "min")),
                                  static_cast<std::int32_t>(parseUint(xml::findAttribute(tag.attributes, "max", "1"), "max")),
                                  parseUint(style, "style")});
    }
}

void Sheet::loadSheetData(std::string_view data) {
    // A missing sheetData is an error, while an empty one is a valid empty sheet. readStreamBack
    // calls this method too, so it adds to the side tables and does not reset them.
    if (data.empty()) throw WorkbookError("Повреждённый лист " + m_name + ": нет данных листа");
    xml::Scanner scanner(data);
    xml::Tag tag;
    scanner.next(tag);  // <sheetData>
    if (tag.kind == xml::Tag::Kind::Empty) return;
    // Rows with equal attributes share one text through its index. Index 0 is the empty text,
    // which writeRow and recordRow take as nothing to write. The map lasts for one load, so
    // reading a stream back can store a text a second time under a new index.
    std::unordered_map<std::string, std::uint32_t> attributeIndex{{std::string(), 0}};
    std::int32_t lastRow = 0;
    while (scanner.next(tag)) {
        if (tag.kind == xml::Tag::Kind::End) break;  // </sheetData>
        if (xml::localName(tag.name) != "row") {
            wholeElement(data, tag, scanner);  // nothing else belongs here: skip it
            continue;
        }
        Row row;
        // A row without a number follows the one before it: after row 7 comes 8.
        row.number = lastRow + 1;
        std::string attributes;
        std::string_view rest = tag.attributes;
        xml::Attribute a;
        while (xml::nextAttribute(rest, a)) {
            if (a.name == "r") {
                row.number = static_cast<std::int32_t>(parseUint(a.rawValue, "r"));
            } else if (a.name != "spans") {  // spans only hints at the columns used
                xml::appendAttribute(attributes, a);
            }
        }
        // This also catches a number too large for a signed int: the cast above has made it
        // negative.
        if (row.number < 1 || row.number > kMaxRows) throw WorkbookError("Повреждённый лист " + m_name + ": неверный номер строки");
        auto [it, added] = attributeIndex.emplace(attributes, static_cast<std::uint32_t>(m_rowAttributes.size()));
        if (added) {
            // A row's style counts only together with customFormat; otherwise kNone sends styleAt
            // on to the columns. m_rowStyles and m_rowAttributes grow together and share one
            // index.
            std::string_view s = xml::findAttribute(attributes, "s");
            bool custom = isTrue(xml::findAttribute(attributes, "customFormat"));
            m_rowStyles.push_back(custom && !s.empty() ? parseUint(s, "s") : kNone);
            m_rowAttributes.push_back(std::move(attributes));
        }
        row.attributes = it->second;
        if (tag.kind == xml::Tag::Kind::Start) {
            std::int32_t lastColumn = 0;
            xml::Tag inner;
            while (scanner.next(inner)) {
                if (inner.kind == xml::Tag::Kind::End) break;  // </row>
                if (xml::localName(inner.name) == "c") loadCell(row, data, inner, row.number, lastColumn, scanner);
                else wholeElement(data, inner, scanner);
            }
        }
        lastRow = row.number;
        m_rows.load(std::move(row));
    }
}

void Sheet::loadCell(Row& row, std::string_view data, const xml::Tag& open, std::int32_t rowNumber,
                     std::int32_t& lastColumn, xml::Scanner& scanner) {
    Cell cell;
    std::int32_t column = lastColumn + 1;
    std::string type, otherAttributes;
    std::string_view rest = open.attributes;
    xml::Attribute a;
    while (xml::nextAttribute(rest, a)) {
        if (a.name == "r") {
            // Just the column is taken from the address; the row is that of the enclosing element.
            // A cell without an address stands one column after the previous one, which is why
            // lastColumn is handed in and updated.
            auto address = parseCell(a.rawValue);
            if (!address) throw WorkbookError("Повреждённый лист " + m_name + ": неверный адрес " + std::string(a.rawValue));
            column = address->column;
        } else if (a.name == "s") {
            cell.style = parseUint(a.rawValue, "s");
        } else if (a.name == "t") {
            type = std::string(a.rawValue);
        } else {
            xml::appendAttribute(otherAttributes, a);
        }
    }
    if (column < 1 || column > kMaxColumns) throw WorkbookError("Повреждённый лист " + m_name + ": неверный столбец");
    cell.column = static_cast<std::uint16_t>(column);
    lastColumn = column;

    std::optional<std::string> value;         // text of <v>
    std::optional<std::string> inlineText;    // a plain inline string
    // These bound the children from the first one that is not a formula to the cell's end tag: the
    // text that a Raw cell gives back.
    std::size_t contentBegin = std::string_view::npos, contentEnd = 0;
    bool unknownChild = false;
    if (open.kind == xml::Tag::Kind::Start) {
        xml::Tag tag;
        while (scanner.next(tag)) {
            if (tag.kind == xml::Tag::Kind::End) {
                contentEnd = tag.begin;
                break;
            }
            std::string_view name = xml::localName(tag.name);
            if (name == "f") {
                std::string_view attrs = tag.attributes;
                std::string text = elementText(data, tag, scanner);
                cell.formula = static_cast<std::uint32_t>(m_formulas.size());
                FormulaEntry entry;
                std::string_view t = xml::findAttribute(attrs, "t");
                xml::Attribute fa;
                std::string_view frest = attrs;
                // t, ref and si are left out because a shared formula is turned into one of its
                // own below, and writeCell builds an array's t and ref anew. Other attributes are
                // kept for writing back.
                while (xml::nextAttribute(frest, fa))
                    if (fa.name != "t" && fa.name != "ref" && fa.name != "si") xml::appendAttribute(entry.attributes, fa);
                if (t == "shared") {
                    std::string si(xml::findAttribute(attrs, "si"));
                    auto& masters = m_sharedMasters;
                    // A shared formula with text becomes the master of its si, and a cell without
                    // text copies it, moved by the distance between them. With A2*2 in C2, the
                    // cell C5 gets translated(3, 0), which is A5*2. The master must come first in
                    // the file, or loading throws.
                    if (!text.empty()) {
                        entry.formula = Formula::parse(text);
                        masters[si] = {entry.formula, rowNumber, column};
                    } else if (auto m = masters.find(si); m != masters.end()) {
                        entry.formula = m->second.formula.translated(rowNumber - m->second.row, column - m->second.column);
                    } else {
                        throw WorkbookError("Повреждённый лист " + m_name + ": общая формула без основы");
                    }
                } else if (t == "array") {
                    entry.array = true;
                    auto range = parseRange(xml::findAttribute(attrs, "ref"));
                    // An array whose range cannot be read is taken to cover its own cell.
                    entry.arrayRange = range ? *range : CellRange{{rowNumber, column}, {rowNumber, column}};
                    entry.formula = Formula::parse(text);
                } else if (t == "dataTable") {
                    // Kept as text, tags included, and marked opaque, so insertRowsInFormulas
                    // passes it over and writeCell puts it back as it was.
                    entry.opaque = true;
                    entry.raw = std::string(data.substr(tag.begin, scanner.position() - tag.begin));
                } else {
                    entry.formula = Formula::parse(text);
                }
                m_formulas.push_back(std::move(entry));
                continue;
            }
            if (contentBegin == std::string_view::npos) contentBegin = tag.begin;
            if (name == "v") {
                value = elementText(data, tag, scanner);
            } else if (name == "is") {
                inlineText = plainInlineText(wholeElement(data, tag, scanner));
                if (!inlineText) unknownChild = true;  // formatted runs: keep as written
            } else {
                wholeElement(data, tag, scanner);
                unknownChild = true;
            }
        }
    }

    // A cell is modelled when nothing about it would be lost. Further attributes, other children,
    // or types such as b, e and str make it Raw, and its type, attributes and content are then
    // written back as they were read.
    bool plain = otherAttributes.empty() && !unknownChild;
    double number = 0;
    bool numeric = value && !value->empty() &&
                   std::from_chars(value->data(), value->data() + value->size(), number).ec == std::errc();
    if (plain && (type.empty() || type == "n") && !value) {
        cell.type = CellType::Blank;
    } else if (plain && (type.empty() || type == "n") && numeric) {
        cell.type = CellType::Number;
        cell.number = number;
    } else if (plain && type == "s" && value) {
        cell.type = CellType::SharedString;
        cell.index = parseUint(*value, "индекса строки");
    } else if (plain && type == "inlineStr" && inlineText) {
        cell.type = CellType::Text;
        cell.index = static_cast<std::uint32_t>(m_texts.size());
        m_texts.push_back(std::move(*inlineText));
    } else {
        cell.type = CellType::Raw;
        cell.index = static_cast<std::uint32_t>(m_rawCells.size());
        std::string content = contentBegin == std::string_view::npos
                                  ? std::string()
                                  : std::string(data.substr(contentBegin, contentEnd - contentBegin));
        m_rawCells.push_back({type, otherAttributes, std::move(content)});
    }
    if (!row.cells.empty() && row.cells.back().column >= cell.column) {
        // Out of order in the file: keep the cells sorted by column.
        auto pos = std::lower_bound(row.cells.begin(), row.cells.end(), cell.column,
                                    [](const Cell& c, std::uint16_t col) { return c.column < col; });
        // If the file names a column twice, the later cell replaces the earlier one. Columns stay
        // strictly ascending within a row, as the binary searches and dimensionXml need.
        if (pos != row.cells.end() && pos->column == cell.column) *pos = cell;
        else row.cells.insert(pos, cell);
    } else {
        row.cells.push_back(cell);
    }
}

void Sheet::loadMerges() {
    std::string_view merges = m_part.child("mergeCells");
    xml::Scanner scanner(merges);
    xml::Tag tag;
    while (scanner.next(tag)) {
        if (tag.kind == xml::Tag::Kind::End || xml::localName(tag.name) != "mergeCell") continue;
        auto range = parseRange(xml::findAttribute(tag.attributes, "ref"));
        if (!range) throw WorkbookError("Повреждённый лист " + m_name + ": неверная объединённая область");
        m_hasMerges = true;
        // A merge within one row hangs on that row, so it moves along with it and RowStore::insert
        // copies it to new rows: B3:D3 becomes the span 2 to 4 on row 3. Taller merges stay in a
        // list that insertRows shifts. The row may be created just for this; writeRow leaves it
        // out if it has neither cells nor attributes.
        if (range->first.row == range->last.row) {
            m_rows.findOrCreate(range->first.row)
                .merges.push_back({static_cast<std::uint16_t>(range->first.column),
                                   static_cast<std::uint16_t>(range->last.column)});
        } else {
            m_tallMerges.push_back(*range);
        }
    }
}

void Sheet::loadViews() {
    std::string_view views = m_part.child("sheetViews");
    if (views.empty()) return;
    if (!m_views.load_buffer(views.data(), views.size(), pugi::parse_default, pugi::encoding_utf8))
        throw WorkbookError("Повреждённый лист " + m_name + ": неверные параметры вида");
    // The views live in a document of their own, which select and setTabSelected edit. xml()
    // writes it back only after such a change.
    m_hasViews = true;
}

// ---- cells ----

std::uint32_t Sheet::styleAt(const Row& row, std::int32_t column) const {
    // The format a new cell starts with: the row's own comes before the column's, and 0 is the
    // default style.
    if (m_rowStyles[row.attributes] != kNone) return m_rowStyles[row.attributes];
    for (const ColumnStyle& c : m_columnStyles)
        if (column >= c.first && column <= c.last) return c.style;
    return 0;
}

// Not const, since the lookup moves the gap and may bring streamed rows back. Null means that
// there is no such cell. The pointer holds until the row store or the row's cells change.
const Cell* Sheet::cell(std::int32_t row, std::int32_t column) {
    if (isStreamed(row)) readStreamBack();
    Row* r = m_rows.find(row);
    if (!r) return nullptr;
    auto pos = std::lower_bound(r->cells.begin(), r->cells.end(), column,
                                [](const Cell& c, std::int32_t col) { return c.column < col; });
    return pos != r->cells.end() && pos->column == column ? &*pos : nullptr;
}

Cell& Sheet::cellForWrite(std::int32_t row, std::int32_t column) {
    // Streamed rows exist only as compressed records, so the run has to come back into memory
    // before one of its cells can be changed.
    if (isStreamed(row)) readStreamBack();
    // Rows written one under the other below everything the sheet holds (a
    // register filled without inserting): the last one is finished.
    if (row > m_lastWrittenRow && m_lastWrittenRow != 0 && m_rows.lastNumber() == m_lastWrittenRow)
        streamFinishedRow(m_lastWrittenRow);
    // Remembered so that the next call, if it goes further down, can tell that this row is
    // finished.
    m_lastWrittenRow = row;
    m_dataChanged = true;
    Row& r = m_rows.findOrCreate(row);
    auto& cells = r.cells;
    // Cells are mostly written left to right: the end is tried first.
    auto pos = cells.empty() || cells.back().column < column
                   ? cells.end()
                   : std::lower_bound(cells.begin(), cells.end(), column,
                                      [](const Cell& c, std::int32_t col) { return c.column < col; });
    if (pos != cells.end() && pos->column == column) return *pos;
    Cell c;
    c.column = static_cast<std::uint16_t>(column);
    // A new cell looks as an empty one in its place does. The reference returned can dangle after
    // the next call, since inserting into the vector moves its cells.
    c.style = styleAt(r, column);
    return *cells.insert(pos, c);
}

void Sheet::clearValue(Cell& cell) {
    // Column and style stay. The text is released first, while type and index still name it.
    if (cell.type == CellType::Text) releaseText(cell.index);
    if (cell.formula != kNone) {
        // The entry is marked dead and not erased, because other cells refer to m_formulas by
        // position.
        m_formulas[cell.formula].live = false;
        cell.formula = kNone;
    }
    cell.type = CellType::Blank;
    cell.number = 0;
}

void Sheet::setText(Cell& cell, std::string_view text) {
    if (cell.type == CellType::Text && cell.formula == kNone) {
        m_texts[cell.index].assign(text);  // each text cell owns its entry
        return;
    }
    // Clearing first gives back what the cell held, so a text released there is the first one to
    // be reused from m_freeTexts.
    clearValue(cell);
    cell.type = CellType::Text;
    if (!m_freeTexts.empty()) {
        cell.index = m_freeTexts.back();
        m_freeTexts.pop_back();
        m_texts[cell.index].assign(text);
        return;
    }
    cell.index = static_cast<std::uint32_t>(m_texts.size());
    m_texts.emplace_back(text);
}

void Sheet::releaseText(std::uint32_t index) {
    // A short text's room is kept for the next text cell (a streamed row's
    // texts are released as the next row fills the same columns); a long
    // one's is given back.
    std::string& text = m_texts[index];
    if (text.capacity() <= kKeptTextRoom) text.clear();
    else std::string().swap(text);
    // Once the index is on this list another cell may take it. The caller has to give up the cell
    // or its Text type, or two cells would share one entry.
    m_freeTexts.push_back(index);
}

void Sheet::setNumber(Cell& cell, double number) {
    clearValue(cell);
    cell.type = CellType::Number;
    cell.number = number;
}

// ---- inserting rows ----

void Sheet::insertRows(std::int32_t row, std::int32_t count) {
    // The checks come before the first change, so a refused insertion leaves the sheet as it was.
    if (m_hasTables)
        throw WorkbookError("На листе \"" + m_name + "\" есть таблицы: вставка строк не поддерживается");
    std::int32_t last = m_rows.lastNumber();
    for (const CellRange& m : m_tallMerges) last = std::max(last, m.last.row);
    // `count` is subtracted from the limit because last + count could overflow. When the insertion
    // lies below the last row nothing moves, and the test does not apply.
    if (last >= row && last > kMaxRows - count)
        throw WorkbookError("Вставка строк невозможна: данные листа \"" + m_name + "\" вышли бы за его пределы");
    // An array may move as a whole but not be cut. A3:A5 refuses an insertion at 4 or 5, and
    // accepts one at 3, which pushes it down, or at 6, which misses it.
    for (const FormulaEntry& f : m_formulas)
        if (f.live && f.array && f.arrayRange.first.row < row && f.arrayRange.last.row >= row)
            throw WorkbookError("Вставка строк невозможна: нельзя изменить часть массива " + rangeName(f.arrayRange));
    // Recorded rows carry fixed numbers, so an insertion above the end of the run needs them back
    // in memory first. One at m_stream->next or lower leaves them where they are.
    if (m_stream && row < m_stream->next) readStreamBack();
    // Inserting at 11 right after 10 shows that row 10 is finished. A jump, or several rows at a
    // time, sets no such sign.
    if (count == 1 && m_lastInsertedRow != 0 && row == m_lastInsertedRow + 1) streamFinishedRow(m_lastInsertedRow);
    m_lastInsertedRow = count == 1 ? row : 0;
    m_lastWrittenRow = 0;  // it may have moved
    m_rows.insert(row, count);
    for (CellRange& m : m_tallMerges) shiftRowSpan(m.first.row, m.last.row, row, count, GrowRule::Reference);
    // Rows inserted one below the other move everything below as one
    // insertion of them all does.
    if (!m_shifts.empty() && (m_shifts.back().row == row || m_shifts.back().row + m_shifts.back().count == row))
        m_shifts.back().count += count;
    else m_shifts.push_back({row, count});
    m_dataChanged = true;
    // Both kinds of merges may have moved, and new rows may have copied some, so mergeCells is
    // written anew if the sheet has merges.
    m_mergesChanged = m_mergesChanged || m_hasMerges;
}

void Sheet::insertRowsInFormulas(std::string_view sheet, bool ownSheet, std::int32_t row,
                                 std::int32_t count) {
    // insertRows leaves formulas alone, so this is a call of its own. It also serves insertions
    // into another sheet, with ownSheet false, because formulas here may refer to it. Dead entries
    // belong to overwritten cells and are passed over.
    for (FormulaEntry& f : m_formulas) {
        if (!f.live || f.opaque) continue;
        if (f.formula.insertRows(sheet, ownSheet, row, count)) m_dataChanged = true;
        // The range an array covers lies on its own sheet, so it moves just for insertions there,
        // in step with the cells.
        if (f.array && ownSheet) {
            shiftRowSpan(f.arrayRange.first.row, f.arrayRange.last.row, row, count, GrowRule::Reference);
            m_dataChanged = true;
        }
    }
}

// ---- streaming ----

void Sheet::streamFinishedRow(std::int32_t number) {
    // The row is already in the run, or the run takes no more rows: it met a cell that cannot be
    // recorded, or a save has finished its compression.
    if (m_stream && (number < m_stream->next || m_stream->ended || m_stream->deflate.finished())) return;
    // The rows the run passes over on its way (a template's rows between two
    // lists) are finished with this one.
    const std::int32_t from = m_stream ? m_stream->next : number;
    // A run covers one unbroken stretch of numbers, so that it can be put back at a single point.
    // If it ends before 13 and row 15 is finished, rows 13 to 15 are added together.
    const std::span<Row> rows = m_rows.rowsFrom(from, number);
    // The rows are checked before the first of them is recorded, so a refusal leaves none half
    // done. A record has no form for a formula or a Raw cell, and a formula's references may still
    // have to move. With no run begun yet the rows just stay in memory, and a later row can begin
    // one.
    for (const Row& row : rows)
        for (const Cell& c : row.cells)
            if (c.formula != kNone || c.type == CellType::Raw) {
                if (m_stream) m_stream->ended = true;
                return;
            }
    if (!m_stream) {
        m_stream = std::make_unique<Stream>(m_prefix);
        m_stream->first = number;
    }
    Stream& s = *m_stream;
    s.next = number + 1;
    for (const Row& row : rows) {
        // recordRow copies the texts, so they can be released only after this step.
        s.deflate.addWritten([&](std::string& out) { recordRow(out, row.number, row); });
        if (!row.cells.empty()) {
            // Columns count from 1, so 0 means that no cell has been recorded yet. These bounds
            // give dimensionXml the width of the run without inflating it.
            if (s.firstColumn == 0 || row.cells.front().column < s.firstColumn) s.firstColumn = row.cells.front().column;
            s.lastColumn = std::max<std::int32_t>(s.lastColumn, row.cells.back().column);
        }
        // Merges are not part of a row's XML, so they are kept beside the stream for mergeCellsXml
        // and readStreamBack.
        for (const MergeSpan& span : row.merges) s.merges.emplace_back(row.number, span);
        for (const Cell& c : row.cells)
            if (c.type == CellType::Text) releaseText(c.index);
    }
    // This comes last because `rows` points into the store. rowsFrom left the gap right behind
    // these rows, so they are the ones dropped.
    m_rows.dropLastBeforeGap(rows.size());
}

void Sheet::readStreamBack() {
    if (!m_stream) return;
    // Taking the stream out of the member leaves the sheet without a run, so a row finished later
    // can begin a new one.
    std::unique_ptr<Stream> s = std::move(m_stream);
    // The stream holds bare row elements; the wrapper gives loadSheetData the element it expects
    // to start with. The whole run is inflated at once, so this is costly on a long one.
    std::string data = "<" + m_prefix + "sheetData>" + inflateAll(s->deflate.finish()) + "</" + m_prefix + "sheetData>";
    m_rows.placeGapAt(s->first);
    loadSheetData(data);  // the rows come in order, right before the gap
    // A row with neither cells nor attributes was not recorded, so its merge may need the row
    // created again.
    for (const auto& [number, span] : s->merges) m_rows.findOrCreate(number).merges.push_back(span);
}

// ---- views ----

pugi::xml_node Sheet::activeSelection(bool create) {
    // Finds the selection of the active pane. Without `create` it changes nothing and can return a
    // null node, which activeCell and selection rely on; with `create` it adds what is missing on
    // the way.
    std::string p = m_prefix;
    if (!m_hasViews) {
        if (!create) return {};
        m_views.append_child((p + "sheetViews").c_str())
            .append_child((p + "sheetView").c_str())
            .append_attribute("workbookViewId") = "0";
        m_hasViews = true;
    }
    pugi::xml_node view = childNamed(childNamed(m_views, "sheetViews"), "sheetView");
    if (!view) {
        if (!create) return {};
        view = childNamed(m_views, "sheetViews").append_child((p + "sheetView").c_str());
        view.append_attribute("workbookViewId") = "0";
    }
    pugi::xml_node pane = childNamed(view, "pane");
    // topLeft is the schema's default, so a view without panes and a selection without a pane
    // attribute both match it.
    std::string activePane = pane ? pane.attribute("activePane").as_string("topLeft") : "topLeft";
    for (pugi::xml_node s : view.children()) {
        if (xml::localName(s.name()) != "selection") continue;
        if (s.attribute("pane").as_string("topLeft") == activePane) return s;
    }
    if (!create) return {};
    // The schema puts selection behind pane; without a pane it goes first in the view.
    pugi::xml_node s = pane ? view.insert_child_after((p + "selection").c_str(), pane)
                            : view.prepend_child((p + "selection").c_str());
    if (activePane != "topLeft") s.append_attribute("pane") = activePane.c_str();
    return s;
}

CellAddress Sheet::activeCell() const {
    // The cast is sound because the call with `false` leaves the views untouched. With no readable
    // address the active cell is A1.
    pugi::xml_node s = const_cast<Sheet*>(this)->activeSelection(false);
    auto cell = s ? parseCell(s.attribute("activeCell").as_string()) : std::nullopt;
    return cell ? *cell : CellAddress{1, 1};
}

std::vector<CellRange> Sheet::selection() const {
    pugi::xml_node s = const_cast<Sheet*>(this)->activeSelection(false);
    std::vector<CellRange> ranges;
    // The attribute lists ranges separated by spaces: A1:B2 D4 gives two. Tokens that cannot be
    // read are passed over, and if nothing remains the active cell stands in, so the result is not
    // empty.
    std::istringstream sqref(s ? s.attribute("sqref").as_string() : "");
    std::string token;
    while (sqref >> token)
        if (auto r = parseRange(token)) ranges.push_back(*r);
    if (ranges.empty()) {
        CellAddress a = activeCell();
        ranges.push_back({a, a});
    }
    return ranges;
}

void Sheet::select(CellAddress cell) {
    pugi::xml_node s = activeSelection(true);
    std::string name = cellName(cell.row, cell.column);
    // The id points at one of several ranges in sqref; with a single range left its default is
    // right.
    s.remove_attribute("activeCellId");
    (s.attribute("activeCell") ? s.attribute("activeCell") : s.append_attribute("activeCell")) = name.c_str();
    (s.attribute("sqref") ? s.attribute("sqref") : s.append_attribute("sqref")) = name.c_str();
    m_viewsChanged = true;
}

bool Sheet::tabSelected() const {
    pugi::xml_node view = childNamed(childNamed(m_views, "sheetViews"), "sheetView");
    return view && view.attribute("tabSelected").as_bool(false);
}

void Sheet::setTabSelected(bool selected) {
    // Returning before the flag is set lets an otherwise untouched sheet go out with its original
    // text.
    if (tabSelected() == selected) return;
    if (selected) activeSelection(true);  // makes sure a view exists
    pugi::xml_node view = childNamed(childNamed(m_views, "sheetViews"), "sheetView");
    if (selected) {
        (view.attribute("tabSelected") ? view.attribute("tabSelected") : view.prepend_attribute("tabSelected")) = "1";
    } else {
        view.remove_attribute("tabSelected");
    }
    m_viewsChanged = true;
}

// ---- saving ----

bool Sheet::modified() const { return m_dataChanged || m_mergesChanged || m_viewsChanged; }

std::string Sheet::xml(const DeflatePiece** streamed, std::size_t* spliceAt) const {
    // An untouched sheet returns the text it was loaded from. Otherwise, given both pointers, the
    // streamed rows stay out of the text: *streamed gets the compressed piece and *spliceAt the
    // place it belongs. Without a stream neither is set, so the caller should start with a null
    // piece. The piece is owned by this sheet's stream and has to be used before the sheet is
    // changed again.
    if (!modified()) return m_part.original();
    // The edits go to a copy. m_part keeps the children as loaded, and m_shifts counts from that
    // state, so a second save replays the insertions once and not twice.
    xml::PartEditor part = m_part;
    if (m_viewsChanged) part.setChild("sheetViews", toXml(childNamed(m_views, "sheetViews")));
    if (m_dataChanged) part.setChild("dimension", dimensionXml());
    if (m_mergesChanged) part.setChild("mergeCells", mergeCellsXml());
    if (!m_shifts.empty()) {
        for (const ShiftedChild& shifted : kShiftedChildren) {
            std::vector<std::string_view> children = part.children(shifted.name);
            if (children.empty()) continue;
            std::string text;
            // A name may occur several times, as conditionalFormatting does; the shifted elements
            // are joined and set together.
            for (std::string_view c : children) text += shiftedChild(c);
            part.setChild(shifted.name, std::move(text));
        }
    }
    if (!m_dataChanged) return part.text();
    // Room for the rows up front: growing a string of many megabytes by
    // doubling would copy it again and again.
    std::size_t cells = 0, rows = 0;
    // The estimate is 48 bytes a row and 56 a cell: a thousand rows of ten cells ask for 48000 +
    // 560000 = 608000 bytes.
    m_rows.forEach([&](std::int32_t, const Row& row) {
        cells += row.cells.size();
        ++rows;
    });
    if (m_stream) {
        // The stream has to be finished before writeSheetData uses its piece. From then on
        // streamFinishedRow adds nothing more to this run.
        const DeflatePiece& piece = m_stream->deflate.finish();
        if (streamed && spliceAt) *streamed = &piece;
        else spliceAt = nullptr;
    }
    return part.text("sheetData", [this, spliceAt](std::string& out) { writeSheetData(out, spliceAt); },
                     rows * 48 + cells * 56);
}

std::string Sheet::dimensionXml() const {
    // firstRow 0 means nothing added yet, and firstColumn starts past the last column so that the
    // first minimum wins. Front and back of a row give its width because cells are sorted by
    // column.
    std::int32_t firstRow = 0, lastRow = 0, firstColumn = kMaxColumns + 1, lastColumn = 0;
    auto add = [&](std::int32_t first, std::int32_t last, std::int32_t left, std::int32_t right) {
        if (firstRow == 0 || first < firstRow) firstRow = first;
        lastRow = std::max(lastRow, last);
        firstColumn = std::min(firstColumn, left);
        lastColumn = std::max(lastColumn, right);
    };
    m_rows.forEach([&](std::int32_t number, const Row& row) {
        if (!row.cells.empty()) add(number, number, row.cells.front().column, row.cells.back().column);
    });
    // The run counts from its first row to its last once it holds a cell. A sheet with no cells
    // gets A1.
    if (m_stream && m_stream->firstColumn != 0)
        add(m_stream->first, m_stream->next - 1, m_stream->firstColumn, m_stream->lastColumn);
    CellRange used = firstRow == 0 ? CellRange{{1, 1}, {1, 1}}
                                   : CellRange{{firstRow, firstColumn}, {lastRow, lastColumn}};
    return "<" + m_prefix + "dimension ref=\"" + rangeName(used) + "\"/>";
}

std::string Sheet::mergeCellsXml() const {
    std::string items;
    std::size_t count = 0;
    auto add = [&](const CellRange& r) {
        items += "<" + m_prefix + "mergeCell ref=\"" + rangeName(r) + "\"/>";
        ++count;
    };
    for (const CellRange& m : m_tallMerges) add(m);
    // The merges of streamed rows are put in ahead of the first row in memory that lies behind the
    // run, or at the end if there is none. The items are collected first because the count stands
    // in the opening tag.
    bool streamedDone = !m_stream;
    auto addStreamed = [&] {
        streamedDone = true;
        for (const auto& [number, span] : m_stream->merges) add({{number, span.first}, {number, span.last}});
    };
    m_rows.forEach([&](std::int32_t number, const Row& row) {
        if (!streamedDone && number >= m_stream->first) addStreamed();
        for (const MergeSpan& span : row.merges) add({{number, span.first}, {number, span.last}});
    });
    if (!streamedDone) addStreamed();
    if (count == 0) return {};
    return "<" + m_prefix + "mergeCells count=\"" + std::to_string(count) + "\">" + items + "</" +
           m_prefix + "mergeCells>";
}

std::string Sheet::shiftedChild(std::string_view child) const {
    pugi::xml_document doc;
    // pugixml drops text made of white space unless parse_ws_pcdata is set; with it such text
    // survives the round trip.
    if (!doc.load_buffer(child.data(), child.size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8))
        throw WorkbookError("Повреждённый лист " + m_name + ": " + std::string(child.substr(0, 40)));
    pugi::xml_node root = doc.first_child();
    GrowRule rule = GrowRule::Reference;
    for (const ShiftedChild& s : kShiftedChildren)
        if (xml::localName(root.name()) == s.name) rule = s.rule;
    bool isBreaks = xml::localName(root.name()) == "rowBreaks";
    auto shiftRanges = [&](pugi::xml_attribute attr) {
        std::istringstream in(attr.as_string());
        std::string token, out;
        auto add = [&out](const std::string& text) {
            if (!out.empty()) out += ' ';
            out += text;
        };
        while (in >> token) {
            auto range = parseRange(token);
            // A token that is not a range is kept as written.
            if (!range) {
                add(token);
                continue;
            }
            // The insertions are replayed in the order they happened. Those at row 5 and then row
            // 6 were logged as one of two rows at 5: A3:B5 becomes A3:B7 under either rule, while
            // A5:B5 grows to A5:B7 as a format and moves to A7:B7 as a reference. A range pushed
            // off the sheet is dropped from the list.
            bool kept = true;
            for (const RowShift& s : m_shifts)
                kept = kept && shiftRowSpan(range->first.row, range->last.row, s.row, s.count, rule);
            if (kept) add(rangeName(*range));
        }
        attr.set_value(out.c_str());
    };
    std::vector<pugi::xml_node> stack{root};
    while (!stack.empty()) {
        pugi::xml_node n = stack.back();
        stack.pop_back();
        for (pugi::xml_node c : n.children())
            if (c.type() == pugi::node_element) stack.push_back(c);
        std::string_view local = xml::localName(n.name());
        if (pugi::xml_attribute a = n.attribute("sqref")) shiftRanges(a);
        if (pugi::xml_attribute a = n.attribute("ref")) shiftRanges(a);
        if (isBreaks && local == "brk") {
            std::int32_t id = n.attribute("id").as_int();
            // A break's id is a row number and moves like one: 10 becomes 13 when three rows go in
            // at row 5. The result is capped at the last row of the sheet.
            for (const RowShift& s : m_shifts)
                if (id >= s.row) id += s.count;
            n.attribute("id") = std::min(id, kMaxRows);
        }
        if (local == "formula" || local == "formula1" || local == "formula2") {
            Formula f = Formula::parse(n.text().get());
            bool changed = false;
            // The call stands left of the ||, so it runs for every insertion even after an earlier
            // one changed the formula.
            for (const RowShift& s : m_shifts) changed = f.insertRows(m_name, true, s.row, s.count) || changed;
            if (changed) n.text().set(f.text().c_str());
        }
    }
    return toXml(root);
}

void Sheet::writeSheetData(std::string& out, std::size_t* spliceAt) const {
    out += "<" + m_prefix + "sheetData>";
    bool streamedDone = !m_stream;
    auto addStreamed = [&] {
        streamedDone = true;
        // The size of the output at this moment is where the compressed rows belong. With rows 1
        // to 9 and 501 in memory and 10 to 500 streamed, the mark falls between the texts of 9 and
        // 501.
        if (spliceAt) *spliceAt = out.size();
        else out += inflateAll(m_stream->deflate.piece());
    };
    m_rows.forEach([&](std::int32_t number, const Row& row) {
        // Streamed rows have left the store, so the first one found at or past m_stream->first
        // lies behind the run. This counts on forEach going down the sheet.
        if (!streamedDone && number >= m_stream->first) addStreamed();
        writeRow(out, number, row);
    });
    if (!streamedDone) addStreamed();
    out += "</" + m_prefix + "sheetData>";
}

void Sheet::writeRow(std::string& out, std::int32_t number, const Row& row) const {
    // A row with neither cells nor attributes says nothing and is left out. recordRow makes the
    // same test, so both ways drop the same rows.
    if (row.cells.empty() && row.attributes == 0) return;
    writeRowXml(out, m_prefix, number, m_rowAttributes[row.attributes], row.cells.empty(),
                [&](XmlPieces& x, std::string_view rowDigits) {
                    for (const Cell& c : row.cells) writeCell(x, rowDigits, c);
                });
}

void Sheet::recordRow(std::string& out, std::int32_t number, const Row& row) const {
    if (row.cells.empty() && row.attributes == 0) return;
    // The order and the field types are the format that writeRecordedRows reads, so a change here
    // needs the same change there. A blank cell adds no value after its style.
    put(out, number);
    putText(out, m_rowAttributes[row.attributes]);
    put(out, static_cast<std::uint32_t>(row.cells.size()));
    for (const Cell& c : row.cells) {
        put(out, c.column);
        put(out, static_cast<std::uint8_t>(c.type));
        put(out, c.style);
        if (c.type == CellType::Number) put(out, c.number);
        else if (c.type == CellType::SharedString) put(out, c.index);
        else if (c.type == CellType::Text) putText(out, m_texts[c.index]);
    }
}

void Sheet::writeCell(XmlPieces& x, std::string_view rowDigits, const Cell& cell) const {
    const FormulaEntry* formula = cell.formula != kNone && m_formulas[cell.formula].live
                                      ? &m_formulas[cell.formula] : nullptr;
    const std::string& p = m_prefix;
    // A formula comes before the type: a cell loaded with a text result is Raw as well, and its
    // old content must not be written.
    if (formula) {
        openCell(x, p, rowDigits, cell.column, cell.style);
        // The cached result is dropped: the values it was computed from
        // changed, and the workbook asks for a full calculation on load.
        if (formula->opaque) {
            x << '>' << formula->raw;
        } else {
            x << "><" << p << 'f';
            if (formula->array) x << " t=\"array\" ref=\"" << rangeName(formula->arrayRange) << '"';
            x << formula->attributes << '>';
            xml::appendEscaped(x.flush(), formula->formula.text());
            x << "</" << p << "f>";
        }
        x << "</" << p << "c>";
        return;
    }
    // Type, attributes and content go back as loaded, while column and style come from the cell,
    // so a Raw cell still follows its row.
    if (cell.type == CellType::Raw) {
        const RawCell& raw = m_rawCells[cell.index];
        openCell(x, p, rowDigits, cell.column, cell.style);
        if (!raw.type.empty()) x << " t=\"" << raw.type << '"';
        x << raw.attributes;
        if (raw.content.empty()) x << "/>";
        else x << '>' << raw.content << "</" << p << "c>";
        return;
    }
    // What `index` refers to depends on the type, a shared string or an entry of m_texts, so each
    // argument is filled only for the type it belongs to.
    writeValueCell(x, p, rowDigits, cell.column, cell.style, cell.type,
                   cell.type == CellType::Number ? cell.number : 0.0,
                   cell.type == CellType::SharedString ? cell.index : 0u,
                   cell.type == CellType::Text ? std::string_view(m_texts[cell.index]) : std::string_view());
}

}  // namespace workbook::detail
