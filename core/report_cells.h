#pragma once
// Cell values of the main window's own lists, taken from dataset fields.

#include "platform/db/field.h"
#include "platform/workbook/cell_value.h"

namespace core {

// The field's text as a text cell; NULL gives an empty value (the cell is
// left as the template has it). Throws what Field::asString throws.
workbook::CellValue textCell(const db::Field& field);

// The field's date (and time) as a date cell; NULL gives an empty value.
// Throws db::Error when the field holds no date, std::out_of_range for a
// date the spreadsheet cannot hold.
workbook::CellValue dateCell(const db::Field& field);

}  // namespace core
