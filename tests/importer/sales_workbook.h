#pragma once
// Amadeus sales workbooks written at run time for the importer's tests and
// benchmark: the rows are written as a flat OpenDocument spreadsheet and
// turned into an Excel 97-2003 workbook by the .xls reader's fixture script
// (LibreOffice, headless). A workbook is made again only when its content
// changes, so the big benchmark workbook is made once per build folder.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/value.h"

namespace importer_test {

// One cell as the workbook holds it: empty, text, number or date.
struct Cell {
    enum class Kind { Empty, Text, Number, Date };
    Kind kind = Kind::Empty;
    std::string text;
    double number = 0;
    db::DateTime date;

    static Cell of(std::string value) { return {Kind::Text, std::move(value), 0, {}}; }
    static Cell of(double value) { return {Kind::Number, {}, value, {}}; }
    static Cell of(const db::DateTime& value) { return {Kind::Date, {}, 0, value}; }
};

// Cells of one sheet row from column 1; missing cells are empty.
using SheetRow = std::vector<Cell>;

// One ticket of the Amadeus sales report, in the terms of its columns.
struct Ticket {
    db::DateTime ticketDate;
    std::string bookingReference, lastName, firstName, title, ticketNumber, status;
    std::optional<db::DateTime> departureDate;
    std::string airline, route;
    double commissionPercent = 0, taxes = 0;
    std::optional<double> fare;  // empty cell when absent
    double serviceFee = 0, total = 0;
    std::optional<db::DateTime> refundDate;
    std::string payment, flightClass;
    std::string remark;

    // The 37 columns of the report's row (empty cells where the report has
    // columns the importer does not read, except a few fillers).
    SheetRow row() const;
};

// The report's 37 headings, as row 1 of a workbook.
SheetRow headingRow();

// The workbook `folder`/`name`.xls made of `rows` (row 1 first) on the
// first sheet, made again only when the rows change. Returns nothing when
// LibreOffice is not installed (the caller skips). Throws std::runtime_error
// when the workbook cannot be made. Safe for several processes at once.
std::optional<std::filesystem::path> makeWorkbook(const std::filesystem::path& folder,
                                                  const std::string& name,
                                                  const std::vector<SheetRow>& rows);

}  // namespace importer_test
