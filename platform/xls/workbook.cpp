/*
 * Opens an .xls workbook and answers questions about its sheets and cells, with errors reported as
 * XlsError and a Russian message that names the file. Opening checks the first bytes, unpacks the
 * stream if the file is a compound document, and parses all the sheets at once, so later calls
 * work from memory. The sheet queries and cell reads share one piece of state, the active sheet,
 * which opening sets to the first one. Rows, columns and sheet numbers count from 1 here and are
 * turned into 0-based positions just before a lookup.
 */
#include "platform/xls/workbook.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "platform/text/utf8.h"
#include "platform/xls/biff_reader.h"
#include "platform/xls/compound_file.h"

namespace xls {

namespace {

std::string quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

std::string notAWorkbook(const std::filesystem::path& path, std::string_view bytes) {
    std::string message = "Файл " + quoted(path) + " не является книгой Excel 97-2003 (.xls)";
    // An .xlsx is a zip package: say what to do with it.
    if (bytes.substr(0, 4) == std::string_view("PK\x03\x04", 4))
        message += "; если это книга .xlsx, сохраните её в Excel как книгу Excel 97-2003";
    return message;
}

std::string passwordProtected(const std::filesystem::path& path) {
    return "Книга " + quoted(path) + " защищена паролем; сохраните её без пароля и откройте снова";
}

std::string damaged(const std::filesystem::path& path, const std::string& detail) {
    return "Книга " + quoted(path) + " повреждена и не может быть прочитана (" + detail + ")";
}

std::string readWholeFile(const std::filesystem::path& path) {
    std::error_code error;
    // The error_code form reports a failed query through the status instead of throwing a
    // filesystem_error past the messages below.
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) throw XlsError(path, "Файл книги не найден: " + quoted(path));
    // A directory, for example, ends here. No bytes have been read yet, so the message comes
    // without the .xlsx hint.
    if (!std::filesystem::is_regular_file(status)) throw XlsError(path, notAWorkbook(path, {}));
    std::ifstream in(path, std::ios::binary);
    if (!in) throw XlsError(path, "Не удаётся прочитать файл " + quoted(path));
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw XlsError(path, "Не удаётся прочитать файл " + quoted(path));
    return bytes;
}

// A workbook of Excel 2.x-4.x is a bare BIFF stream, starting with its BOF
// record; every later one is a compound document.
bool looksLikeWorkbook(std::string_view bytes) {
    if (detail::isCompoundFile(bytes)) return true;
    // A bare stream must hold at least one record header of four bytes. The BOF record's type has
    // 0x09 as its low byte, which comes first, and the BIFF version in its high byte.
    if (bytes.size() < 4 || bytes[0] != '\x09') return false;
    const char version = bytes[1];
    return version == '\x00' || version == '\x02' || version == '\x04' || version == '\x08';
}

// The cells of the workbook in `bytes`: the stream of a compound document,
// or a bare BIFF stream.
detail::WorkbookData readWorkbook(const std::filesystem::path& path, std::string_view bytes) {
    try {
        if (!detail::isCompoundFile(bytes)) return detail::readBiffStream(bytes);
        // "Workbook" is asked for first, so it is preferred when a file holds both streams.
        const std::optional<std::string> stream = detail::readRootStream(bytes, {"Workbook", "Book"});
        if (!stream) throw XlsError(path, notAWorkbook(path, bytes));
        return detail::readBiffStream(*stream);
    } catch (const detail::CompoundFileError& e) {
        // Turns the container's and the parser's exceptions into the same user message, with their
        // short phrase in brackets.
        throw XlsError(path, damaged(path, e.what()));
    } catch (const detail::BiffError& e) {
        throw XlsError(path, damaged(path, e.what()));
    }
}

// Case folding for sheet names: Latin and Cyrillic letters, which is what
// the office's sheet names are made of.
std::u32string foldCase(std::string_view text) {
    std::u32string folded;
    for (std::size_t pos = 0; pos < text.size();) {
        std::optional<char32_t> c = text::decodeUtf8(text, pos);
        if (!c) {
            // A byte that does not decode is kept as a unit of its own, and stepping over it keeps
            // the loop moving.
            folded.push_back(static_cast<unsigned char>(text[pos++]));
            continue;
        }
        // Capitals U+0410 to U+042F lie 0x20 below their small letters, but U+0400 to U+040F lie
        // 0x50 below: U+0401 becomes U+0451.
        if ((*c >= U'A' && *c <= U'Z') || (*c >= U'\u0410' && *c <= U'\u042F')) *c += 0x20;
        else if (*c >= U'\u0400' && *c <= U'\u040F') *c += 0x50;
        folded.push_back(*c);
    }
    return folded;
}

// Letters run from 1 to 26 with no zero digit, hence the column - 1 in both places. For 28, 27 %
// 26 = 1 gives B and 27 / 26 = 1 leaves 1, which gives A in front: "AB". Column 26 gives "Z" and
// stops.
std::string columnLetters(int column) {
    std::string letters;
    for (; column > 0; column = (column - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (column - 1) % 26));
    return letters;
}

}  // namespace

