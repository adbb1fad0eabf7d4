/*
 * Keeps one report workbook in memory between calls and turns it into a new file under Reports
 * when it is let go. The cell, row and sheet operations go through HeldWorkBook, which throws
 * while nothing is held. Held workbooks and those of callers share one way out, SaveAndShow, which
 * picks a free name, saves, records the path and opens the file if the switch allows. The state is
 * in plain globals without a lock.
 */
#include "spreadsheet/mv_excel.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <optional>

#include "platform/ui/services.h"
#include "platform/workbook/workbook.h"

namespace mvExcel {
namespace {

struct Held {
    workbook::Workbook book;
    std::string templateName;  // the file name without its type: "Report81"
};

// Empty means nothing is open; isOpen and HeldWorkBook both read the state from here.
std::optional<Held> g_held;
bool g_openOnDesktop = true;
std::filesystem::path g_lastSaved;

std::string lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Templates kept in the new format under their old names.
std::filesystem::path newFormatPath(const std::filesystem::path& path) {
    // Lowering the type makes "X.XLT" match as well; a path of another type is returned unchanged.
    std::string type = lowered(path.extension().string());
    if (type == ".xlt") return std::filesystem::path(path).replace_extension(".xltx");
    if (type == ".xls") return std::filesystem::path(path).replace_extension(".xlsx");
    return path;
}

std::string timeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    // Local time, with hyphens between hours, minutes and seconds. Names repeat within a second,
    // which saveAsNewReport settles by numbering.
    std::strftime(text, sizeof text, "%Y-%m-%d %H-%M-%S", &local);
    return text;
}

// The folder the reports are saved in, made when missing.
std::filesystem::path reportFolder() {
    std::filesystem::path folder = std::filesystem::current_path() / "Reports";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) throw workbook::WorkbookError("Не удалось создать папку " + folder.string() + ": " + ec.message());
    return folder;
}

// Saves the workbook under a name no earlier report has: two reports in the
// same second still get two files. The file appears under its name only
// when it is whole.
std::filesystem::path saveAsNewReport(const workbook::Workbook& book, const std::string& templateName) {
    std::filesystem::path folder = reportFolder();
    std::string base = templateName + " " + timeStamp();
    for (int n = 1; n < 10000; ++n) {
        std::filesystem::path file = folder / (n == 1 ? base + ".xlsx" : base + " (" + std::to_string(n) + ").xlsx");
        std::error_code ec;
        // A name whose existence cannot be checked is skipped like a taken one, so a lasting error
        // ends in the throw after the loop.
        if (std::filesystem::exists(file, ec) || ec) continue;
        try {
            // The check above can be outdated by now; NewFile mode reports a name taken in between
            // as FileExistsError, and the loop moves on to " (2)", " (3)" and so on.
            book.save(file, workbook::Workbook::SaveMode::NewFile);
            return file;
        } catch (const workbook::FileExistsError&) {
            // Another report took the name meanwhile: the next one.
        }
    }
    throw workbook::WorkbookError("Не удалось подобрать имя файла отчёта в " + folder.string());
}

// What saves cut off by a crash or a kill left behind goes as the next report starts.
void removeAbandonedReportSaves() {
    // Errors in finding the current directory are swallowed here, so that this cleanup step is
    // simply skipped.
    std::error_code ec;
    std::filesystem::path reports = std::filesystem::current_path(ec) / "Reports";
    if (!ec) workbook::removeAbandonedSaves(reports);
}
}  // namespace

NoWorkbookError::NoWorkbookError() : std::runtime_error("Книга отчёта не открыта") {}

void OpenWorkBookE(const std::string& path) {
    // The previous workbook goes first: if saving or showing it throws, the new one is not opened.
    ExcelSoftDisconnect();
    removeAbandonedReportSaves();
    std::filesystem::path file = newFormatPath(path);
    workbook::Workbook opened = workbook::Workbook::open(file);
    // Reached only once the open has succeeded, so a failed open leaves g_held empty. The stem of
    // "Report81.xltx" gives the report name "Report81".
    g_held.emplace(Held{std::move(opened), file.stem().string()});
}

workbook::Workbook OpenOwnWorkBook(const std::string& path) {
    removeAbandonedReportSaves();
    return workbook::Workbook::open(newFormatPath(path));
}

workbook::Workbook& HeldWorkBook() {
    if (!g_held) throw NoWorkbookError();
    return g_held->book;
}

void InsertRowAtE(std::int32_t row) { HeldWorkBook().insertRows(row, 1); }

void InsertRowE() { HeldWorkBook().insertRowsAtSelection(); }

void ChangeSheet(std::int32_t index) { HeldWorkBook().selectSheet(index); }

void ChangeCell(std::int32_t row, std::int32_t column) { HeldWorkBook().selectCell(row, column); }

void Run(const std::string& macroName) {
    // Called only for its throw while nothing is open.
    HeldWorkBook();
    throw std::runtime_error("Макросы не поддерживаются: \"" + macroName + "\"");
}

void MakeExcelVisible() { HeldWorkBook(); }

void ExcelSoftDisconnect() {
    if (!g_held) return;
    // The workbook is moved out and g_held emptied before saving, so an exception from SaveAndShow
    // still leaves nothing open and a second call does not save again.
    Held held = std::move(*g_held);
    g_held.reset();
    SaveAndShow(held.book, held.templateName);
}

void SaveAndShow(const workbook::Workbook& book, const std::string& templateName) {
    std::filesystem::path file = saveAsNewReport(book, templateName);
    // Recorded before the desktop is asked, so lastSavedReport names the saved file even when
    // opening it throws.
    g_lastSaved = file;
    if (g_openOnDesktop) ui::openReport(file.string());
}

void SetCellStrValueE(std::int32_t row, std::int32_t column, const workbook::CellValue& value) {
    HeldWorkBook().setCell(row, column, value);
}

workbook::CellValue GetCellStrValueE(std::int32_t row, std::int32_t column) {
    return HeldWorkBook().cell(row, column);
}

void Disconnect() {
    HeldWorkBook();
    g_held.reset();
}

void setOpenReportsOnDesktop(bool open) { g_openOnDesktop = open; }
bool opensReportsOnDesktop() { return g_openOnDesktop; }
std::filesystem::path lastSavedReport() { return g_lastSaved; }
bool isOpen() { return g_held.has_value(); }

}  // namespace mvExcel
