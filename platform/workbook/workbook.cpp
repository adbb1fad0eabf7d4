/*
 * Opens a workbook package, answers and changes cells of its active sheet, and writes the package
 * back. Loading goes from the package's relationships to the main part, then to the styles, sheets
 * and defined names; shared strings wait until a cell needs them. Edits stay in the sheets, the
 * styles and small XML documents with change flags, while the package entries remain as read.
 * save() asks these for new text and passes the other parts through. Sheet numbers are 1-based for
 * callers and 0-based inside.
 */
#include "platform/workbook/workbook.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>

#include <pugixml.hpp>

#include "platform/workbook/cell_text.h"
#include "platform/workbook/package.h"
#include "platform/workbook/sheet.h"
#include "platform/workbook/styles.h"

namespace workbook {
namespace {
using detail::Cell;
using detail::CellType;
using detail::Sheet;

// The order the schema demands of the root's children, which matters when bookViews or calcPr is
// added to a workbook that had none.
const std::vector<std::string_view> kWorkbookOrder = {
    "fileVersion", "fileSharing", "workbookPr", "workbookProtection", "bookViews", "sheets",
    "functionGroups", "externalReferences", "definedNames", "calcPr", "oleSize",
    "customWorkbookViews", "pivotCaches", "smartTagPr", "smartTagTypes", "webPublishing",
    "fileRecoveryPr", "webPublishObjects", "extLst"};

const char kTemplateType[] = "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml";
const char kWorkbookType[] = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
const char kContentTypes[] = "[Content_Types].xml";
// Counted in characters, not bytes; see utf8Length().
constexpr std::size_t kMaxTextLength = 32767;

// pugixml may deliver its output in several chunks, so they are appended.
struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, std::size_t size) override {
        out.append(static_cast<const char*>(data), size);
    }
};

std::string toXml(const pugi::xml_node& node, bool declaration = false) {
    StringWriter w;
    unsigned flags = pugi::format_raw | (declaration ? 0u : pugi::format_no_declaration);
    node.print(w, "", flags, pugi::encoding_utf8);
    return w.out;
}

// Compares names without their prefix, since a file may write "x:v" for "v". When nothing matches
// it returns a null node, on which pugixml calls are harmless, so callers chain .text().get() and
// get an empty string.
pugi::xml_node childNamed(const pugi::xml_node& parent, std::string_view local) {
    for (pugi::xml_node n : parent.children())
        if (n.type() == pugi::node_element && xml::localName(n.name()) == local) return n;
    return {};
}

// Used on relationship types, whose leading part differs between the transitional and strict forms
// of the format while the tail is the same.
bool endsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

void loadXml(pugi::xml_document& doc, std::string_view text, const std::string& part) {
    // parse_ws_pcdata keeps text made of blanks alone, which pugixml drops by default and a string
    // such as <t> </t> needs. load_buffer() copies the text, so a temporary or a view will do.
    if (!doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata,
                         pugi::encoding_utf8))
        throw WorkbookError("Повреждённая часть книги: " + part);
}

// "xl/worksheets/../x.xml" -> "xl/x.xml"; absolute targets start at the root.
std::string resolvePart(const std::string& baseDir, std::string_view target) {
    // `baseDir` must be empty or end in a slash, as directoryOf() returns it.
    std::string path = target.starts_with("/") ? std::string(target.substr(1)) : baseDir + std::string(target);
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string piece = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (piece == "..") {
            // A ".." above the root is ignored: "../x.xml" from the root gives "x.xml".
            if (!parts.empty()) parts.pop_back();
        } else if (!piece.empty() && piece != ".") {
            parts.push_back(piece);
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : "/") + p;
    return out;
}

