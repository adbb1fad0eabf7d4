/*
 * Fills a day-by-column grid from two queries. The data query is opened first, and an empty result
 * ends the fill after the header. The column query then writes the headings and builds a map from
 * key to sheet column, the dates go down column 1, and each data row finds its cell by day offset
 * and key.
 */
#include "reports/common/cross_tab.h"

#include <chrono>
#include <climits>
#include <stdexcept>
#include <unordered_map>

#include "platform/db/query.h"
#include "reports/common/letter_engine.h"
#include "reports/common/result_row.h"
#include "reports/common/key_lookup.h"

namespace reports {

namespace {

// Dropping the time of day here is what makes differences whole days; an impossible date such as
// 30 February throws.
std::chrono::sys_days dayOf(const db::DateTime& d) {
    using namespace std::chrono;
    year_month_day date{year{d.year}, month{static_cast<unsigned>(d.month)}, day{static_cast<unsigned>(d.day)}};
    if (!date.ok()) throw std::out_of_range("Несуществующая дата: " + d.dateText());
    return sys_days{date};
}

db::DateTime dateOf(std::chrono::sys_days day) {
    std::chrono::year_month_day d{day};
    return db::DateTime::date(static_cast<int>(d.year()), static_cast<int>(unsigned(d.month())),
                              static_cast<int>(unsigned(d.day())));
}

std::int32_t sheetRow(std::int64_t row) {
    if (row > INT32_MAX) throw std::out_of_range("Отчет не помещается на лист");
    return static_cast<std::int32_t>(row);
}

}  // namespace

// From 28 February 2024 23:00 to 1 March 2024 01:00 gives 2, the leap day included.
long daysBetween(const db::DateTime& from, const db::DateTime& to) {
    return static_cast<long>((dayOf(to) - dayOf(from)).count());
}

void fillCrossTab(const CrossTabLayout& layout, ReportRun& run, workbook::Workbook& book) {
    writeHeader(layout.header, run, book);
    db::Query data(&run.transaction());
    addLines(data.sql(), layout.dataLines, run.params());
    data.open();
    if (data.isEmpty()) return;
    db::Query columns(&run.transaction());
    addLines(columns.sql(), layout.columnLines, run.params());
    columns.open();

    std::unordered_map<std::string, int> columnOf;
    CurrentRow column(columns);
    int c = 0;
    for (columns.first(); !columns.eof(); columns.next(), ++c) {
        int at = layout.firstColumn + c;
        // For a repeated key the first column stays in the map; the later one still gets its
        // heading but no data.
        columnOf.try_emplace(lookupKey(column, layout.columnKey), at);
        for (const ColumnHeading& heading : layout.headings)
            book.setCell(heading.row, at, workbook::CellValue(column.text(heading.field)));
    }

    const db::DateTime first = run.period().firstDay();
    const long days = daysBetween(first, run.period().end);
    // Both ends count: the 1st to the 31st gives days = 30 and 31 rows, 7 to 37 by default.
    for (long n = 0; n <= days; ++n)
        book.setCell(sheetRow(layout.firstDayRow + n), 1,
                                     workbook::CellValue(dateText(dateOf(dayOf(first) + std::chrono::days{n}))));

    CurrentRow row(data);
    for (data.first(); !data.eof(); data.next()) {
        db::Value date = row.value(layout.dateField);
        if (date.isNull()) continue;
        long n = daysBetween(first, date.dateTime());
        auto it = columnOf.find(lookupKey(row, layout.dataKey));
        if (n < 0 || n > days || it == columnOf.end()) continue;
        // Rows are not added up here, so the data query must give one row per day and key.
        book.setCell(sheetRow(layout.firstDayRow + n), it->second,
                                     numberCell(row.sum(layout.valueFields), layout.kind));
    }
}

ReportJob crossTabJob(CrossTabLayout layout) {
    // The name is copied out before the layout is moved into the lambda.
    std::string name = layout.templateName;
    return ReportJob{std::move(name), [layout = std::move(layout)](ReportRun& run, workbook::Workbook& book) {
                         fillCrossTab(layout, run, book);
                     }};
}

}  // namespace reports
