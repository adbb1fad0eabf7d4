/*
 * Turns a line-based text description into an .xlsx or .xltx workbook. buildTemplate reads the
 * source, tokenize splits a line, and Builder carries it out at once through libxlsxwriter, so a
 * style must be defined before the line that uses it and a sheet opened before its contents. Page
 * settings gather in m_page until the next sheet or the end, when finishSheet applies the
 * defaults. The book is written to a temporary file, patched through libzip if it is to be a
 * template, and then renamed to the target. Errors in the source carry its file and line.
 */
#include "template_builder.h"

#include <xlsxwriter.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/workbook/cell_ref.h"

namespace templates {
namespace {

using workbook::CellRange;

struct Token {
    std::string text;
    // Set from the first character alone. It tells a text from a style name where both are
    // allowed, as in merge.
    bool quoted = false;  // the whole token was a "..." string
};

// Splits a line into tokens: blanks separate, "..." groups (a doubled quote
// stands for one), '#' outside quotes starts a comment.
std::vector<Token> tokenize(const std::string& line, const std::string& where) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        // The source is read in binary, so a line ending in CR LF still has its CR here; counting
        // it as a blank keeps it out of the last token.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // Tested only where a token starts, so A1#x stays one token.
        if (c == '#') break;
        Token t;
        t.quoted = c == '"';
        // Quotes may open in the middle of a token: font="Times New Roman" becomes the single
        // unquoted token font=Times New Roman, which is how a style property gets a value with
        // blanks.
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            if (line[i] != '"') {
                t.text.push_back(line[i++]);
                continue;
            }
            ++i;  // opening quote
            for (;;) {
                // The line is all there is to search, so a quoted text cannot run on to the next
                // line.
                if (i >= line.size()) throw SourceError(where + ": не закрыта кавычка");
                if (line[i] == '"') {
                    // Looks one character ahead to tell a doubled quote from the closing one: "a
                    // ""b""" gives a "b".
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        t.text.push_back('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                t.text.push_back(line[i++]);
            }
        }
        tokens.push_back(std::move(t));
    }
    return tokens;
}

// Owns the libxlsxwriter book from construction until finish() or the destructor closes it. Lines
// go in source order, then finish() is called once; after that the object can only be destroyed,
// as its sheet and format pointers went with the book.
class Builder {
public:
    Builder(const std::string& sourceName, const std::string& output);
    ~Builder();
    void line(const std::vector<Token>& tokens);
    void finish();
    std::string where;  // "file:line" of the line being read

private:
    [[noreturn]] void fail(const std::string& message) const { throw SourceError(where + ": " + message); }
    // Turns a library error code into a SourceError that names the current source line.
    void check(lxw_error error) const {
        if (error != LXW_NO_ERROR) fail(lxw_strerror(error));
    }
    lxw_worksheet* sheet() const {
        // Stops a sheet keyword that comes before any sheet line, when there is nothing to write
        // to.
        if (!m_sheet) fail("строка листа до первой строки sheet");
        return m_sheet;
    }
    void style(const std::vector<Token>& t);
    lxw_format* formatOf(const std::vector<Token>& t, std::size_t index) const;
    CellRange range(const std::string& text) const;
    workbook::CellAddress cell(const std::string& text) const;
    double number(const std::string& text) const;
    void sheetLine(const std::string& keyword, const std::vector<Token>& t);
    void need(const std::vector<Token>& t, std::size_t min, std::size_t max) const;

    void finishSheet();
    // Widens the sheet's used columns for finishSheet; setting a column's width alone does not
    // count as use.
    void used(const CellRange& r) { m_page.lastColumn = std::max(m_page.lastColumn, r.last.column); }

    // What a sheet's source said about its printed page, and how wide it is.
    struct Page {
        bool orientation = false;  // `landscape` or `portrait` given
        bool fit = false;          // `fit` given
        double leftMargin = 0.7, rightMargin = 0.7;  // libxlsxwriter's defaults
        std::map<std::int32_t, double> widths;      // by column, in characters
        std::int32_t lastColumn = 0;                 // the rightmost cell written
        std::optional<CellRange> printArea;
    };

