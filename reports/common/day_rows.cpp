/*
 * Sums query records into one sheet row per calendar day. Each record adds its fields, times a
 * factor, to the columns of the terms whose condition it meets; the totals gather in a map sorted
 * by day, and the register is written only after the whole result is read.
 */
#include "reports/common/day_rows.h"

#include <map>
#include <set>

#include "platform/db/query.h"
#include "reports/common/letter_engine.h"
#include "reports/common/result_row.h"
#include "spreadsheet/report.h"

namespace reports {

void fillDayRows(const DayRowsLayout& layout, ReportRun& run, workbook::Workbook& book) {
    writeHeader(layout.header, run, book);
    // Several terms may feed one column; the set lists it once.
    std::set<int> columns;
    for (const DayTerm& term : layout.terms) columns.insert(term.column);

    db::Query query(&run.transaction());
    addLines(query.sql(), layout.lines, run.params());
    query.open();
    CurrentRow row(query);
    // The totals of each day by column, the days in calendar order.
    std::map<db::DateTime, std::map<int, double>> days;
    for (query.first(); !query.eof(); query.next()) {
        db::Value date = row.value(layout.dateField);
        if (date.isNull()) continue;  // a record without a day has no row to go to
        // Records of one day share an entry whatever their time. The entry is made before the
        // conditions are tested, so a day whose records meet none still gets a row.
        std::map<int, double>& totals = days[date.toDateTime().dateOnly()];
        for (const DayTerm& term : layout.terms)
            if (holds(term.onlyIf, row)) totals[term.column] += row.sum(term.fields) * term.factor;
    }

    book.selectCell(layout.dataRow, 1);
    auto day = days.begin();
    // The callback ignores its index and steps `day` itself, so it relies on one call per day, in
    // order.
    report::fillRegister(book, layout.dataRow, days.size(), [&](std::size_t, std::int32_t at) {
        book.setCell(at, layout.dateColumn, dateText(day->first));
        for (int column : columns) {
            auto it = day->second.find(column);
            if (it == day->second.end() && layout.emptyUnfed) continue;
            auto kind = layout.columnKinds.find(column);
            book.setCell(at, column, numberCell(it == day->second.end() ? 0.0 : it->second,
                                                kind == layout.columnKinds.end() ? layout.kind : kind->second));
        }
        ++day;
    });
}

ReportJob dayRowsJob(DayRowsLayout layout) {
    std::string name = layout.templateName;
    return ReportJob{std::move(name), [layout = std::move(layout)](ReportRun& run, workbook::Workbook& book) {
                         fillDayRows(layout, run, book);
                     }};
}

}  // namespace reports
