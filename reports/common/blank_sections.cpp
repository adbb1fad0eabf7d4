/*
 * Composes the SQL for the balance, receipt and sale sections of a blank movement report and runs
 * it through the record and line readers. Each statement is built line by line from a section and
 * its options, with the period's bounds as bound values. When the opening and closing options
 * select the same blanks, one wider statement reads both balances and row conditions divide its
 * rows; otherwise each section is read on its own. Option arrays follow the order of the Section
 * values.
 */
#include "reports/common/blank_sections.h"

#include <stdexcept>

namespace reports::blanks {

namespace {

const char* const kBegin = reports::param::kPeriodBegin;
const char* const kDayAfter = reports::param::kPeriodDayAfter;

// A null operation type fails the inequality in SQL, so rows without one need the separate null
// test to stay. The caller must keep Penalty::Kept away, as it would get the plain exclusion here.
SqlLine penaltyLine(Penalty penalty) {
    if (penalty == Penalty::ExcludedExcept40)
        return "and (((idoperationtype <> 4)or(substring(number from 1 for 2) ='40')) or (idoperationtype is null))";
    return "and ((idoperationtype <>4) or (idoperationtype is null))";
}

// Bounds are half-open, with the first day included and the day after the last excluded, so any
// time on the last day counts. For March, a sale on 31 March at 18:00 is below 1 April: it is
// used, and it is missing from the closing balance.
void addDates(Section section, std::vector<SqlLine>& lines) {
    switch (section) {
    case Section::Opening:
        lines.push_back(SqlLine("and (BSODataIn < ", bound(kBegin), ")"));
        lines.push_back(SqlLine("and ((SellDate >= ", bound(kBegin), ")"));
        lines.push_back("  or (SellDate is Null))");
        break;
    case Section::Received:
        lines.push_back(SqlLine("and BSODataIn >= ", bound(kBegin)));
        lines.push_back(SqlLine("and BSODataIn < ", bound(kDayAfter)));
        break;
    case Section::Used:
        lines.push_back(SqlLine("and SellDate >= ", bound(kBegin)));
        lines.push_back(SqlLine("and SellDate < ", bound(kDayAfter)));
        break;
    case Section::Closing:
        lines.push_back(SqlLine("and (BSODataIn < ", bound(kDayAfter), ")"));
        lines.push_back(SqlLine("and ((SellDate >= ", bound(kDayAfter), ")"));
        lines.push_back("or (SellDate is Null))");
        break;
    }
}

enum class Dates { OfSection, Balances };

std::vector<SqlLine> statement(Section section, const SectionOptions& options, Dates dates) {
    const std::string table = options.unaliased ? "BSOOrder" : "o";
    const std::string from = options.unaliased ? "From BSOOrder" : "From BSOOrder o";
    std::vector<SqlLine> lines;
    // NUMBER first of the distinct fields: one sort of the rows serves both
    // the distinct and the order.
    // The blank type is one column more, never a second row: idbsoorder
    // is among the distinct fields.
    auto type = [&](const std::string& owner) {
        // A Where is written even when no type is chosen, because the conditions added after it
        // start with "and".
        return options.everyType ? SqlLine("Where " + owner + ".IDBSO is not null")
                                 : SqlLine("Where " + owner + ".IDBSO = ", bound(reports::param::kBlank));
    };
    // Received needs no sale, so it reads BSOOrder alone and without an alias; its conditions name
    // bsoorder whatever `unaliased` says.
    if (section == Section::Received) {
        lines.push_back(std::string("Select distinct number, idbsoorder, seria,  bsodatain") +
                        (options.everyType ? ", idbso" : "") + " From BSOOrder");
        lines.push_back(type("bsoorder"));
    } else {
        lines.push_back("Select distinct number, idbsoorder, seria, selldate, bsodatain, bsodataout" +
                        (options.everyType ? ", " + table + ".idbso " : " ") + from);
        // Used blanks are sold ones: with the sale joined rather than left
        // joined the server finds them by the sale's date instead of reading
        // the type's whole stock.
        const char* join = section == Section::Used ? "join" : "left join";
        lines.push_back(std::string(join) + " sell s on (s.idsell = " + table + ".idsell)");
        lines.push_back(type(table));
    }
    if (options.series)
        lines.push_back(SqlLine("and Seria = ", bound(param::kSeries)).onlyIf(ifSet(param::kSeriesGiven)));
    // The later bound for receipt and the earlier one for sale take in both balances. Blanks of
    // neither also pass: for March, one received on the 10th and sold on the 20th is read here and
    // then fails both balance conditions.
    if (dates == Dates::Balances) {
        lines.push_back(SqlLine("and (BSODataIn < ", bound(kDayAfter), ")"));
        lines.push_back(SqlLine("and ((SellDate >= ", bound(kBegin), ")"));
        lines.push_back("  or (SellDate is Null))");
    } else {
        addDates(section, lines);
    }
    if (section != Section::Received && options.penalty != Penalty::Kept) lines.push_back(penaltyLine(options.penalty));
    // Null fails the inequality too, so blanks without a person are kept by their own test.
    if (options.personFilter) {
        const std::string holder = section == Section::Received ? "bsoorder" : table;
        lines.push_back("and (" + holder + ".idperson <> 0 or " + holder + ".idperson is null)");
    }
    // Layout lines land between the conditions and the ordering, so each must be SQL that can
    // continue the Where.
    lines.insert(lines.end(), options.layoutLines.begin(), options.layoutLines.end());
    lines.push_back("Order by NUMBER");
    return lines;
}

}  // namespace

std::vector<SqlLine> sectionStatement(Section section, const SectionOptions& options) {
    return statement(section, options, Dates::OfSection);
}

// Opening is passed for its left join and sale columns alone; Dates::Balances replaces its date
// lines.
std::vector<SqlLine> balancesStatement(const SectionOptions& options) {
    return statement(Section::Opening, options, Dates::Balances);
}

// These tests mirror the dates addDates writes for the same section. Change both together, or a
// balance would depend on whether it was read alone or split from the shared statement.
RowCondition balanceCondition(Section section, const Params& params) {
    if (section != Section::Opening && section != Section::Closing)
        throw std::logic_error("Остаток бланков бывает только на начало или на конец периода");
    // In stock at a moment: received before it, not sold before it.
    const db::Value& moment = params.get(section == Section::Opening ? kBegin : kDayAfter);
    return {{fieldBefore("BSODATAIN", moment), fieldNotBefore("SELLDATE", moment)}};
}

namespace {

// `unaliased` is left out because it changes only how the table is named. Layout lines are not
// compared, so even identical ones on both sides lead to separate reads.
bool selectAlike(const SectionOptions& a, const SectionOptions& b) {
    return a.series == b.series && a.penalty == b.penalty && a.personFilter == b.personFilter &&
           a.everyType == b.everyType && a.layoutLines.empty() && b.layoutLines.empty();
}

// The four sections by `readOne` (a statement) and, when the balances select
// alike, both balances by one `readSplit` (a statement and the conditions).
template <typename Records, typename ReadOne, typename ReadSplit>
std::vector<Records> readFour(const SectionOptions (&options)[4], const Params& params, ReadOne readOne,
                              ReadSplit readSplit) {
    // Options are picked by the enum's numeric value, so the array must list them in the order of
    // Section.
    auto read = [&](Section section) { return readOne(sectionStatement(section, options[static_cast<size_t>(section)])); };
    std::vector<Records> four;
    if (!selectAlike(options[0], options[3])) {
        for (Section section : kSections) four.push_back(read(section));
        return four;
    }
    // The conditions go in as opening, then closing, and the results are taken by position, so
    // `readSplit` must return them in that order.
    std::vector<Records> balances = readSplit(
        balancesStatement(options[0]),
        std::vector<RowCondition>{balanceCondition(Section::Opening, params), balanceCondition(Section::Closing, params)});
    four.push_back(std::move(balances[0]));
    four.push_back(read(Section::Received));
    four.push_back(read(Section::Used));
    four.push_back(std::move(balances[1]));
    return four;
}

}  // namespace

// Shares selectAlike with the readers, so the list matches what they run: balances, received and
// used when one read serves both balances, otherwise four statements.
std::vector<std::vector<SqlLine>> sectionStatements(const SectionOptions (&options)[4]) {
    std::vector<std::vector<SqlLine>> all;
    const bool oneRead = selectAlike(options[0], options[3]);
    if (oneRead) all.push_back(balancesStatement(options[0]));
    for (Section section : kSections) {
        const bool balance = section == Section::Opening || section == Section::Closing;
        if (!oneRead || !balance) all.push_back(sectionStatement(section, options[static_cast<size_t>(section)]));
    }
    return all;
}

std::vector<std::vector<BlankRecord>> readSections(ReportRun& run, const SectionOptions (&options)[4],
                                                   const Params& params, const std::string& seriesField) {
    return readFour<std::vector<BlankRecord>>(
        options, params,
        [&](const std::vector<SqlLine>& lines) { return readRecords(run, lines, params, "", seriesField); },
        [&](const std::vector<SqlLine>& lines, const std::vector<RowCondition>& conditions) {
            return readSplit(run, lines, params, conditions, "", seriesField);
        });
}

// With shared balances, indexes 0 and 3 arrive first and mixed, then 1, then 2, so `take` must go
// by the index and not expect sections in sequence.
void eachSectionRecord(ReportRun& run, const SectionOptions (&options)[4], const Params& params,
                       const std::function<void(size_t section, BlankRecord record)>& take) {
    auto read = [&](Section section) {
        const size_t s = static_cast<size_t>(section);
        eachRecord(run, sectionStatement(section, options[s]), params,
                   [&](const ResultRow&, BlankRecord record) { take(s, std::move(record)); });
    };
    if (!selectAlike(options[0], options[3])) {
        for (Section section : kSections) read(section);
        return;
    }
    const RowCondition opening = balanceCondition(Section::Opening, params);
    const RowCondition closing = balanceCondition(Section::Closing, params);
    eachRecord(run, balancesStatement(options[0]), params, [&](const ResultRow& row, BlankRecord record) {
        // One row can belong to both balances: received on 5 February and sold on 10 April, it is
        // in stock at either end of March. The first call therefore copies the record and the last
        // one moves it.
        if (holds(opening, row)) take(0, record);
        if (holds(closing, row)) take(3, std::move(record));
    });
    read(Section::Received);
    read(Section::Used);
}

std::vector<std::vector<ListLine>> readSectionRuns(ReportRun& run, const SectionOptions (&options)[4],
                                                   const Params& params, const ScanOptions& scan,
                                                   const std::string& seriesField) {
    return readFour<std::vector<ListLine>>(
        options, params,
        [&](const std::vector<SqlLine>& lines) { return readRuns(run, lines, params, scan, seriesField); },
        [&](const std::vector<SqlLine>& lines, const std::vector<RowCondition>& conditions) {
            return readSplitRuns(run, lines, params, conditions, scan, seriesField);
        });
}

// IDBSO is the grouping key and is selected only under `everyType`, so all four options need it
// set.
std::vector<KeyedRuns> readSectionRunsByType(ReportRun& run, const SectionOptions (&options)[4], const Params& params,
                                             const ScanOptions& scan, const std::string& seriesField) {
    return readFour<KeyedRuns>(
        options, params,
        [&](const std::vector<SqlLine>& lines) {
            return readRunsByKey(run, lines, params, "IDBSO", scan, "", seriesField);
        },
        [&](const std::vector<SqlLine>& lines, const std::vector<RowCondition>& conditions) {
            return readSplitRunsByKey(run, lines, params, conditions, "IDBSO", scan, "", seriesField);
        });
}

}  // namespace reports::blanks
