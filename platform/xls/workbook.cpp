#include "platform/xls/workbook.h"

#include <freexl.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "platform/text/utf8.h"
#include "platform/xls/biff_scan.h"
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
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) throw XlsError(path, "Файл книги не найден: " + quoted(path));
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
    if (bytes.size() < 4 || bytes[0] != '\x09') return false;
    const char version = bytes[1];
    return version == '\x00' || version == '\x02' || version == '\x04' || version == '\x08';
}

// Our own pass over the workbook stream: formula results, flags, errors and
// encryption. Files of Excel 2.x-4.x are not compound documents and give nothing.
detail::WorkbookScan scanFile(const std::filesystem::path& path, std::string_view bytes) {
    if (!detail::isCompoundFile(bytes)) return {};
    try {
        const std::optional<std::string> stream = detail::readRootStream(bytes, {"Workbook", "Book"});
        if (!stream) throw XlsError(path, notAWorkbook(path, bytes));
        return detail::scanWorkbookStream(*stream);
    } catch (const detail::CompoundFileError& e) {
        throw XlsError(path, damaged(path, e.what()));
    } catch (const detail::BiffError& e) {
        throw XlsError(path, damaged(path, e.what()));
    }
}

void throwOpenFailure(const std::filesystem::path& path, std::string_view bytes, int code) {
    switch (code) {
        case FREEXL_FILE_NOT_FOUND: throw XlsError(path, "Не удаётся прочитать файл " + quoted(path));
        case FREEXL_INSUFFICIENT_MEMORY: throw std::bad_alloc();
        case FREEXL_INVALID_CFBF_HEADER:
        case FREEXL_CFBF_INVALID_SIGNATURE:
        case FREEXL_BIFF_INVALID_BOF:
        case FREEXL_BIFF_WORKBOOK_NOT_FOUND: throw XlsError(path, notAWorkbook(path, bytes));
        default: throw XlsError(path, damaged(path, "код FreeXL " + std::to_string(code)));
    }
}

// Case folding for sheet names: Latin and Cyrillic letters, which is what
// the office's sheet names are made of.
std::u32string foldCase(std::string_view text) {
    std::u32string folded;
    for (std::size_t pos = 0; pos < text.size();) {
        std::optional<char32_t> c = text::decodeUtf8(text, pos);
        if (!c) {
            folded.push_back(static_cast<unsigned char>(text[pos++]));
            continue;
        }
        if ((*c >= U'A' && *c <= U'Z') || (*c >= U'\u0410' && *c <= U'\u042F')) *c += 0x20;
        else if (*c >= U'\u0400' && *c <= U'\u040F') *c += 0x50;
        folded.push_back(*c);
    }
    return folded;
}

std::string columnLetters(int column) {
    std::string letters;
    for (; column > 0; column = (column - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (column - 1) % 26));
    return letters;
}

std::optional<db::DateTime> parseFreexlDateTime(const char* text, CellValue::Kind kind) {
    db::DateTime value;
    int matched = 0;
    switch (kind) {
        case CellValue::Kind::Date:
            matched = std::sscanf(text, "%d-%d-%d", &value.year, &value.month, &value.day);
            return matched == 3 ? std::optional(value) : std::nullopt;
        case CellValue::Kind::DateTime:
            matched = std::sscanf(text, "%d-%d-%d %d:%d:%d", &value.year, &value.month, &value.day,
                                  &value.hour, &value.minute, &value.second);
            return matched == 6 ? std::optional(value) : std::nullopt;
        default:
            matched = std::sscanf(text, "%d:%d:%d", &value.hour, &value.minute, &value.second);
            return matched == 3 ? std::optional(value) : std::nullopt;
    }
}

}  // namespace

struct Workbook::Impl {
    std::filesystem::path path;
    const void* handle = nullptr;
    std::vector<std::string> sheetNames;
    detail::WorkbookScan scan;
    int active = 0;
    UsedRange range;

    ~Impl() {
        if (handle) freexl_close(handle);
    }

    std::string cellName(int row, int column) const {
        return "ячейка " + columnLetters(column) + std::to_string(row) + " листа \"" +
               sheetNames[static_cast<std::size_t>(active - 1)] + "\" книги " + quoted(path);
    }

    CellValue fromFreexl(const FreeXL_CellValue& value, int row, int column) const {
        switch (value.type) {
            case FREEXL_CELL_NULL: return {};
            case FREEXL_CELL_INT: return CellValue::integer(value.value.int_value);
            case FREEXL_CELL_DOUBLE: return CellValue::number(value.value.double_value);
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT: return CellValue::text(value.value.text_value ? value.value.text_value : "");
            case FREEXL_CELL_DATE: return dateCell(value.value.text_value, CellValue::Kind::Date, row, column);
            case FREEXL_CELL_DATETIME:
                return dateCell(value.value.text_value, CellValue::Kind::DateTime, row, column);
            case FREEXL_CELL_TIME: return dateCell(value.value.text_value, CellValue::Kind::Time, row, column);
            default: throw XlsError(path, "Не удаётся прочитать " + cellName(row, column) + ": неизвестный тип");
        }
    }

    CellValue dateCell(const char* text, CellValue::Kind kind, int row, int column) const {
        const std::optional<db::DateTime> value = parseFreexlDateTime(text ? text : "", kind);
        if (!value) throw XlsError(path, "Не удаётся прочитать " + cellName(row, column) + ": неверная дата");
        if (kind == CellValue::Kind::Date) return CellValue::date(*value);
        if (kind == CellValue::Kind::DateTime) return CellValue::dateTime(*value);
        return CellValue::time(*value);
    }
};

