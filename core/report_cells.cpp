/*
 * Turns dataset fields into workbook cell values, testing for NULL first so that a missing value
 * yields an empty cell value and is never converted.
 */
#include "core/report_cells.h"

namespace core {

workbook::CellValue textCell(const db::Field& field) {
    if (field.isNull()) return {};
    return field.asString();
}

workbook::CellValue dateCell(const db::Field& field) {
    if (field.isNull()) return {};
    const db::DateTime d = field.asDateTime();
    return workbook::CellValue::date(d.year, static_cast<unsigned>(d.month),
                                     static_cast<unsigned>(d.day), d.hour, d.minute, d.second);
}

}  // namespace core