    // Non-null means still to be closed; finish() clears it so that the destructor does not close
    // the book twice.
    lxw_workbook* m_book = nullptr;
    // Owned by the book; null until the first sheet line.
    lxw_worksheet* m_sheet = nullptr;
    Page m_page;
    // Formats belong to the book, not to a sheet, so a style serves all the sheets after its
    // definition.
    std::map<std::string, lxw_format*> m_styles;
    // Kept outside Page because the limit of one active sheet holds for the whole book.
    bool m_activeSet = false;
};

Builder::Builder(const std::string& sourceName, const std::string& output) : where(sourceName) {
    lxw_workbook_options options{};
    m_book = workbook_new_opt(output.c_str(), &options);
    // A throw here skips the destructor, which is fine as there is no book to close.
    if (!m_book) throw std::runtime_error("не удалось создать " + output);
    // A fixed creation time: the same source always gives the same file.
    lxw_doc_properties properties{};
    properties.created = 946684800;  // 2000-01-01
    workbook_set_properties(m_book, &properties);
}

Builder::~Builder() {
    // Closing is also what frees the book. It may write an unwanted file, but the destructor runs
    // before the handler in buildTemplate, which then removes that file.
    if (m_book) workbook_close(m_book);  // only after a failure: nothing to report
}

// A sheet printed as it comes spreads over pages side by side: unless its
// source says otherwise, it is fitted to one page wide (as many long as it
// needs), and turned landscape when it is wider than an upright A4 page.
void Builder::finishSheet() {
    // The first sheet line and a source without sheets both come here with no sheet to finish.
    if (!m_sheet) return;
    if (!m_page.fit) worksheet_fit_to_pages(m_sheet, 1, 0);
    if (!m_page.orientation) {
        // Columns count from 1, so a sheet with no cells has last = 0, measures zero pixels and is
        // not turned. A print area replaces the used columns, since only it is printed.
        std::int32_t first = 1, last = m_page.lastColumn;
        if (m_page.printArea) {
            first = m_page.printArea->first.column;
            last = m_page.printArea->last.column;
        }
        // Column widths in pixels as a spreadsheet shows them at 96 dpi
        // (7 pixels a character of the default font, 5 of padding).
        double pixels = 0;
        // A column without a width line counts as 8.43 characters, 64.01 pixels. With the default
        // margins the limit is (8.27 - 1.4) * 96 = 659.52, so ten such columns (640.1) stay
        // upright and eleven (704.11) turn the page.
        for (std::int32_t column = first; column <= last; ++column) {
            const auto width = m_page.widths.find(column);
            pixels += (width == m_page.widths.end() ? 8.43 : width->second) * 7 + 5;
        }
        constexpr double kA4WidthInches = 8.27;
        if (pixels > (kA4WidthInches - m_page.leftMargin - m_page.rightMargin) * 96)
            worksheet_set_landscape(m_sheet);
    }
    // The next sheet must start from the defaults, or it would inherit this one's widths, margins
    // and print area.
    m_page = Page{};
}

void Builder::finish() {
    // Has to come before the close, while the last sheet can still be changed.
    finishSheet();
    lxw_error error = workbook_close(m_book);
    // workbook_close frees the book even when it reports an error, so the pointer is dropped
    // before the throw below.
    m_book = nullptr;
    if (error != LXW_NO_ERROR) throw std::runtime_error(std::string("запись книги: ") + lxw_strerror(error));
}

// The counts include the keyword: need(t, 3, 4) means two arguments and an optional style. t must
// not be empty, which line() sees to.
void Builder::need(const std::vector<Token>& t, std::size_t min, std::size_t max) const {
    if (t.size() < min || t.size() > max) fail("неверное число аргументов у " + t[0].text);
}

workbook::CellAddress Builder::cell(const std::string& text) const {
    // The address that comes back counts rows and columns from 1; sheetLine converts it for the
    // library.
    auto a = workbook::parseCell(text);
    if (!a) fail("неверный адрес ячейки \"" + text + "\"");
    return *a;
}

CellRange Builder::range(const std::string& text) const {
    auto r = workbook::parseRange(text);
    if (!r) fail("неверный диапазон \"" + text + "\"");
    return *r;
}

double Builder::number(const std::string& text) const {
    std::size_t used = 0;
    double v = 0;
    try {
        v = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // stod stops at the first character it cannot use, so "12pt" gives 12 with used = 2 and is
    // refused. An exception leaves used at 0, which would match an empty text, hence the separate
    // test.
    if (used != text.size() || text.empty()) fail("неверное число \"" + text + "\"");
    return v;
}

lxw_format* Builder::formatOf(const std::vector<Token>& t, std::size_t index) const {
    // A style is an optional last argument; null tells the library to write without a format.
    if (index >= t.size()) return nullptr;
    if (t[index].quoted) fail("ожидалось имя стиля, а не текст");
    auto it = m_styles.find(t[index].text);
    if (it == m_styles.end()) fail("неизвестный стиль \"" + t[index].text + "\"");
    return it->second;
}

// Takes the Builder only for the source position in the error message.
std::uint8_t borderKind(const std::string& v, const Builder& b) {
    static const std::map<std::string, std::uint8_t> kinds = {
        {"none", LXW_BORDER_NONE},     {"thin", LXW_BORDER_THIN},     {"medium", LXW_BORDER_MEDIUM},
        {"thick", LXW_BORDER_THICK},   {"dashed", LXW_BORDER_DASHED}, {"dotted", LXW_BORDER_DOTTED},
        {"double", LXW_BORDER_DOUBLE}, {"hair", LXW_BORDER_HAIR}};
    auto it = kinds.find(v);
    if (it == kinds.end()) throw SourceError(b.where + ": неизвестная граница \"" + v + "\"");
    return it->second;
}

lxw_color_t color(const std::string& v, const Builder& b) {
    // Checking the digits first keeps out the signs and the 0x prefix stoul would accept, and
    // means it cannot throw: ff8000 becomes 0xFF8000.
    if (v.size() != 6 || v.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        throw SourceError(b.where + ": цвет пишется шестью шестнадцатеричными цифрами RRGGBB");
    return static_cast<lxw_color_t>(std::stoul(v, nullptr, 16));
}

void Builder::style(const std::vector<Token>& t) {
    if (t.size() < 2 || t[1].quoted) fail("style: нужно имя стиля");
    // A second definition is refused rather than replacing the first, which earlier cells may
    // already use.
    if (m_styles.count(t[1].text)) fail("стиль \"" + t[1].text + "\" уже определён");
    lxw_format* f = workbook_add_format(m_book);
    static const std::map<std::string, std::uint8_t> aligns = {
        {"left", LXW_ALIGN_LEFT},       {"center", LXW_ALIGN_CENTER},   {"right", LXW_ALIGN_RIGHT},
        {"fill", LXW_ALIGN_FILL},       {"justify", LXW_ALIGN_JUSTIFY},
        {"center-across", LXW_ALIGN_CENTER_ACROSS}};
    static const std::map<std::string, std::uint8_t> valigns = {
        {"top", LXW_ALIGN_VERTICAL_TOP}, {"center", LXW_ALIGN_VERTICAL_CENTER},
        {"bottom", LXW_ALIGN_VERTICAL_BOTTOM}};
    for (std::size_t i = 2; i < t.size(); ++i) {
        const std::string& p = t[i].text;
        // Split at the first '=', so a value may hold more of them. Without one, substr(0, npos)
        // makes the whole token the key, as for bold.
        std::size_t eq = p.find('=');
        std::string key = p.substr(0, eq);
        std::string value = eq == std::string::npos ? std::string() : p.substr(eq + 1);
        bool hasValue = eq != std::string::npos;
        auto needValue = [&] {
            if (!hasValue || value.empty()) fail("у свойства " + key + " нет значения");
        };
        // The switches take no value: bold=1 matches none of these branches and ends as an unknown
        // property.
        if (key == "bold" && !hasValue) format_set_bold(f);
        else if (key == "italic" && !hasValue) format_set_italic(f);
        else if (key == "underline" && !hasValue) format_set_underline(f, LXW_UNDERLINE_SINGLE);
        else if (key == "wrap" && !hasValue) format_set_text_wrap(f);
        else if (key == "shrink" && !hasValue) format_set_shrink(f);
        else if (key == "font") { needValue(); format_set_font_name(f, value.c_str()); }
        else if (key == "size") { needValue(); format_set_font_size(f, number(value)); }
        else if (key == "color") { needValue(); format_set_font_color(f, color(value, *this)); }
        else if (key == "fill") {
            needValue();
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, color(value, *this));
        }
        else if (key == "border") { needValue(); format_set_border(f, borderKind(value, *this)); }
        else if (key == "border-top") { needValue(); format_set_top(f, borderKind(value, *this)); }
        else if (key == "border-bottom") { needValue(); format_set_bottom(f, borderKind(value, *this)); }
        else if (key == "border-left") { needValue(); format_set_left(f, borderKind(value, *this)); }
        else if (key == "border-right") { needValue(); format_set_right(f, borderKind(value, *this)); }
        else if (key == "align") {
            needValue();
            auto it = aligns.find(value);
            if (it == aligns.end()) fail("неизвестное выравнивание \"" + value + "\"");
            format_set_align(f, it->second);
        } else if (key == "valign") {
            needValue();
            auto it = valigns.find(value);
            if (it == valigns.end()) fail("неизвестное вертикальное выравнивание \"" + value + "\"");
            // The same call as for align: the library tells horizontal from vertical constants, so
            // setting one leaves the other alone. "center" therefore needs a different constant in
            // each map.
            format_set_align(f, it->second);
        } else if (key == "indent") { needValue(); format_set_indent(f, static_cast<std::uint8_t>(number(value))); }
        else if (key == "rotation") { needValue(); format_set_rotation(f, static_cast<std::int16_t>(number(value))); }
        else if (key == "format") { needValue(); format_set_num_format(f, value.c_str()); }
        else fail("неизвестное свойство стиля \"" + p + "\"");
    }
    // Entered only once the properties have all been read, so the map holds no half-built style.
    m_styles[t[1].text] = f;
}

void Builder::line(const std::vector<Token>& t) {
    // Blank lines and lines with only a comment come out of tokenize with no tokens.
    if (t.empty()) return;
    const std::string& keyword = t[0].text;
    if (t[0].quoted) fail("строка начинается с текста, а не с ключевого слова");
    if (keyword == "style") {
        style(t);
    } else if (keyword == "name") {
        need(t, 3, 3);
        // The leading '=' is optional in the source and added when it is not there.
        std::string formula = t[2].text.starts_with("=") ? t[2].text : "=" + t[2].text;
        check(workbook_define_name(m_book, t[1].text.c_str(), formula.c_str()));
    } else if (keyword == "sheet") {
        need(t, 2, 2);
        // Applies the page defaults to the previous sheet while m_sheet still points to it.
        finishSheet();
        m_sheet = workbook_add_worksheet(m_book, t[1].text.c_str());
        if (!m_sheet) fail("лист \"" + t[1].text + "\" не создаётся (имя повторяется или недопустимо)");
    } else {
        sheetLine(keyword, t);
    }
}

void Builder::sheetLine(const std::string& keyword, const std::vector<Token>& t) {
    // Asked for before the keyword is looked at, so an unknown keyword ahead of the first sheet is
    // reported as a missing sheet.
    lxw_worksheet* ws = sheet();
    // Source addresses count from 1 and the library from 0: A1 becomes row 0, column 0.
    auto row0 = [](const workbook::CellAddress& a) { return static_cast<lxw_row_t>(a.row - 1); };
    auto col0 = [](const workbook::CellAddress& a) { return static_cast<lxw_col_t>(a.column - 1); };
    if (keyword == "active") {
        need(t, 1, 1);
        if (m_activeSet) fail("активным может быть только один лист");
        m_activeSet = true;
        worksheet_activate(ws);
    } else if (keyword == "select") {
        need(t, 2, 2);
        CellRange r = range(t[1].text);
        worksheet_set_selection(ws, row0(r.first), col0(r.first), row0(r.last), col0(r.last));
    } else if (keyword == "width") {
        need(t, 3, 4);
        std::string cols = t[1].text;
        // Columns are given a row 1 so that the range parser can read them: B becomes B1, and B:D
        // becomes B1:D1.
        CellRange r = range(cols.find(':') == std::string::npos ? cols + "1" : cols.substr(0, cols.find(':')) + "1:" + cols.substr(cols.find(':') + 1) + "1");
        const double width = number(t[2].text);
        check(worksheet_set_column(ws, col0(r.first), col0(r.last), width, formatOf(t, 3)));
        // The widths are kept for finishSheet's measuring; a later width line for the same column
        // replaces the earlier one, as it does in the sheet.
        for (std::int32_t column = r.first.column; column <= r.last.column; ++column)
            m_page.widths[column] = width;
    } else if (keyword == "height") {
        need(t, 3, 4);
        // The row number is made into an address in column A so that the cell parser checks it: 5
        // becomes A5.
        workbook::CellAddress a = cell("A" + t[1].text);
        check(worksheet_set_row(ws, row0(a), number(t[2].text), formatOf(t, 3)));
    } else if (keyword == "text") {
        need(t, 3, 4);
        workbook::CellAddress a = cell(t[1].text);
        used({a, a});
        check(worksheet_write_string(ws, row0(a), col0(a), t[2].text.c_str(), formatOf(t, 3)));
    } else if (keyword == "number") {
        need(t, 3, 4);
        workbook::CellAddress a = cell(t[1].text);
        used({a, a});
        check(worksheet_write_number(ws, row0(a), col0(a), number(t[2].text), formatOf(t, 3)));
    } else if (keyword == "date") {
        need(t, 3, 4);
        workbook::CellAddress a = cell(t[1].text);
        used({a, a});
        int y = 0, m = 0, d = 0;
        char tail = 0;
        // The trailing %c catches extra characters: 2024-01-15 converts three fields, 2024-01-15x
        // four and 2024-01 two, and only three is accepted.
        if (std::sscanf(t[2].text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3)
            fail("дата пишется ГГГГ-ММ-ДД");
        lxw_datetime dt{y, m, d, 0, 0, 0};
        check(worksheet_write_datetime(ws, row0(a), col0(a), &dt, formatOf(t, 3)));
    } else if (keyword == "formula") {
        need(t, 3, 4);
        workbook::CellAddress a = cell(t[1].text);
        used({a, a});
        std::string formula = t[2].text.starts_with("=") ? t[2].text : "=" + t[2].text;
        check(worksheet_write_formula(ws, row0(a), col0(a), formula.c_str(), formatOf(t, 3)));
    } else if (keyword == "blank") {
        // The style is required, since a blank cell has nothing else to store.
        need(t, 3, 3);
        CellRange r = range(t[1].text);
        used(r);
        lxw_format* f = formatOf(t, 2);
        for (std::int32_t row = r.first.row; row <= r.last.row; ++row)
            for (std::int32_t col = r.first.column; col <= r.last.column; ++col)
                check(worksheet_write_blank(ws, static_cast<lxw_row_t>(row - 1), static_cast<lxw_col_t>(col - 1), f));
    } else if (keyword == "merge") {
        need(t, 2, 4);
        CellRange r = range(t[1].text);
        used(r);
        lxw_format* f = nullptr;
        std::string text;
        // Text and style may come in either order, told apart by the quotes; an unquoted word is
        // looked up as a style. If either is given twice, the last one stands.
        for (std::size_t i = 2; i < t.size(); ++i) {
            if (t[i].quoted) text = t[i].text;
            else f = formatOf(t, i);
        }
        check(worksheet_merge_range(ws, row0(r.first), col0(r.first), row0(r.last), col0(r.last), text.c_str(), f));
    } else if (keyword == "print-area") {
        need(t, 2, 2);
        CellRange r = range(t[1].text);
        // Kept as well as passed on, because finishSheet then measures only these columns.
        m_page.printArea = r;
        check(worksheet_print_area(ws, row0(r.first), col0(r.first), row0(r.last), col0(r.last)));
    } else if (keyword == "repeat-rows") {
        need(t, 2, 2);
        std::string v = t[1].text;
        std::size_t colon = v.find(':');
        // 1:3 becomes A1 and A3. Without a colon substr takes the whole text and both ends are the
        // same row, so 2 repeats row 2 alone.
        workbook::CellAddress a = cell(std::string("A").append(v.substr(0, colon)));
        workbook::CellAddress b = cell(std::string("A").append(colon == std::string::npos ? v : v.substr(colon + 1)));
        check(worksheet_repeat_rows(ws, row0(a), row0(b)));
    } else if (keyword == "landscape") {
        need(t, 1, 1);
        // Marks the orientation as chosen, so finishSheet does not measure the sheet and turn it;
        // portrait needs the mark too, to keep a wide sheet upright.
        m_page.orientation = true;
        worksheet_set_landscape(ws);
    } else if (keyword == "portrait") {
        need(t, 1, 1);
        m_page.orientation = true;
        worksheet_set_portrait(ws);
    } else if (keyword == "paper") {
        need(t, 2, 2);
        worksheet_set_paper(ws, static_cast<std::uint8_t>(number(t[1].text)));
    } else if (keyword == "margins") {
        need(t, 5, 5);
        // The side margins are also stored because they narrow the width finishSheet compares
        // with.
        m_page.leftMargin = number(t[1].text);
        m_page.rightMargin = number(t[2].text);
        worksheet_set_margins(ws, number(t[1].text), number(t[2].text), number(t[3].text), number(t[4].text));
    } else if (keyword == "fit") {
        need(t, 3, 3);
        m_page.fit = true;
        worksheet_fit_to_pages(ws, static_cast<std::uint16_t>(number(t[1].text)), static_cast<std::uint16_t>(number(t[2].text)));
    } else if (keyword == "header") {
        need(t, 2, 2);
        check(worksheet_set_header(ws, t[1].text.c_str()));
    } else if (keyword == "footer") {
        need(t, 2, 2);
        check(worksheet_set_footer(ws, t[1].text.c_str()));
    } else if (keyword == "hide-gridlines") {
        need(t, 1, 1);
        worksheet_gridlines(ws, LXW_HIDE_ALL_GRIDLINES);
    } else {
        fail("неизвестное ключевое слово \"" + keyword + "\"");
    }
}

// libxlsxwriter writes workbooks only; a template differs in one content type.
void markAsTemplate(const std::string& path) {
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), 0, &code);
    if (!archive) throw std::runtime_error("не открыть " + path);
    const char* name = "[Content_Types].xml";
    zip_stat_t st;
    zip_stat_init(&st);
    // zip_stat must succeed first, as its size sets the length of the buffer read below.
    zip_file_t* file = zip_stat(archive, name, 0, &st) == 0 ? zip_fopen(archive, name, 0) : nullptr;
    if (!file) {
        zip_discard(archive);
        throw std::runtime_error("нет описания типов в " + path);
    }
    std::string text(static_cast<std::size_t>(st.size), '\0');
    zip_int64_t got = zip_fread(file, text.data(), st.size);
    zip_fclose(file);
    const std::string from = "spreadsheetml.sheet.main+xml";
    std::size_t at = text.find(from);
    // zip_fread returns -1 on an error and may read less than asked; both differ from the size and
    // are refused before anything is replaced.
    if (got != static_cast<zip_int64_t>(st.size) || at == std::string::npos) {
        zip_discard(archive);
        throw std::runtime_error("неожиданное описание типов в " + path);
    }
    text.replace(at, from.size(), "spreadsheetml.template.main+xml");
    // The final 0 leaves the buffer with the caller, and libzip reads it only in zip_close, so
    // text must live and stay unchanged until then.
    zip_source_t* source = zip_source_buffer(archive, text.data(), text.size(), 0);
    if (!source || zip_file_replace(archive, static_cast<zip_uint64_t>(zip_name_locate(archive, name, 0)), source, 0) != 0) {
        // On success zip_file_replace takes the source over; after a failure it is still the
        // caller's to free.
        if (source) zip_source_free(source);
        zip_discard(archive);
        throw std::runtime_error("не заменить описание типов в " + path);
    }
    if (zip_close(archive) != 0) {
        // A failed zip_close leaves the archive open, so it still has to be discarded.
        zip_discard(archive);
        throw std::runtime_error("не записать " + path);
    }
}
}  // namespace

