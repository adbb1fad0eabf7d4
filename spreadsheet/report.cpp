#include "spreadsheet/report.h"

#include <cctype>
#include <exception>
#include <optional>
#include <string>

#include "platform/log/error_log.h"
#include "platform/ui/services.h"
#include "spreadsheet/mv_excel.h"

namespace report {

std::filesystem::path templatePath(std::string_view templateName) {
    std::filesystem::path path = std::filesystem::current_path() / "templates" / std::filesystem::path(templateName);
    std::string type = path.extension().string();
    for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (type == ".xlt") path.replace_extension(".xltx");
    else if (type == ".xls") path.replace_extension(".xlsx");
    return path;
}

namespace {

// `letGo` (the save and show); a report that cannot be saved (a read-only
// folder, a full disk) is written to the error log, as a template that
// cannot be opened is, before the failure goes on.
void letGoLogged(const std::function<void()>& letGo) {
    try {
        letGo();
    } catch (const std::exception& e) {
        mvlog::errorLog().writeFailure("сбой сохранения отчета ", e.what());
        throw;
    }
}

// `body` fills, then `letGo` saves and shows, the hourglass set back after
// both. When `body` throws, the cells written so far are let go of all the
// same, as the user would see them.
void fillThenLetGo(ui::CursorService& cursor, const std::function<void()>& body,
                   const std::function<void()>& letGo) {
    try {
        body();
    } catch (...) {
        try {
            letGoLogged(letGo);
        } catch (const std::exception&) {
            // Logged; the body's failure is the one that goes on.
        }
        cursor.setBusy(false);
        throw;
    }
    try {
        letGoLogged(letGo);
    } catch (...) {
        cursor.setBusy(false);
        throw;
    }
    cursor.setBusy(false);
}

}  // namespace

bool runReport(std::string_view templateName, const std::function<void()>& body) {
    ui::CursorService& cursor = *ui::services().cursor;
    cursor.setBusy(true);
    // A failed open has shown its message and reset the cursor already.
    if (!Uopenoffice::OpenWorkBook(templatePath(templateName).string())) return false;
    fillThenLetGo(cursor, body, [] { mvExcel::ExcelSoftDisconnect(); });
    return true;
}

bool runReport(std::string_view templateName, const std::function<void(workbook::Workbook&)>& body) {
    ui::CursorService& cursor = *ui::services().cursor;
    cursor.setBusy(true);
    std::filesystem::path path = templatePath(templateName);
    std::optional<workbook::Workbook> book = Uopenoffice::OpenOwnWorkBook(path.string());
    if (!book) return false;
    fillThenLetGo(cursor, [&] { body(*book); }, [&] { mvExcel::SaveAndShow(*book, path.stem().string()); });
    return true;
}

void writeCells(workbook::Workbook& book, const std::vector<CellWrite>& cells) {
    for (const CellWrite& c : cells) book.setCell(c.row, c.column, c.value);
}

void writeCells(const std::vector<CellWrite>& cells) { writeCells(mvExcel::HeldWorkBook(), cells); }

void fillRegisterAsRead(workbook::Workbook& book, std::int32_t row, const std::function<bool()>& next,
                        const std::function<void(std::size_t index, std::int32_t row)>& writeRecord) {
    for (std::size_t i = 0; next(); ++i) {
        if (i >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() - row))
            throw std::out_of_range("В реестре больше строк, чем помещается на листе");
        auto at = static_cast<std::int32_t>(row + static_cast<std::int64_t>(i));
        book.insertRows(at, 1);
        book.setCell(at, 1, static_cast<std::int32_t>(i + 1));
        writeRecord(i, at);
    }
}

void fillRegisterAsRead(std::int32_t row, const std::function<bool()>& next,
                        const std::function<void(std::size_t index, std::int32_t row)>& writeRecord) {
    fillRegisterAsRead(mvExcel::HeldWorkBook(), row, next, writeRecord);
}

void fillRegister(workbook::Workbook& book, std::int32_t row, std::size_t count,
                  const std::function<void(std::size_t index, std::int32_t row)>& writeRecord) {
    if (count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() - row))
        throw std::out_of_range("В реестре больше строк, чем помещается на листе");
    std::size_t given = 0;
    fillRegisterAsRead(book, row, [&] { return given++ < count; }, writeRecord);
}

void fillRegister(std::int32_t row, std::size_t count,
                  const std::function<void(std::size_t index, std::int32_t row)>& writeRecord) {
    fillRegister(mvExcel::HeldWorkBook(), row, count, writeRecord);
}

bool writeAggregateBlock(workbook::Workbook& book, const workbook::CellValue& count,
                         const std::vector<CellWrite>& cells) {
    if (count.asText() == "0") return false;
    for (const CellWrite& c : cells)
        if (!c.value.isNull()) book.setCell(c.row, c.column, c.value);
    return true;
}

bool writeAggregateBlock(const workbook::CellValue& count, const std::vector<CellWrite>& cells) {
    if (count.asText() == "0") return false;
    return writeAggregateBlock(mvExcel::HeldWorkBook(), count, cells);
}

}  // namespace report
