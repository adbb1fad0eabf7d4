/*
 * Fills a sheet with the blank movement of every type, four sections side by side. The section
 * reads are done once for all types and their runs looked up by type id, so the loop over types
 * sends no further queries. Four row counters, one per section, carry the layout: each type starts
 * level below the longest section of the one before, and a total row may close it.
 */
#include "reports/blanks/blank_partner.h"

#include <algorithm>
#include <iterator>

#include "platform/db/query.h"
#include "reports/common/blank_sections.h"
#include "reports/common/period.h"
#include "reports/common/result_row.h"

namespace reports::blanks {

namespace {

namespace rp = reports::param;
constexpr int kFirstRow = 13;

}  // namespace

namespace {

// Every type at once: each section read once, its rows split per type.
const SectionOptions kPenalty{false, Penalty::Excluded, true, false, true};
const SectionOptions kClosing{false, Penalty::Excluded, true, true, true};
// Indexed like the counters, totals and columns of the fill: opening balance, received, used,
// closing balance. A change of order here must be made there too.
const SectionOptions kOptions[4] = {kPenalty, {false, Penalty::Kept, true, false, true}, kPenalty, kClosing};

}  // namespace

std::vector<std::vector<SqlLine>> partnerMovementStatements() {
    // Both balances come from one read; each section serves every type.
    return {balancesStatement(kPenalty), sectionStatement(Section::Received, kOptions[1]),
            sectionStatement(Section::Used, kOptions[2])};
}

void fillPartnerMovement(ReportRun& run, CellSink& sink) {
    // The "c" before the first date is Latin, as the firm's form has it.
    sink.text(5, 1, "Сводный отчет по движению БСО c " + dateText(run.period().begin) + " по " +
                        dateText(run.period().end));
    sink.text(8, 4, run.params().text(rp::kShortName));

    const int firstColumn[4] = {4, 7, 10, 13};

    db::Query types(&run.transaction());
    types.sql().add("Select IDBSO, BSONAME From BSO Order by IDBSO");
    types.open();
    types.fetchAll();
    HeldRow type(types);
    int counters[4] = {};
    // Brings all four sections down to the longest one and returns that height, an offset from
    // kFirstRow.
    auto align = [&] {
        int top = *std::max_element(std::begin(counters), std::end(counters));
        std::fill(std::begin(counters), std::end(counters), top);
        return top;
    };
    const std::vector<KeyedRuns> runs = readSectionRunsByType(run, kOptions, run.params(), {}, "SERIA");
    for (size_t t = 0; t < types.rowCount(); ++t) {
        type.moveTo(t);
        align();
        const std::string name = type.text("BSONAME");
        const bool numberSeries = type.value("IDBSO").toInt64() == 10;
        double totals[4] = {};
        for (size_t s = 0; s < 4; ++s) {
            const int column = firstColumn[s];
            for (const ListLine& line : runsOf(runs[s], type.text("IDBSO"))) {
                const int row = kFirstRow + counters[s];
                if (s == 0) {
                    sink.text(row, 1, name);
                    // The series falls back to the first two characters of the run's last number
                    // when it is empty, and for type id 10 even when it is filled.
                    sink.text(row, 3, !line.series.empty() && !numberSeries ? line.series : line.last.substr(0, 2));
                    sink.text(row, 2, "начальный");
                    sink.text(row + 1, 2, "конечный");
                }
                sink.text(row, column, line.first);
                sink.text(row + 1, column, line.last);
                sink.integer(row + 1, column + 1, line.count);
                totals[s] += line.count;
                counters[s] += 2;
            }
        }
        // A type with only used or closing runs gets no total row. With counters 4, 2, 0, 0 the
        // total lands on row 17; raising one counter to 5 is enough, since the next type's align()
        // takes the others along and starts it at row 18.
        if (totals[0] != 0 || totals[1] != 0) {
            const int row = kFirstRow + align();
            sink.text(row, 1, "ИТОГО");
            for (size_t s = 0; s < 4; ++s) sink.write(row, firstColumn[s] + 1, workbook::CellValue(totals[s]));
            ++counters[0];
        }
    }
}

ReportJob partnerMovementJob() {
    return ReportJob{"Движение БСО ТЗЛ.xlt", [](ReportRun& run, workbook::Workbook& book) {
                         WorkbookSink sink(book);
                         fillPartnerMovement(run, sink);
                     }};
}

}  // namespace reports::blanks
