/*
 * Puts a report's workbook calls through to mvExcel and turns a failed open into a result the
 * caller can test. Both opens share one failure path for the log, the message box and the cursor;
 * cell writes and row inserts let exceptions through.
 */
#include "spreadsheet/uopenoffice.h"

#include <exception>

#include "platform/log/error_log.h"
#include "platform/ui/services.h"
#include "spreadsheet/mv_excel.h"

namespace Uopenoffice {

namespace {
// The cursor is reset last, so an exception from the log or the box leaves it busy.
void reportOpenFailure(const std::exception& e) {
    std::string line = std::string("- Ошибка создания отчета: ") + e.what() + " \n\r";
    mvlog::errorLog().writeRaw(line);
    ui::showMessage(line, "Ошибка", ui::Buttons::Ok, ui::Icon::None);
    ui::services().cursor->setBusy(false);
}
}  // namespace

bool OpenWorkBook(const std::string& path) {
    try {
        mvExcel::OpenWorkBookE(path);
        return true;
    } catch (const std::exception& e) {
        mvExcel::ExcelSoftDisconnect();  // nothing is held after a failed open: cannot throw
        reportOpenFailure(e);
        return false;
    }
}

std::optional<workbook::Workbook> OpenOwnWorkBook(const std::string& path) {
    try {
        return mvExcel::OpenOwnWorkBook(path);
    } catch (const std::exception& e) {
        reportOpenFailure(e);
        return std::nullopt;
    }
}

void SetCellStrValue(std::int32_t row, std::int32_t column, const workbook::CellValue& value) {
    mvExcel::SetCellStrValueE(row, column, value);
}

void InsertRow() { mvExcel::InsertRowE(); }

}  // namespace Uopenoffice
