#include "spreadsheet/uopenoffice.h"

#include <exception>

#include "platform/log/error_log.h"
#include "platform/ui/services.h"
#include "spreadsheet/mv_excel.h"

namespace Uopenoffice {

bool OpenWorkBook(const std::string& path) {
    try {
        mvExcel::OpenWorkBookE(path);
        return true;
    } catch (const std::exception& e) {
        mvExcel::ExcelSoftDisconnect();  // nothing is held after a failed open: cannot throw
        std::string line = std::string("- Ошибка создания отчета: ") + e.what() + " \n\r";
        mvlog::errorLog().writeRaw(line);
        ui::showMessage(line, "Ошибка", ui::Buttons::Ok, ui::Icon::None);
        ui::services().cursor->setBusy(false);
        return false;
    }
}

void SetCellStrValue(std::int32_t row, std::int32_t column, const workbook::CellValue& value) {
    mvExcel::SetCellStrValueE(row, column, value);
}

void InsertRow() { mvExcel::InsertRowE(); }

}  // namespace Uopenoffice