Workbook::Workbook(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
Workbook::Workbook(Workbook&&) noexcept = default;
Workbook& Workbook::operator=(Workbook&&) noexcept = default;
Workbook::~Workbook() = default;

Workbook Workbook::open(const std::filesystem::path& path) {
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    const std::string bytes = readWholeFile(path);
    if (!looksLikeWorkbook(bytes)) throw XlsError(path, notAWorkbook(path, bytes));
    impl->scan = scanFile(path, bytes);
    if (impl->scan.encrypted) throw XlsError(path, passwordProtected(path));

    const int code = freexl_open(path.c_str(), &impl->handle);
    if (code != FREEXL_OK) throwOpenFailure(path, bytes, code);
    // FreeXL opens an encrypted workbook "successfully" with no handle.
    if (!impl->handle) throw XlsError(path, passwordProtected(path));
    unsigned int info = 0;
    if (freexl_get_info(impl->handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        throw XlsError(path, passwordProtected(path));
    if (freexl_get_info(impl->handle, FREEXL_BIFF_SHEET_COUNT, &info) != FREEXL_OK || info == 0)
        throw XlsError(path, damaged(path, "нет листов"));
    for (unsigned int index = 0; index < info; ++index) {
        const char* name = nullptr;
        const int nameCode = freexl_get_worksheet_name(impl->handle, static_cast<unsigned short>(index), &name);
        if (nameCode != FREEXL_OK) throw XlsError(path, damaged(path, "код FreeXL " + std::to_string(nameCode)));
        impl->sheetNames.emplace_back(name ? name : "");
    }
    Workbook book(std::move(impl));
    book.selectSheet(1);
    return book;
}

const std::filesystem::path& Workbook::path() const { return m_impl->path; }

int Workbook::sheetCount() const { return static_cast<int>(m_impl->sheetNames.size()); }

std::vector<std::string> Workbook::sheetNames() const { return m_impl->sheetNames; }

int Workbook::activeSheet() const { return m_impl->active; }

void Workbook::selectSheet(int index) {
    if (index < 1 || index > sheetCount())
        throw XlsError(m_impl->path, "В книге " + quoted(m_impl->path) + " нет листа номер " +
                                         std::to_string(index) + " (листов: " + std::to_string(sheetCount()) + ")");
    const auto freexlIndex = static_cast<unsigned short>(index - 1);
    unsigned int rows = 0;
    unsigned short columns = 0;
    int code = freexl_select_active_worksheet(m_impl->handle, freexlIndex);
    if (code == FREEXL_OK) code = freexl_worksheet_dimensions(m_impl->handle, &rows, &columns);
    if (code != FREEXL_OK)
        throw XlsError(m_impl->path, damaged(m_impl->path, "лист " + std::to_string(index) + ", код FreeXL " +
                                                               std::to_string(code)));
    m_impl->active = index;
    m_impl->range = {static_cast<int>(rows), static_cast<int>(columns)};
}

void Workbook::selectSheet(std::string_view name) {
    const std::u32string wanted = foldCase(name);
    for (std::size_t i = 0; i < m_impl->sheetNames.size(); ++i)
        if (foldCase(m_impl->sheetNames[i]) == wanted) return selectSheet(static_cast<int>(i) + 1);
    throw XlsError(m_impl->path, "В книге " + quoted(m_impl->path) + " нет листа \"" + std::string(name) + "\"");
}

UsedRange Workbook::usedRange() const { return m_impl->range; }

CellValue Workbook::cell(int row, int column) const {
    if (row < 1 || column < 1)
        throw XlsError(m_impl->path, "Недопустимый адрес ячейки (строка " + std::to_string(row) + ", столбец " +
                                         std::to_string(column) + ") в книге " + quoted(m_impl->path));
    if (row > m_impl->range.rows || column > m_impl->range.columns) return {};
    const auto sheet = static_cast<std::size_t>(m_impl->active - 1);
    if (sheet < m_impl->scan.sheetCells.size()) {
        const auto& cells = m_impl->scan.sheetCells[sheet];
        const auto found = cells.find({static_cast<std::uint32_t>(row - 1), static_cast<std::uint32_t>(column - 1)});
        if (found != cells.end()) return found->second;
    }
    FreeXL_CellValue value{};
    const int code = freexl_get_cell_value(m_impl->handle, static_cast<unsigned int>(row - 1),
                                           static_cast<unsigned short>(column - 1), &value);
    if (code == FREEXL_ILLEGAL_CELL_ROW_COL) return {};
    if (code != FREEXL_OK)
        throw XlsError(m_impl->path, "Не удаётся прочитать " + m_impl->cellName(row, column) + " (код FreeXL " +
                                         std::to_string(code) + ")");
    return m_impl->fromFreexl(value, row, column);
}

std::string Workbook::cellText(int row, int column) const {
    const CellValue value = cell(row, column);
    // The old conversion of an error value to text failed; so does this.
    if (value.kind() == CellValue::Kind::Error)
        throw XlsError(m_impl->path, "Нет текста: " + m_impl->cellName(row, column) + " содержит ошибку " +
                                         value.textValue());
    return value.toText();
}

}  // namespace xls
