#pragma once
// The conventions every report window shares: where templates are, how a
// run goes, how a register is filled at a fixed row, when an aggregate
// block is written.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <limits>
#include <ranges>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/workbook/cell_value.h"
#include "platform/workbook/workbook.h"
#include "spreadsheet/uopenoffice.h"

namespace report {

// "<current directory>/templates/<name>", the old file types mapped to the
// new ones ("Report81.xlt" -> .../templates/Report81.xltx, "X.xls" -> X.xlsx).
// Templates are looked up in the current directory, not beside the program.
std::filesystem::path templatePath(std::string_view templateName);

// Runs one report: the hourglass; the template opened (Uopenoffice::
// OpenWorkBook); `body` writing the cells; then the workbook saved under
// Reports/ and handed to the desktop (mvExcel::ExcelSoftDisconnect); the
// cursor back. Returns false, without running `body`, when the template
// could not be opened (the facade has shown the one message). When `body`
// throws, the cells written so far are saved and shown all the same, the
// cursor is reset and the exception goes on to the caller. A failure to save
// is written to the error log ("- сбой сохранения отчета <message>") and goes
// on to the caller, or, after a failed `body`, is not thrown over the first one.
bool runReport(std::string_view templateName, const std::function<void()>& body);

// The same run in a workbook of the report's own (Uopenoffice::
// OpenOwnWorkBook): `body` fills the workbook it is given, and the workbook
// the spreadsheet unit holds is left alone, so two reports being filled at
// once never write into each other. Returns and throws as above.
bool runReport(std::string_view templateName, const std::function<void(workbook::Workbook&)>& body);

struct CellWrite {
    std::int32_t row;
    std::int32_t column;
    workbook::CellValue value;
};

// Writes the cells in order (a report's header: the office's texts, the
// period) into `book`. Throws workbook::WorkbookError.
void writeCells(workbook::Workbook& book, const std::vector<CellWrite>& cells);
// The same into the workbook the spreadsheet unit holds; throws
// mvExcel::NoWorkbookError while it holds none.
void writeCells(const std::vector<CellWrite>& cells);

// Fills a register in `book` at the template's row `row`: for each record i from 0
// to count-1 in order, an entire row is inserted at row+i (taking the
// format of the template's row, pushed down below it), i+1 is written as a
// 32-bit integer into its column 1, and writeRecord(i, row+i) writes the
// record's other cells there. The records come out in their order,
// numbered 1..count in rows row..row+count-1, with the template's own row
// and everything below it after them; the selection stays. Rows go in one
// below the other, so the workbook streams each finished row out of memory.
// Nothing happens for count 0. Throws std::out_of_range for a count beyond
// 32 bits or the sheet, and what the workbook and writeRecord throw.
void fillRegister(workbook::Workbook& book, std::int32_t row, std::size_t count,
                  const std::function<void(std::size_t index, std::int32_t row)>& writeRecord);
// The same in the workbook the spreadsheet unit holds.
void fillRegister(std::int32_t row, std::size_t count,
                  const std::function<void(std::size_t index, std::int32_t row)>& writeRecord);

// The same over records that come one at a time (rows of a cursor, the
// count unknown): while next() gives true, a row is inserted as above and
// writeRecord(index, row) writes the record next() moved to.
void fillRegisterAsRead(workbook::Workbook& book, std::int32_t row, const std::function<bool()>& next,
                        const std::function<void(std::size_t index, std::int32_t row)>& writeRecord);
// The same in the workbook the spreadsheet unit holds.
void fillRegisterAsRead(std::int32_t row, const std::function<bool()>& next,
                        const std::function<void(std::size_t index, std::int32_t row)>& writeRecord);

// The same over any input range of records, walked in order; writeRecord(record, row).
template <std::ranges::input_range Records, typename WriteRecord>
void fillRegister(std::int32_t row, Records&& records, WriteRecord writeRecord) {
    auto count = static_cast<std::size_t>(std::ranges::distance(records));
    auto it = std::ranges::begin(records);
    fillRegister(row, count, [&](std::size_t, std::int32_t at) {
        writeRecord(*it, at);
        ++it;
    });
}

// An aggregate block: written only when its count, read as text, is not
// "0"; each value only when it is not NULL (the template's cell stays).
// Returns true when the block was written. Throws workbook::WorkbookError.
bool writeAggregateBlock(workbook::Workbook& book, const workbook::CellValue& count,
                         const std::vector<CellWrite>& cells);
// The same in the workbook the spreadsheet unit holds.
bool writeAggregateBlock(const workbook::CellValue& count, const std::vector<CellWrite>& cells);

}  // namespace report