std::string directoryOf(const std::string& part) {
    std::size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; an empty name gives "_rels/.rels", the
// relationships of the package itself, which load() reads first.
std::string relsPathOf(const std::string& part) {
    std::size_t slash = part.rfind('/');
    std::string dir = slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
    std::string file = slash == std::string::npos ? part : part.substr(slash + 1);
    return dir + "_rels/" + file + ".rels";
}

struct Relationship {
    std::string id, type, target;
};

std::size_t utf8Length(std::string_view text) {
    std::size_t n = 0;
    // Continuation bytes have the form 10xxxxxx and are not counted, so a two-byte Cyrillic letter
    // counts once. The text must be valid UTF-8, which setCell() checks beforehand.
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

struct Workbook::Impl {
    // Entries follow the order of the workbook's sheet list and include sheets without cells, so
    // that a position here equals the tab index.
    struct SheetEntry {
        std::string name;
        std::string part;
        bool hidden = false;
        std::unique_ptr<Sheet> sheet;  // null for chart and other sheets
    };
    // The node points into definedNamesDoc, so that document must outlive the entry. insertRows()
    // changes the formula and writes its text back to the node.
    struct DefinedName {
        pugi::xml_node node;
        Formula formula;
    };

    // The parts as read. find() returns pointers into this vector, and save() writes views of it,
    // so its entries must stay in place meanwhile.
    std::vector<PackageEntry> entries;
    std::string workbookPart;
    xml::PartEditor workbook;
    std::vector<SheetEntry> sheets;
    int activeTab = 0;
    bool date1904 = false;
    detail::Styles styles;
    std::string stylesPart;
    std::string sharedStringsPart;
    // Empty until strings() first runs; mutable because reading a cell is const.
    mutable std::optional<std::vector<std::string>> sharedStrings;
    std::string calcChainPart;

    // Has no root element when the workbook stores no views; setActiveTab() then builds one.
    pugi::xml_document bookViews;
    bool bookViewsChanged = false;
    pugi::xml_document definedNamesDoc;
    std::vector<DefinedName> names;
    bool namesChanged = false;

    const std::string* find(const std::string& name) const {
        for (const PackageEntry& e : entries)
            if (e.name == name) return &e.data;
        return nullptr;
    }
    const std::string& require(const std::string& name) const {
        const std::string* data = find(name);
        if (!data) throw WorkbookError("В книге нет части " + name);
        return *data;
    }
    std::vector<Relationship> relationships(const std::string& part) const;
    void load();
    void loadSheets(const std::vector<Relationship>& rels);
    void loadNames();
    Sheet& active();
    const std::vector<std::string>& strings() const;
    CellValue rawValue(const Sheet& sheet, const Cell& cell) const;
    void setActiveTab(int tab);
    std::string workbookXml(bool needsFullCalc) const;
    std::string contentTypesXml(bool dropCalcChain) const;
    std::string withoutRelationship(const std::string& relsPart, const std::string& target) const;
};

std::vector<Relationship> Workbook::Impl::relationships(const std::string& part) const {
    std::vector<Relationship> out;
    const std::string* data = find(relsPathOf(part));
    // A part without relationships is normal, hence an empty list and no error.
    if (!data) return out;
    pugi::xml_document doc;
    loadXml(doc, *data, relsPathOf(part));
    for (pugi::xml_node r : doc.document_element().children()) {
        if (xml::localName(r.name()) != "Relationship") continue;
        // External targets lie outside the package and must not be resolved to a part name.
        if (std::string_view(r.attribute("TargetMode").as_string()) == "External") continue;
        out.push_back({r.attribute("Id").as_string(), r.attribute("Type").as_string(),
                       resolvePart(directoryOf(part), r.attribute("Target").as_string())});
    }
    return out;
}

void Workbook::Impl::load() {
    if (!find(kContentTypes)) throw WorkbookError("Файл не является книгой (нет описания типов частей)");
    // The main part is found through the package's own relationships, not by a fixed path.
    for (const Relationship& r : relationships(""))
        if (endsWith(r.type, "/officeDocument")) workbookPart = r.target;
    if (workbookPart.empty()) throw WorkbookError("Файл не является книгой (нет основной части)");
    workbook = xml::PartEditor(require(workbookPart), kWorkbookOrder);
    if (workbook.rootLocalName() != "workbook") throw WorkbookError("Файл не является книгой Excel");

    std::vector<Relationship> rels = relationships(workbookPart);
    for (const Relationship& r : rels) {
        if (endsWith(r.type, "/styles")) stylesPart = r.target;
        else if (endsWith(r.type, "/sharedStrings")) sharedStringsPart = r.target;
        else if (endsWith(r.type, "/calcChain")) calcChainPart = r.target;
    }
    // A missing styles part is tolerated here: reading works, and a currency or date value fails
    // later in styleFor().
    styles = detail::Styles(stylesPart.empty() || !find(stylesPart) ? std::string() : *find(stylesPart));

    std::string_view pr = workbook.child("workbookPr");
    if (!pr.empty()) {
        xml::Scanner scanner(pr);
        xml::Tag tag;
        scanner.next(tag);
        // An absent attribute leaves the date system at 1900. The flag must match in reading and
        // writing, since the two systems number the same day differently.
        std::string_view v = xml::findAttribute(tag.attributes, "date1904");
        date1904 = v == "1" || v == "true";
    }
    std::string_view views = workbook.child("bookViews");
    if (!views.empty()) {
        loadXml(bookViews, views, workbookPart);
        pugi::xml_node view = childNamed(bookViews.document_element(), "workbookView");
        activeTab = view ? view.attribute("activeTab").as_int(0) : 0;
    }
    loadSheets(rels);
    if (sheets.empty()) throw WorkbookError("В книге нет листов");
    // A stored tab that points past the list falls back to the first sheet, so active() can index
    // without a check.
    if (activeTab < 0 || activeTab >= static_cast<int>(sheets.size())) activeTab = 0;
    loadNames();
}

void Workbook::Impl::loadSheets(const std::vector<Relationship>& rels) {
    pugi::xml_document doc;
    loadXml(doc, workbook.child("sheets"), workbookPart);
    for (pugi::xml_node s : doc.document_element().children()) {
        if (xml::localName(s.name()) != "sheet") continue;
        SheetEntry entry;
        entry.name = s.attribute("name").as_string();
        std::string_view state = s.attribute("state").as_string("visible");
        entry.hidden = state == "hidden" || state == "veryHidden";
        std::string id;
        for (pugi::xml_attribute a : s.attributes()) {
            std::string_view n = a.name();
            // The prefix of the relationship id is the file's choice, so the attribute is matched
            // by local name; requiring a colon passes over a plain "id".
            if (n.find(':') != std::string_view::npos && xml::localName(n) == "id") id = a.as_string();
        }
        auto rel = std::find_if(rels.begin(), rels.end(), [&](const Relationship& r) { return r.id == id; });
        if (rel == rels.end()) throw WorkbookError("Повреждённая книга: нет части листа " + entry.name);
        entry.part = rel->target;
        // Other sheet types keep an entry with a null sheet, which active() and selectSheet()
        // refuse and the loops over sheets skip.
        if (endsWith(rel->type, "/worksheet"))
            entry.sheet = std::make_unique<Sheet>(entry.name, require(entry.part));
        sheets.push_back(std::move(entry));
    }
}

void Workbook::Impl::loadNames() {
    std::string_view text = workbook.child("definedNames");
    if (text.empty()) return;
    loadXml(definedNamesDoc, text, workbookPart);
    for (pugi::xml_node n : definedNamesDoc.document_element().children())
        if (n.type() == pugi::node_element)
            names.push_back({n, Formula::parse(n.text().get())});
}

// Relies on activeTab being in range, which load() and selectSheet() ensure.
Sheet& Workbook::Impl::active() {
    SheetEntry& e = sheets[static_cast<std::size_t>(activeTab)];
    if (!e.sheet) throw WorkbookError("Активный лист \"" + e.name + "\" не содержит ячеек");
    return *e.sheet;
}

const std::vector<std::string>& Workbook::Impl::strings() const {
    if (sharedStrings) return *sharedStrings;
    sharedStrings.emplace();
    if (sharedStringsPart.empty()) return *sharedStrings;
    pugi::xml_document doc;
    loadXml(doc, require(sharedStringsPart), sharedStringsPart);
    for (pugi::xml_node si : doc.document_element().children()) {
        if (xml::localName(si.name()) != "si") continue;
        std::string text;
        for (pugi::xml_node part : si.children()) {
            std::string_view name = xml::localName(part.name());
            // A string is either one t or a series of formatted runs:
            // <r><t>ab</t></r><r><t>c</t></r> reads as "abc". Other children, such as phonetic
            // hints, are left out.
            if (name == "t") text += part.text().get();
            else if (name == "r") text += childNamed(part, "t").text().get();
        }
        // An empty string is stored too; skipping it would shift the indexes the cells refer to.
        sharedStrings->push_back(detail::unescapeCellText(std::move(text)));
    }
    return *sharedStrings;
}

CellValue Workbook::Impl::rawValue(const Sheet& sheet, const Cell& cell) const {
    const detail::RawCell& raw = sheet.raw(cell);
    pugi::xml_document doc;
    // The content may be several sibling elements or none, so it gets a root of its own to be
    // parsed as a document.
    std::string wrapped = "<c>" + raw.content + "</c>";
    loadXml(doc, wrapped, sheet.name());
    pugi::xml_node c = doc.document_element();
    std::string v = childNamed(c, "v").text().get();
    if (raw.type == "b") return std::string(v == "1" ? "TRUE" : "FALSE");
    if (raw.type == "str" || raw.type == "e") return v;
    if (raw.type == "inlineStr") {
        std::string text;
        for (pugi::xml_node part : childNamed(c, "is").children()) {
            std::string_view name = xml::localName(part.name());
            if (name == "t") text += part.text().get();
            else if (name == "r") text += childNamed(part, "t").text().get();
        }
        return detail::unescapeCellText(std::move(text));
    }
    if (raw.type == "s") {
        std::size_t index = std::strtoul(v.c_str(), nullptr, 10);
        const auto& all = strings();
        if (index >= all.size()) throw WorkbookError("Ссылка на несуществующую строку в листе " + sheet.name());
        return all[index];
    }
    if (raw.type == "d") return v;  // an ISO date text, as stored
    double number = 0;
    // Reached by types not handled above. A missing value, or one that does not begin with a
    // number, yields an empty CellValue.
    if (!v.empty() && std::from_chars(v.data(), v.data() + v.size(), number).ec == std::errc()) return number;
    return CellValue();
}

void Workbook::Impl::setActiveTab(int tab) {
    // Two cases need creating: no bookViews at all, and, below, a bookViews element without a
    // workbookView.
    if (!bookViews.document_element()) {
        std::string p = workbook.prefix();
        bookViews.append_child((p + "bookViews").c_str()).append_child((p + "workbookView").c_str());
    }
    pugi::xml_node view = childNamed(bookViews.document_element(), "workbookView");
    if (!view) view = bookViews.document_element().append_child((workbook.prefix() + "workbookView").c_str());
    pugi::xml_attribute a = view.attribute("activeTab");
    if (!a) a = view.append_attribute("activeTab");
    a = tab;
    // The first tab shown must not lie after the active one.
    if (pugi::xml_attribute first = view.attribute("firstSheet"); first && first.as_int() > tab) first = tab;
    activeTab = tab;
    bookViewsChanged = true;
}

std::string Workbook::Impl::workbookXml(bool needsFullCalc) const {
    // Without changes the part goes back exactly as it was read.
    if (!bookViewsChanged && !namesChanged && !needsFullCalc) return workbook.original();
    xml::PartEditor part = workbook;
    if (bookViewsChanged) part.setChild("bookViews", toXml(bookViews.document_element()));
    if (namesChanged) part.setChild("definedNames", toXml(definedNamesDoc.document_element()));
    if (needsFullCalc) {
        pugi::xml_document calc;
        std::string_view existing = part.child("calcPr");
        if (existing.empty()) calc.append_child((part.prefix() + "calcPr").c_str());
        else loadXml(calc, existing, workbookPart);
        pugi::xml_node node = calc.document_element();
        // When the flag is already set, calcPr stays as written; otherwise the flag is added or
        // overwritten and the element's other attributes are kept.
        if (!node.attribute("fullCalcOnLoad").as_bool(false)) {
            (node.attribute("fullCalcOnLoad") ? node.attribute("fullCalcOnLoad")
                                              : node.append_attribute("fullCalcOnLoad")) = "1";
            part.setChild("calcPr", toXml(node));
        }
    }
    return part.text();
}

std::string Workbook::Impl::contentTypesXml(bool dropCalcChain) const {
    std::string text = require(kContentTypes);
    // A saved report is a workbook, whatever its template was: the one
    // changed content type is replaced in place, keeping the rest as written.
    for (std::size_t at = text.find(kTemplateType); at != std::string::npos; at = text.find(kTemplateType, at))
        text.replace(at, sizeof kTemplateType - 1, kWorkbookType);
    if (!dropCalcChain) return text;
    pugi::xml_document doc;
    loadXml(doc, text, kContentTypes);
    for (pugi::xml_node o : doc.document_element().children()) {
        // Content types name parts with a leading slash, while part names here have none.
        if (std::string_view(o.attribute("PartName").as_string()) == "/" + calcChainPart) {
            doc.document_element().remove_child(o);
            // The loop has to end here, as the node it would step on from has just been removed.
            break;
        }
    }
    return toXml(doc, true);
}

std::string Workbook::Impl::withoutRelationship(const std::string& relsPart, const std::string& target) const {
    pugi::xml_document doc;
    loadXml(doc, require(relsPart), relsPart);
    for (pugi::xml_node r : doc.document_element().children()) {
        // A target may be relative or absolute, so it is resolved as in relationships() before
        // comparing: "calcChain.xml" beside "xl/workbook.xml" becomes "xl/calcChain.xml".
        if (resolvePart(directoryOf(workbookPart), r.attribute("Target").as_string()) == target) {
            doc.document_element().remove_child(r);
            break;
        }
    }
    return toXml(doc, true);
}

Workbook::Workbook(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
// These are defined here because unique_ptr needs the complete Impl to destroy it.
Workbook::Workbook(Workbook&&) noexcept = default;
Workbook& Workbook::operator=(Workbook&&) noexcept = default;
Workbook::~Workbook() = default;

Workbook Workbook::open(const std::filesystem::path& path) {
    auto impl = std::make_unique<Impl>();
    impl->entries = readPackage(path);
    try {
        impl->load();
    } catch (const WorkbookError& e) {
        // Loading errors name just the part, so the path is added here; errors from readPackage()
        // pass through untouched.
        throw WorkbookError(std::string(e.what()) + ": " + path.string());
    }
    return Workbook(std::move(impl));
}

int Workbook::sheetCount() const { return static_cast<int>(m_impl->sheets.size()); }

std::string Workbook::sheetName(int index) const {
    if (index < 1 || index > sheetCount())
        throw WorkbookError("Нет листа с номером " + std::to_string(index));
    return m_impl->sheets[static_cast<std::size_t>(index - 1)].name;
}

int Workbook::activeSheet() const { return m_impl->activeTab + 1; }

void Workbook::selectSheet(int index) {
    // Also checks the index, so it must come before the list is accessed.
    std::string name = sheetName(index);
    const Impl::SheetEntry& entry = m_impl->sheets[static_cast<std::size_t>(index - 1)];
    if (entry.hidden) throw WorkbookError("Лист \"" + name + "\" скрыт и не может быть выбран");
    if (!entry.sheet) throw WorkbookError("Лист \"" + name + "\" не содержит ячеек");
    // Leaves a single tab selected; with several, Excel treats the sheets as a group and edits
    // them together.
    for (Impl::SheetEntry& e : m_impl->sheets)
        if (e.sheet) e.sheet->setTabSelected(&e == &entry);
    // Choosing the tab that is already active leaves the workbook part untouched, unless no view
    // was stored yet.
    if (m_impl->activeTab != index - 1 || !m_impl->bookViews.document_element()) m_impl->setActiveTab(index - 1);
}

std::vector<CellRange> Workbook::selection() const { return m_impl->active().selection(); }

void Workbook::selectCell(std::int32_t row, std::int32_t column) {
    checkAddress(row, column);
    m_impl->active().select({row, column});
}

CellValue Workbook::cell(std::int32_t row, std::int32_t column) const {
    checkAddress(row, column);
    Sheet& sheet = m_impl->active();
    const Cell* c = sheet.cell(row, column);
    if (!c) return CellValue();
    switch (c->type) {
        case CellType::Blank: return CellValue();
        case CellType::Text: return sheet.text(*c);
        case CellType::SharedString: {
            const auto& all = m_impl->strings();
            if (c->index >= all.size())
                throw WorkbookError("Ссылка на несуществующую строку в листе " + sheet.name());
            return all[c->index];
        }
        case CellType::Number:
            // A date is stored as a plain number; the cell's format alone tells the two apart.
            if (m_impl->styles.isDateFormat(c->style)) {
                try {
                    return CellValue(fromSerial(c->number, m_impl->date1904));
                } catch (const std::out_of_range&) {
                    return c->number;  // not a date the calendar holds: the plain number
                }
            }
            return c->number;
        case CellType::Raw: return m_impl->rawValue(sheet, *c);
    }
    return CellValue();
}

void Workbook::setCell(std::int32_t row, std::int32_t column, const CellValue& value) {
    checkAddress(row, column);
    Sheet& sheet = m_impl->active();
    // Built only for a message: a register writes millions of cells.
    auto where = [&] { return " (" + cellName(row, column) + ")"; };
    switch (value.kind()) {
        case CellValue::Kind::Null:
            // Looks first, because cellForWrite() would create a cell just to empty it. An
            // existing cell keeps its style.
            if (sheet.cell(row, column)) sheet.clearValue(sheet.cellForWrite(row, column));
            return;
        case CellValue::Kind::Text: {
            const std::string& text = value.text();
            if (!detail::isValidUtf8(text)) throw WorkbookError("Текст не в кодировке UTF-8" + where());
            // No fewer bytes than characters: only a long text needs counting.
            if (text.size() > kMaxTextLength && utf8Length(text) > kMaxTextLength)
                throw WorkbookError("Текст длиннее 32767 знаков" + where());
            // Empty text acts like Null: the value goes and the style stays.
            if (text.empty()) {
                if (sheet.cell(row, column)) sheet.clearValue(sheet.cellForWrite(row, column));
                return;
            }
            sheet.setText(sheet.cellForWrite(row, column), text);
            return;
        }
        case CellValue::Kind::Int32:
            // Plain numbers leave the cell's style alone, unlike currency and dates below.
            sheet.setNumber(sheet.cellForWrite(row, column), value.int32());
            return;
        case CellValue::Kind::Double:
            // The file format has no notation for NaN or infinity. Checking before cellForWrite()
            // means a refused number creates no cell.
            if (!std::isfinite(value.number())) throw WorkbookError("Число не конечно" + where());
            sheet.setNumber(sheet.cellForWrite(row, column), value.number());
            return;
        case CellValue::Kind::Currency: {
            Cell& c = sheet.cellForWrite(row, column);
            // cellForWrite() comes first because the new style derives from the one the sheet
            // shows at that place. A cell with a number format of its own keeps it.
            c.style = m_impl->styles.styleFor(c.style, detail::NumberKind::Currency);
            sheet.setNumber(c, value.currency().toDouble());
            return;
        }
        case CellValue::Kind::Date: {
            double serial;
            try {
                // Converted before the cell is fetched, so a date out of range leaves the sheet as
                // it was.
                serial = toSerial(value.dateValue(), m_impl->date1904);
            } catch (const std::out_of_range&) {
                throw WorkbookError("Дата вне диапазона дат книги" + where());
            }
            Cell& c = sheet.cellForWrite(row, column);
            c.style = m_impl->styles.styleFor(c.style, detail::NumberKind::Date);
            sheet.setNumber(c, serial);
            return;
        }
    }
}

void Workbook::insertRows(std::int32_t row, std::int32_t count) {
    checkAddress(row, 1);
    if (count < 1) throw WorkbookError("Число вставляемых строк должно быть положительным");
    Sheet& target = m_impl->active();
    // Goes first because it throws when rows would be pushed off the sheet or the sheet holds
    // tables; no formula or name has moved by then.
    target.insertRows(row, count);
    // Formulas on other sheets may point into the target, so they are adjusted too; the flag marks
    // the target's own formulas.
    for (Impl::SheetEntry& e : m_impl->sheets)
        if (e.sheet) e.sheet->insertRowsInFormulas(target.name(), e.sheet.get() == &target, row, count);
    for (Impl::DefinedName& n : m_impl->names) {
        // A name belongs to no sheet's cells, hence false. Names the insertion does not affect
        // keep their node and set no flag.
        if (n.formula.insertRows(target.name(), false, row, count)) {
            n.node.text().set(n.formula.text().c_str());
            m_impl->namesChanged = true;
        }
    }
}

void Workbook::insertRowsAtSelection() {
    std::vector<CellRange> areas = selection();
    if (areas.size() != 1) throw WorkbookError("Вставка строк невозможна: выделено несколько областей");
    // Inserts as many rows as the selection spans, above its first row: with rows 5 to 7 selected,
    // three rows go in at row 5.
    insertRows(areas[0].first.row, areas[0].last.row - areas[0].first.row + 1);
}

void Workbook::save(const std::filesystem::path& path, SaveMode mode) const {
    const Impl& d = *m_impl;
    bool dataChanged = false, anyFormulas = false;
    // Owns the new texts by part name. The output entries hold views into it, so it must live
    // until writePackage() returns.
    std::map<std::string, std::string> replaced;
    struct Splice {
        const detail::DeflatePiece* rows = nullptr;
        std::size_t at = 0;
    };
    std::map<std::string, Splice> streamed;  // rows a sheet streamed while it was filled
    for (const Impl::SheetEntry& e : d.sheets) {
        if (!e.sheet) continue;
        // Counted over unmodified sheets as well, since their formulas may depend on data that
        // changed elsewhere.
        anyFormulas = anyFormulas || e.sheet->hasFormulas();
        if (e.sheet->modified()) {
            Splice splice;
            replaced[e.part] = e.sheet->xml(&splice.rows, &splice.at);
            // A null piece means that no rows were streamed and the text is complete. Otherwise
            // the text lacks them, and the piece and its place must travel with it to the output.
            if (splice.rows) streamed[e.part] = splice;
            dataChanged = true;
        }
    }
    // Stored formula results may be out of date after a change, so the program is told to
    // recalculate on opening; without formulas there is nothing to recalculate.
    bool fullCalc = dataChanged && anyFormulas;
    // The part, its relationship and its content type go together; keeping one of the latter two
    // would refer to a part that is gone.
    bool dropCalcChain = dataChanged && !d.calcChainPart.empty() && d.find(d.calcChainPart);
    replaced[d.workbookPart] = d.workbookXml(fullCalc);
    replaced[kContentTypes] = d.contentTypesXml(dropCalcChain);
    if (d.styles.modified()) replaced[d.stylesPart] = d.styles.xml();
    if (dropCalcChain) {
        // The calculation chain lists formula cells by address: stale once
        // rows moved, so it goes, and the program rebuilds it.
        std::string rels = relsPathOf(d.workbookPart);
        replaced[rels] = d.withoutRelationship(rels, d.calcChainPart);
    }
    std::vector<OutputEntry> out;
    // Walking the original entries keeps their order, and parts without a replacement go out with
    // the data that was read.
    for (const PackageEntry& e : d.entries) {
        if (dropCalcChain && e.name == d.calcChainPart) continue;
        auto it = replaced.find(e.name);
        OutputEntry entry{e.name, it == replaced.end() ? std::string_view(e.data) : std::string_view(it->second)};
        if (auto rows = streamed.find(e.name); rows != streamed.end()) {
            entry.splice = rows->second.rows;
            entry.spliceAt = rows->second.at;
        }
        out.push_back(entry);
    }
    writePackage(path, out, mode == SaveMode::Replace);
}

}  // namespace workbook
