#pragma once
// The four sections of the blank movement reports over the blank stock
// BSOORDER, as statements with every value bound:
//
//   opening balance: received before the first day, not sold or sold on or after it;
//   received:        received in the period;
//   used:            sold in the period;
//   closing balance: received by the last day, not sold or sold after it.
//
// The period is whole days: the last day counts to its end. The options a
// layout switches on per section: one series (only when the window's
// series text is not empty), penalty sales left out (optionally except the
// numbers beginning with "40"), blanks of person 0 left out, the table's
// own name or the alias "o" in the closing balance, and the layout's lines.

#include <functional>
#include <string>
#include <vector>

#include "reports/common/blank_runs.h"
#include "reports/common/definition.h"
#include "reports/common/params.h"
#include "reports/common/row_test.h"

namespace reports::blanks {

enum class Section { Opening, Received, Used, Closing };
inline constexpr Section kSections[] = {Section::Opening, Section::Received, Section::Used, Section::Closing};

// Names of the values the statements bind (besides the period and
// param::kBlank, the blank type).
namespace param {
inline constexpr const char* kSeries = "Series";             // the series text as typed
inline constexpr const char* kSeriesGiven = "SeriesGiven";   // the series text is not empty
}  // namespace param

enum class Penalty {
    Kept,             // no line
    Excluded,         // blanks sold as a penalty left out
    ExcludedExcept40  // ... unless their number begins with "40"
};

struct SectionOptions {
    bool series = false;        // one series, when the series text is not empty
    Penalty penalty = Penalty::Kept;  // not on the received section, which reads no sales
    bool personFilter = false;  // blanks of person 0 left out (blanks without a holder kept)
    bool unaliased = false;     // BSOOrder by its own name instead of "o" (the results are the same)
    bool everyType = false;     // every blank type at once, each row with its IDBSO, instead of param::kBlank's
    std::vector<SqlLine> layoutLines;
};

// The section's statement, ordered by NUMBER.
std::vector<SqlLine> sectionStatement(Section section, const SectionOptions& options);

// Both balances by one statement: the blanks received by the last day and
// not sold before the first (the rows of either balance, and of the blanks
// received or sold in the period), ordered by NUMBER, each row with its
// BSODATAIN and SELLDATE for balanceCondition. The options as both
// balances share them (their `unaliased` does not matter).
std::vector<SqlLine> balancesStatement(const SectionOptions& options);
// Which of the balances statement's rows belong to the opening or the
// closing balance of the period the params bound.
RowCondition balanceCondition(Section section, const Params& params);

}  // namespace reports::blanks

namespace reports::blanks {

// The records of the four sections in their order, each section by its
// options, with the params given (the series when `seriesField` names it).
// The two balances, which read nearly the same rows, come from one read
// when their options select alike. Throws db::Error.
std::vector<std::vector<BlankRecord>> readSections(ReportRun& run, const SectionOptions (&options)[4],
                                                   const Params& params, const std::string& seriesField = "");

// The same sections as their lines, each made as its rows come (the
// records never held). Throws db::Error.
std::vector<std::vector<ListLine>> readSectionRuns(ReportRun& run, const SectionOptions (&options)[4],
                                                   const Params& params, const ScanOptions& scan = {},
                                                   const std::string& seriesField = "");
// The lines for every blank type at once (the options' everyType set), each
// section's lines by the text of their IDBSO: one read of each section
// instead of one per type. Throws db::Error.
std::vector<KeyedRuns> readSectionRunsByType(ReportRun& run, const SectionOptions (&options)[4], const Params& params,
                                             const ScanOptions& scan = {}, const std::string& seriesField = "");

// Each record of the four sections handed to `take` with its section's
// index, each section's records in their order, as the rows come (the
// balances' interleaved). Throws db::Error.
void eachSectionRecord(ReportRun& run, const SectionOptions (&options)[4], const Params& params,
                       const std::function<void(size_t section, BlankRecord record)>& take);

// The statements readSections runs for these options, in its order.
std::vector<std::vector<SqlLine>> sectionStatements(const SectionOptions (&options)[4]);

}  // namespace reports::blanks