struct Workbook::Impl {
    std::filesystem::path path;
    detail::WorkbookData book;
    // 1-based number of the active sheet; 0 only until opening selects the first sheet. sheet()
    // relies on it being within 1 and the sheet count.
    int active = 0;

    const detail::SheetData& sheet() const { return book.sheets[static_cast<std::size_t>(active - 1)]; }

    // Starts in lower case because it is put in the middle of a message.
    std::string cellName(int row, int column) const {
        return "ячейка " + columnLetters(column) + std::to_string(row) + " листа \"" + sheet().name + "\" книги " +
               quoted(path);
    }
};

// The constructor, moves and destructor are defined here, where Impl is complete, because
// unique_ptr needs the full type to delete it. A moved-from Workbook holds no Impl and must not be
// queried.
Workbook::Workbook(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
Workbook::Workbook(Workbook&&) noexcept = default;
Workbook& Workbook::operator=(Workbook&&) noexcept = default;
Workbook::~Workbook() = default;

// The temporary string lives until the other overload returns, by which time the parsed book holds
// its own data.
Workbook Workbook::open(const std::filesystem::path& path) { return open(path, readWholeFile(path)); }

// The path serves only for messages and path(); the file itself is not touched.
Workbook Workbook::open(const std::filesystem::path& path, std::string_view bytes) {
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    if (!looksLikeWorkbook(bytes)) throw XlsError(path, notAWorkbook(path, bytes));
    impl->book = readWorkbook(path, bytes);
    // Must come before the check for sheets: an encrypted book is read no further, so it would
    // otherwise be reported as damaged for having none.
    if (impl->book.encrypted) throw XlsError(path, passwordProtected(path));
    if (impl->book.sheets.empty()) throw XlsError(path, damaged(path, "нет листов"));
    Workbook book(std::move(impl));
    book.selectSheet(1);
    return book;
}

const std::filesystem::path& Workbook::path() const { return m_impl->path; }

int Workbook::sheetCount() const { return static_cast<int>(m_impl->book.sheets.size()); }

std::vector<std::string> Workbook::sheetNames() const {
    std::vector<std::string> names;
    for (const detail::SheetData& sheet : m_impl->book.sheets) names.push_back(sheet.name);
    return names;
}

int Workbook::activeSheet() const { return m_impl->active; }

// A number out of range throws before the assignment, so the earlier selection stays in force.
void Workbook::selectSheet(int index) {
    if (index < 1 || index > sheetCount())
        throw XlsError(m_impl->path, "В книге " + quoted(m_impl->path) + " нет листа номер " +
                                         std::to_string(index) + " (листов: " + std::to_string(sheetCount()) + ")");
    m_impl->active = index;
}

// Compares both names after case folding and takes the first match in book order. The index is
// raised by one because the numbered overload counts from 1.
void Workbook::selectSheet(std::string_view name) {
    const std::u32string wanted = foldCase(name);
    for (std::size_t i = 0; i < m_impl->book.sheets.size(); ++i)
        if (foldCase(m_impl->book.sheets[i].name) == wanted) return selectSheet(static_cast<int>(i) + 1);
    throw XlsError(m_impl->path, "В книге " + quoted(m_impl->path) + " нет листа \"" + std::string(name) + "\"");
}

UsedRange Workbook::usedRange() const {
    const detail::SheetData& sheet = m_impl->sheet();
    return {static_cast<int>(sheet.rows), static_cast<int>(sheet.columns)};
}

CellValue Workbook::cell(int row, int column) const {
    if (row < 1 || column < 1)
        throw XlsError(m_impl->path, "Недопустимый адрес ячейки (строка " + std::to_string(row) + ", столбец " +
                                         std::to_string(column) + ") в книге " + quoted(m_impl->path));
    const detail::SheetData& sheet = m_impl->sheet();
    // The casts are harmless only after the check for values below 1. Past the used range the
    // result is an empty cell, even if the file holds a value or an unreadable cell there.
    if (static_cast<std::uint32_t>(row) > sheet.rows || static_cast<std::uint32_t>(column) > sheet.columns) return {};
    const detail::CellPosition position{static_cast<std::uint32_t>(row - 1), static_cast<std::uint32_t>(column - 1)};
    // Looked up before the values, so that a cell the parser could not convert raises its stored
    // reason instead of passing for an empty one. Row 1, column 1 is looked up as (0, 0).
    if (const auto bad = sheet.unreadable.find(position); bad != sheet.unreadable.end())
        throw XlsError(m_impl->path, "Не удаётся прочитать " + m_impl->cellName(row, column) + ": " + bad->second);
    const auto found = sheet.cells.find(position);
    return found == sheet.cells.end() ? CellValue() : found->second;
}

// Differs from cell() on error values: cell() returns them as values, while here they throw, with
// the code such as #N/A in the message.
std::string Workbook::cellText(int row, int column) const {
    const CellValue value = cell(row, column);
    // The old conversion of an error value to text failed; so does this.
    if (value.kind() == CellValue::Kind::Error)
        throw XlsError(m_impl->path, "Нет текста: " + m_impl->cellName(row, column) + " содержит ошибку " +
                                         value.textValue());
    return value.toText();
}

}  // namespace xls