void buildTemplate(const std::string& source, const std::string& output) {
    std::ifstream in(source, std::ios::binary);
    if (!in) throw std::runtime_error("не открыть исходный текст " + source);
    std::filesystem::path out(output);
    if (!out.parent_path().empty()) std::filesystem::create_directories(out.parent_path());
    // Written beside the target and renamed: a failed build leaves no file
    // that a later build would take for up to date.
    std::string temporary = output + ".part.xlsx";
    // Clears what an interrupted build may have left under this name.
    std::filesystem::remove(temporary);
    try {
        {
            // The inner block ends the builder's life before the file is reopened as a zip or
            // renamed.
            Builder builder(source, temporary);
            std::string text;
            int number = 0;
            while (std::getline(in, text)) {
                ++number;
                // Set before tokenize runs, so an unclosed quote is also reported with its own
                // line, counted from 1.
                builder.where = source + ":" + std::to_string(number);
                builder.line(tokenize(text, builder.where));
            }
            builder.finish();
        }
        // The patch is made on the temporary file too, so the target name never holds a workbook
        // still marked as a plain sheet.
        if (out.extension() == ".xltx") markAsTemplate(temporary);
        std::filesystem::rename(temporary, output);
    } catch (...) {
        std::error_code ignored;
        // The error_code form does not throw, so a failed removal cannot take the place of the
        // exception being passed on.
        std::filesystem::remove(temporary, ignored);
        throw;
    }
}

}  // namespace templates
