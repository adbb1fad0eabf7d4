/*
 * Fills the blank movement report in the layout a blank type calls for. layoutNumber turns the
 * type, the series and the settings into a layout number; that number then picks the template, the
 * section options (sectionsOf) and the fill function, so the three choices have to agree. A fill
 * function writes the headings, reads its sections in the order opening, received, used, closing,
 * and places their runs; rows below the lists are worked out from what the placing returned.
 * blankMovementStatements gives the same statements without running them and must follow any
 * change in what a layout reads.
 */
#include "reports/blanks/blank_movement.h"

#include <algorithm>
#include <iterator>

#include "platform/db/query.h"
#include "reports/common/blank_sections.h"
#include "reports/common/params.h"
#include "reports/common/period.h"

namespace reports::blanks {

namespace rp = reports::param;

// A missing blank type counts as 0, and series 262 replaces the type by 12 before the settings are
// compared. A number can move more than once: with ma 5, type 5 becomes 13, and with kmv 13 it
// goes on to 37. The order of the tests is therefore part of the result.
int layoutNumber(std::optional<int> blankType, const std::string& series, const LayoutSettings& settings) {
    const std::int64_t ma = blankTypeSetting("ReportMA", settings.reportMA).toInt64();
    const std::int64_t ka = blankTypeSetting("ReportKA", settings.reportKA).toInt64();
    const std::int64_t kmv = blankTypeSetting("ReportKMV", settings.reportKMV).toInt64();
    const std::int64_t rzd = blankTypeSetting("ReportRZD", settings.reportRZD).toInt64();
    int layout = blankType.value_or(0);
    if (series == "262") layout = 12;
    // Each test sees what the earlier ones made of the number.
    if (ma == layout) layout = 13;
    if (ka == layout) layout = 13;
    if (kmv == layout) layout = 37;
    if (rzd == layout) layout = 44;
    if (settings.reportOP == layout) layout = 137;
    return layout;
}

// Numbers without a case, 3, 11 and 12 among them, share ReportBSO.xlt, as does layout 1 unless
// reportBSO555 is set. The fill functions write to fixed cells, so a change of template goes
// together with the function of that layout.
std::string layoutTemplate(int layout, bool reportBSO555) {
    switch (layout) {
    case 1: return reportBSO555 ? "ReportBSO555.xlt" : "ReportBSO.xlt";
    case 2:
    case 6: return "ReportBSOAP.xlt";
    case 4: return "ReportBSO497.xlt";
    case 5:
    case 137: return "ReportBSOS7.xlt";
    case 9: return "ReportBSOX8.xlt";
    case 13: return "ReportBSO01.xlt";
    case 15:
    case 16:
    case 22: return "ReportBSOU6.xlt";
    case 37: return "ReportBSO348.xlt";
    case 44: return "Движение БСО РЖД.xlt";
    default: return "ReportBSO.xlt";
    }
}

namespace {

// formKey is the length of the key that groups the numbers by form: with 2 the key is text such as
// 98, with 4 it has four characters.
std::vector<ListLine> listSection(ReportRun& run, Section section, const SectionOptions& options, int formKey = 0) {
    return readRuns(run, sectionStatement(section, options), run.params(), {formKey});
}

// The array reference fixes the size at four, so an options array of another length does not
// compile.
std::vector<std::vector<ListLine>> fourSections(ReportRun& run, const SectionOptions (&options)[4], int formKey = 0) {
    return readSectionRuns(run, options, run.params(), {formKey});
}

std::string firstDay(const ReportRun& run) { return dateText(run.period().begin); }
std::string lastDay(const ReportRun& run) { return dateText(run.period().end); }

std::string blankAndSeries(const ReportRun& run) {
    return run.params().text(rp::kBlankName) + "     Серия: " + run.params().text(param::kSeries);
}

// Moves the three columns of a section together: {1, 2, 3} by 1 gives {2, 3, 4}.
SectionColumns shifted(SectionColumns columns, int by) {
    return {columns.first + by, columns.last + by, columns.count + by};
}

// Four sections side by side from row 10, columns 1-3, 4-6, 8-10, 11-13.
constexpr SectionColumns kSideBySide[] = {{1, 2, 3}, {4, 5, 6}, {8, 9, 10}, {11, 12, 13}};
// The same one column to the right, the first column left for labels.
constexpr SectionColumns kBesideLabels[] = {{2, 3, 4}, {5, 6, 7}, {8, 9, 10}, {11, 12, 13}};

// The values are positional: series, penalty, person. kSeriesOnly stops after the first and leaves
// the rest at their defaults, so a member inserted among the first three would change what these
// lists mean.
const SectionOptions kSeriesPerson{true, Penalty::Kept, true};
const SectionOptions kSeriesOnly{true};
const SectionOptions kPersonOnly{false, Penalty::Kept, true};

// Wraps the array because a function cannot return a bare one. The order is opening, received,
// used, closing, and the fill functions index by it.
struct FourSections {
    SectionOptions options[4];
};

// The four sections as each layout selects them (layout 44 reads only the
// received and the used ones, by their own options).
FourSections sectionsOf(int layout) {
    switch (layout) {
    case 1:
    // The received section is left at the default options, without the person flag that the other
    // three set; the default case below also leaves that flag out for it.
    case 5: return {{kPersonOnly, {}, kPersonOnly, kPersonOnly}};
    case 3: {
        const SectionOptions options{true, Penalty::ExcludedExcept40, true, true};
        return {{options, options, options, options}};
    }
    case 4:
    case 9:
    case 37: {
        // The received section keeps penalties while the other three use ExcludedExcept40. The
        // opening one differs from penalty40 in unaliased alone, so it is made as a copy.
        const SectionOptions penalty40{true, Penalty::ExcludedExcept40, true};
        SectionOptions opening = penalty40;
        opening.unaliased = true;
        return {{opening, kSeriesPerson, penalty40, penalty40}};
    }
    case 13: {
        // The same pattern with Penalty::Excluded, but here the closing section is the unaliased
        // one.
        const SectionOptions penalty{true, Penalty::Excluded, true};
        SectionOptions closing = penalty;
        closing.unaliased = true;
        return {{penalty, kSeriesPerson, penalty, closing}};
    }
    case 15:
    case 16:
    case 22: {
        const SectionOptions options{false, Penalty::ExcludedExcept40, true, true};
        return {{options, options, options, options}};
    }
    default: return {{kSeriesPerson, kSeriesOnly, kSeriesPerson, kSeriesPerson}};
    }
}

// The temporary from sectionsOf lives until the call has returned, which is as long as its array
// is needed.
std::vector<std::vector<ListLine>> layoutSections(ReportRun& run, int layout, int formKey = 0) {
    return fourSections(run, sectionsOf(layout).options, formKey);
}

// ---- the default layout, blank type 6's labels, blank type 11's footer ----

const char* const kSoldOperations = "Where ((IDOPERATIONTYPE = 1)or(IDOPERATIONTYPE = 5))";
const char* const kVoidOperations = "Where IDOPERATIONTYPE = 3";

// operations is the whole Where line, and more conditions follow it with "and". A choice of two
// operation types therefore needs its own outer brackets, as in kSoldOperations: "and" binds
// tighter than "or", so without them type 1 would be counted for every blank type and every date.
std::vector<SqlLine> footerCount(const char* operations) {
    return {"Select  Count(distinct IDSELL) From vCupons", operations, "and IDBSO = 11", SqlLine::period()};
}

void footerOfType11(ReportRun& run, CellSink& sink, int row) {
    auto count = [&](const char* operations) {
        db::Query query(&run.transaction());
        addLines(query.sql(), footerCount(operations), run.params());
        query.open();
        // A Count without grouping gives one row even when nothing matches, so the field can be
        // read without a test and the line then shows 0.
        return query.field(0).asString();
    };
    // The rows count from the end of the lists: with row 20 the first line goes to row 25 and the
    // last to row 32.
    sink.text(row + 5, 1, "1. Корешки билетов реализованные " + count(kSoldOperations) + " шт.");
    sink.text(row + 6, 1, "2. Билеты и корешки билетов аннулированные " + count(kVoidOperations) + " шт.");
    sink.text(row + 7, 1, "3. Квитанции разных сборов и корешки квитанций разных сборов           шт.");
    sink.text(row + 9, 1, "К отчету приложены:");
    sink.text(row + 10, 1,
              "документы в количестве ____________________________ листов, в т.ч. доверенности "
              "_____________________________ шт.");
    sink.text(row + 11, 1,
              "Выдано бланков на сумму "
              "______________________________________________________________________________________ руб.");
    sink.text(row + 12, 1, "'_____' ______________________ 200__год");
}

// Serves the numbers without a case of their own in fillBlankMovement; 6 and 11 add to it. Layout
// 6 moves the lists one column right, to 2-4, 5-7, 9-11 and 12-14, which frees column 1 for form
// labels, and passes those labels for the opening section alone.
void fillDefault(int layout, ReportRun& run, CellSink& sink) {
    const Params& params = run.params();
    const int offset = layout == 6 ? 1 : 0;
    if (layout == 6) sink.text(2, 1, params.text(rp::kShortName));
    sink.text(3, 1, PeriodText(run.period(), "Отчетный период: "));
    sink.text(5, 2, params.text(rp::kBlankName));
    // The sections are read with two-character keys, so 98 gets its own name and a key such as 41
    // reads "итого по форме 41".
    const GroupLabels formLabels{
        1, [](const std::string& key) { return key == "98" ? std::string("КРС") : "итого по форме " + key; }};
    int lowest = 10;
    const std::vector<std::vector<ListLine>> sections = layoutSections(run, layout, 2);
    for (size_t s = 0; s < 4; ++s) {
        const GroupLabels* labels = layout == 6 && s == 0 ? &formLabels : nullptr;
        Placed placed = placeLines(sections[s], 10, shifted(kSideBySide[s], offset), sink, labels);
        lowest = std::max(lowest, placed.nextRow);
    }
    // Under the longest list, so that the footer never covers a run.
    if (layout == 11) footerOfType11(run, sink, lowest);
}

// ---- layout 3: the default's place, its own statements ----

void fillLayout3(ReportRun& run, CellSink& sink) {
    sink.text(3, 1, PeriodText(run.period(), "Отчетный период: "));
    sink.text(5, 2, blankAndSeries(run));
    const std::vector<std::vector<ListLine>> sections = layoutSections(run, 3, 2);
    // The returned places are dropped, since nothing is written under these lists.
    for (size_t s = 0; s < 4; ++s) placeLines(sections[s], 10, kSideBySide[s], sink);
}

// ---- kind blocks: layouts 1 and 5 ----

void grandRow(CellSink& sink, int row, const std::string& label, const std::vector<std::int32_t>& totals) {
    // totals is indexed by section, so it needs at least four entries. The columns are the ones
    // the lists themselves were placed in.
    for (size_t s = 0; s < 4; ++s) {
        sink.text(row, kBesideLabels[s].first, label);
        sink.integer(row, kBesideLabels[s].count, totals[s]);
    }
}

void fillLayout1(ReportRun& run, CellSink& sink) {
    sink.text(2, 10, "Период " + firstDay(run) + " - " + lastDay(run));
    sink.text(5, 2, "Остаток на " + firstDay(run));
    sink.text(5, 11, "Остаток на " + lastDay(run));
    sink.text(3, 1, "Морвела " + run.params().text(rp::kShortName));
    KindLayout layout;
    layout.startRow = 8;
    // The position in this list is the kind's number used below: 0 for БПУ, 1 for 44, 2 for МСО.
    // Reordering the kinds means changing lowerTotalKind and the test in afterTotal too.
    layout.kinds = {{"БПУ", "БПУ :", {"", "100000000"}},
                    {"44", "44 :", {"4100000000", ""}},
                    {"МСО", "МСО :", {"100000000", "4100000000"}}};
    for (const SectionColumns& columns : kBesideLabels) layout.sections.push_back({columns});
    layout.lowerTotalKind = 2;
    // Gets a kind's number and its total row. After kind 1 it writes one more row with the totals
    // so far and returns 1, the number of rows it added; for another kind it adds nothing and
    // returns 0. With the total in row 20 the extra line goes to row 21.
    layout.afterTotal = [](size_t kind, int totalRow, const std::vector<std::int32_t>& grand, CellSink& cells) {
        if (kind != 1) return 0;
        grandRow(cells, totalRow + 1, "Всего (БПУ + 44) ", grand);
        return 1;
    };
    KindsPlaced placed = placeKinds(layout, layoutSections(run, 1), sink);
    grandRow(sink, placed.grandRow, "Всего БСО ", placed.grand);
}

void fillLayout5(ReportRun& run, CellSink& sink) {
    const Params& params = run.params();
    sink.text(3, 8, firstDay(run) + " - " + lastDay(run));
    sink.text(7, 2, "Наличие на начало периода " + firstDay(run));
    sink.text(7, 11, "Остаток на конец периода " + lastDay(run));
    sink.text(3, 3, params.text(rp::kShortName));
    sink.text(5, 4, params.text(rp::kPhone));
    sink.text(5, 9, params.text(rp::kEmail));
    sink.text(3, 6, params.text(rp::kCode));
    if (params.text(rp::kBlankName) == "348") {
        sink.text(2, 5, "348");
        sink.text(2, 2, "");
    }
    KindLayout layout;
    layout.startRow = 10;
    // The windows go by the leading digits of ten-digit numbers: 4020000123 falls into 401/402,
    // whose bounds span two prefixes. They do not all adjoin, so a number such as 4350000000 lies
    // in none of them.
    layout.kinds = {{"БСГН", "БCГН :", {"", "100000000"}},
                    {"24", "24 :", {"2400000000", "2500000000"}},
                    {"44", "44 :", {"4400000000", "4500000000"}},
                    {"42", "42 :", {"4200000000", "4300000000"}},
                    {"401/402", "401/402 :", {"4010000000", "4030000000"}},
                    {"451/452", "451/452 :", {"4510000000", "4530000000"}}};
    for (const SectionColumns& columns : kBesideLabels) layout.sections.push_back({columns});
    // Index 1 is the received section; it exists only after the loop above has filled the list.
    layout.sections[1].emptyStillAdvances = true;
    // Kinds count from 0, so 5 is the last of the six above.
    layout.lowerTotalKind = 5;
    KindsPlaced placed = placeKinds(layout, layoutSections(run, 5), sink);
    const int g = placed.grandRow;
    for (size_t s = 0; s < 4; ++s) {
        sink.text(g, kBesideLabels[s].first, "Всего  ");
        sink.integer(g, kBesideLabels[s].count, placed.grand[s]);
    }
    // The signatures hang on the grand total row, three and six rows below it, so they move down
    // with longer lists.
    sink.text(g + 3, 3, "Руководитель Морвела" + std::string(31, ' ') + params.text(rp::kDirector));
    sink.text(g + 6, 3, "Главный бухгалтер" + std::string(37, ' ') + params.text(rp::kBuhgalter));
}

// ---- layout 2: three kinds by the records' numbers, form labels ----

void fillLayout2(ReportRun& run, CellSink& sink) {
    sink.text(3, 1, PeriodText(run.period(), "за период с "));
    sink.text(2, 1, run.params().text(rp::kShortName));
    // The flag moves the lower bound of the third kind from 6150000000 to 6160000000 and opens the
    // excluded window over the gap. Number 6155000000 is then in no kind and is dropped by the
    // excluded test; without the flag it belongs to the third kind.
    const bool exclude615 = run.params().flag(param::kExclude615);
    const NumberWindow kinds[] = {{"6100000000", "6130000000"},
                                  {"6130000000", "6150000000"},
                                  {exclude615 ? "6160000000" : "6150000000", ""}};
    const NumberWindow excluded{"6150000000", exclude615 ? "6160000000" : "6150000000"};
    // Each section's runs per block, made as the rows come: a block per
    // kind, and blanks in no kind (below 6100000000, not numbers) in one
    // more block.
    const size_t othersBlock = std::size(kinds);
    // Four sections by four blocks. The scans group on three-character keys, which the labels for
    // 611, 613 and 619 below rely on.
    std::vector<std::vector<RunScan>> scans(4, std::vector<RunScan>(othersBlock + 1, RunScan({3})));
    bool others = false;
    // Each record goes straight to the scan of its section and block, so the rows need not be
    // collected first. The search takes the first kind that contains the number; running past the
    // last kind gives othersBlock.
    eachSectionRecord(run, sectionsOf(2).options, run.params(), [&](size_t section, BlankRecord record) {
        size_t block = 0;
        while (block < othersBlock && !kinds[block].contains(record.number)) ++block;
        // This stands before others is set, so numbers that are dropped do not open the extra
        // block.
        if (block == othersBlock && excluded.contains(record.number)) return;
        others = others || block == othersBlock;
        scans[section][block].add(std::move(record));
    });

    const GroupLabels openingLabels{1, [](const std::string& key) {
        if (key == "611") return std::string("Форма Е");
        if (key == "613") return std::string("Форма D");
        if (key == "619") return std::string("Форма МСО");
        return "итого по форме " + key;
    }};
    // A copy that differs in onEndedGroups alone. The used and closing sections get no labels.
    GroupLabels receivedLabels = openingLabels;
    receivedLabels.onEndedGroups = false;
    const GroupLabels* labels[] = {&openingLabels, &receivedLabels, nullptr, nullptr};
    const SectionColumns columns[] = {{2, 3, 4}, {5, 6, 7}, {9, 10, 11}, {12, 13, 14}};
    // Both are offsets from row 10. If the longest list of the first block returns next row 17,
    // lowest is 7 and base becomes 8, so the second block starts at row 18 in all four sections.
    // lowest is kept across the blocks and never shrinks.
    int base = 0;
    int lowest = 0;
    // The block of other numbers is placed only when such a number was met; otherwise it would
    // still push the signature lines down.
    const size_t blocks = std::size(kinds) + (others ? 1 : 0);
    for (size_t k = 0; k < blocks; ++k) {
        for (size_t s = 0; s < 4; ++s) {
            Placed placed = placeLines(scans[s][k].finish(), base + 10, columns[s], sink, labels[s]);
            lowest = std::max(lowest, placed.nextRow - 10);
        }
        base = lowest + 1;
    }
    // With base 8 after the last block, the two signature lines go to rows 20 and 22.
    sink.text(base + 12, 2, "Отчет сдал кассир " + std::string(52, '_') + " ");
    sink.text(base + 14, 2, "Отчет и документы принял и проверил экономист АВС " + std::string(20, '_') + " ");
}

// ---- layout 13: a two-by-two grid ----

void fillLayout13(ReportRun& run, CellSink& sink) {
    const Params& params = run.params();
    sink.text(3, 1, PeriodText(run.period(), "Отчетный период: "));
    sink.text(5, 2, blankAndSeries(run));
    const std::vector<std::vector<ListLine>> sections = layoutSections(run, 13);
    Placed opening = placeLines(sections[0], 8, {1, 2, 3}, sink);
    Placed received = placeLines(sections[1], 8, {4, 5, 6}, sink);
    // The lower grid starts under the longer upper list, the signatures
    // under the longer lower one: a long list never covers other cells.
    const int lower = std::max({43, opening.nextRow, received.nextRow});
    Placed used = placeLines(sections[2], lower, {1, 2, 3}, sink);
    Placed left = placeLines(sections[3], lower, {4, 5, 6}, sink);
    // Short lists leave the signatures at rows 76 and 78; if a lower list returns next row 80,
    // they go to 80 and 82.
    const int signature = std::max({76, used.nextRow, left.nextRow});
    sink.text(signature, 5, params.text(rp::kDirector));
    sink.text(signature + 2, 5, params.text(rp::kBuhgalter));
}

// ---- layouts 4, 9 and 37: stacked sections with totals ----

void fillStacked(ReportRun& run, CellSink& sink) {
    sink.text(7, 1, PeriodText(run.period(), "Отчетный период: "));
    sink.text(5, 1, "Агент " + run.params().text(rp::kShortName));
    const char* titles[] = {"1. Остаток на начало периода", "2. Получено в течении периода",
                            "3. Израсходовано за отчетный период", "4. Остаток на конец периода"};
    std::vector<StackedSection> sections;
    // The four sections differ in their title alone. The titles must stand in the order of the
    // lists, because placeStacked gets the two separately.
    for (const char* title : titles) {
        StackedSection section;
        section.title = {{2, title}, {3, "а/билет"}};
        section.blankAfterRuns = true;
        section.columns = {4, 5, 6};
        section.totalLabelColumn = 2;
        section.totalLabel = "Итого по всем формам: ";
        section.totalColumn = 6;
        sections.push_back(std::move(section));
    }
    // The 4 stands for layouts 9 and 37 as well, since sectionsOf gives the three the same
    // options. If those cases are ever split, the layout number has to be passed in here.
    placeStacked(sections, layoutSections(run, 4), 12, sink);
}

// ---- layouts 15, 16 and 22 ----

void fillLayout15(int layout, ReportRun& run, CellSink& sink) {
    // Layout 22 shares this function with 15 and 16 but has its own wording, adds 262 to the first
    // title and writes nothing in column 2 beside the runs.
    const bool code262 = layout == 22;
    sink.text(2, 1, (code262 ? "к отчету Морвела с " : "период с ") + firstDay(run) + " по " + lastDay(run));
    const char* titles[] = {"Остаток на начало периода", code262 ? "Приход" : "Получено",
                            code262 ? "Расход" : "Использовано", code262 ? "Остаток " : "Остаток на конец периода"};
    const char* labels[] = {"Итого остаток: ", "Итого приход: ", "Итого расход: ", "Итого остаток: "};
    std::vector<StackedSection> sections;
    for (size_t s = 0; s < 4; ++s) {
        StackedSection section;
        section.title = {{1, titles[s]}};
        if (s == 0 && code262) section.title.push_back({2, "262"});
        // Only the second section sets titleOwnRow and only the fourth totalOnlyWithRuns. Both go
        // by the index, so they depend on the order of the titles.
        section.titleOwnRow = s == 1;
        section.columns = {3, 4, 5};
        section.totalLabelColumn = 4;
        section.totalLabel = labels[s];
        section.totalColumn = 5;
        section.totalOnlyWithRuns = s == 3;
        if (!code262)
            section.runCells = [](const ListLine& run, int row, CellSink& cells) {
                // The first four characters of the run's first number, 4101 for 4101000123. A
                // shorter number is written whole, as substr stops at the end of the string.
                cells.text(row, 2, run.first.substr(0, 4));
            };
        sections.push_back(std::move(section));
    }
    placeStacked(sections, layoutSections(run, layout), 12, sink);
}

// ---- layout 44: the railway ten-day register ----

void fillLayout44(ReportRun& run, CellSink& sink) {
    // The number of the ten days comes from the first day of the period alone: days 1 to 10 give
    // 1, days 11 to 20 give 2 and later days give 3.
    const db::DateTime& begin = run.period().begin;
    const char* tenDays = begin.day < 11 ? "1" : begin.day <= 20 ? "2" : "3";
    // Months below 10 get a leading zero, so 3 becomes 03.
    const std::string month = (begin.month < 10 ? "0" : "") + std::to_string(begin.month);
    sink.text(8, 1, std::string("Реест движения бланков за ") + tenDays + " декаду " + month + " месяца " +
                        std::to_string(begin.year) + "г.  По кассе №");
    // These two reads do not go through sectionsOf. blankMovementStatements repeats the same pairs
    // of section and options and has to be changed along with them.
    placeLines(listSection(run, Section::Received, kSeriesOnly, 2), 12, {3, 4, 5}, sink);
    placeLines(listSection(run, Section::Used, kSeriesPerson, 2), 12, {6, 7, 8}, sink);
}

// ---- layout 137: four-character form groups, the issuer's header ----

void fillLayout137(ReportRun& run, CellSink& sink) {
    const Params& params = run.params();
    sink.text(3, 8, PeriodText(run.period(), "за период с "));
    sink.text(3, 3, params.text(rp::kShortName));
    sink.text(2, 2, "Эмитет БСО: ООО пр-е 'ГАЗПРОМ АВИА'");
    sink.text(2, 5, "ОП");
    sink.text(3, 6, "07КРЛ");
    sink.text(7, 1, "Серия");
    sink.text(1, 1, "Движение БСО");
    // The four-character key serves as its own label. The opening and received sections get these
    // labels, the used and closing ones none.
    const GroupLabels keys{1, [](const std::string& key) { return key; }};
    std::vector<std::int32_t> totals;
    int closingEnd = 10;
    const std::vector<std::vector<ListLine>> sections = layoutSections(run, 137, 4);
    for (size_t s = 0; s < 4; ++s) {
        Placed placed = placeLines(sections[s], 10, kSideBySide[s], sink, s < 2 ? &keys : nullptr);
        totals.push_back(placed.total);
        closingEnd = placed.nextRow;
    }
    sink.text(closingEnd + 1, 1, "Итого");
    // totals was filled in section order, so its entries go to the count columns 3, 6, 10 and 13.
    for (size_t s = 0; s < 4; ++s) sink.integer(closingEnd + 1, kSideBySide[s].count, totals[s]);
    sink.text(closingEnd + 3, 2, "Руководитель" + std::string(31, ' ') + params.text(rp::kDirector));
    sink.text(closingEnd + 6, 2, "Главный бухгалтер" + std::string(26, ' ') + params.text(rp::kBuhgalter));
}

}  // namespace

// The cases here, in sectionsOf and in layoutTemplate go by the same numbers. A number without a
// case, such as 12, gets the default in all three; 6 and 11 reach the default here and are told
// apart inside fillDefault.
void fillBlankMovement(int layout, ReportRun& run, CellSink& sink) {
    switch (layout) {
    case 1: fillLayout1(run, sink); break;
    case 2: fillLayout2(run, sink); break;
    case 3: fillLayout3(run, sink); break;
    case 4:
    case 9:
    case 37: fillStacked(run, sink); break;
    case 5: fillLayout5(run, sink); break;
    case 13: fillLayout13(run, sink); break;
    case 15:
    case 16:
    case 22: fillLayout15(layout, run, sink); break;
    case 44: fillLayout44(run, sink); break;
    case 137: fillLayout137(run, sink); break;
    default: fillDefault(layout, run, sink); break;
    }
}

// Layout 44 is answered first because it has only two statements with options of their own. Layout
// 11 adds its two footer counts after the four sections.
std::vector<std::vector<SqlLine>> blankMovementStatements(int layout) {
    if (layout == 44) return {sectionStatement(Section::Received, kSeriesOnly), sectionStatement(Section::Used, kSeriesPerson)};
    std::vector<std::vector<SqlLine>> all = sectionStatements(sectionsOf(layout).options);
    if (layout == 11) {
        all.push_back(footerCount(kSoldOperations));
        all.push_back(footerCount(kVoidOperations));
    }
    return all;
}

// layout is captured by value, since the job is run after this function has returned. reportBSO555
// decides the template only and has no part in the filling.
ReportJob blankMovementJob(int layout, bool reportBSO555) {
    return ReportJob{layoutTemplate(layout, reportBSO555), [layout](ReportRun& run, workbook::Workbook& book) {
                         WorkbookSink sink(book);
                         fillBlankMovement(layout, run, sink);
                     }};
}

}  // namespace reports::blanks
