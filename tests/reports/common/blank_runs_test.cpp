// The blank-run engine without a database: which records make a run, form
// groups and their subtotal rows, number windows, kind blocks with their
// totals and the block of runs in no kind, and the stacked placement.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "reports/common/blank_runs.h"

namespace {

using namespace reports::blanks;
using workbook::CellValue;

// Holder and series stay empty and the list's order is kept, so the engine sees the records
// exactly as a test wrote them, unsorted text order and duplicates included.
std::vector<BlankRecord> numbers(const std::vector<std::string>& list) {
    std::vector<BlankRecord> records;
    for (const std::string& n : list) records.push_back({n, "", ""});
    return records;
}

// A line as "first-last:count", "|key:subtotal" (an ended group) or
// "$key:subtotal" (the last group).
std::string show(const ListLine& line) {
    // A subtotal is a floating-point value; going through an integer prints 3 as "3" and not
    // "3.000000", so the expected strings can stay short.
    auto number = [](double v) { return std::to_string(static_cast<long long>(v)); };
    switch (line.kind) {
    case ListLine::Run: return line.first + "-" + line.last + ":" + std::to_string(line.count);
    case ListLine::GroupEnd: return "|" + line.key + ":" + number(line.subtotal);
    case ListLine::LastGroup: return "$" + line.key + ":" + number(line.subtotal);
    }
    // Reached only by a kind outside the three cases; the "?" then makes the comparison fail
    // visibly.
    return "?";
}

// Keeps the order of the lines, so one comparison of vectors checks their number, content and
// sequence together.
std::vector<std::string> shown(const std::vector<ListLine>& lines) {
    std::vector<std::string> out;
    for (const ListLine& line : lines) out.push_back(show(line));
    return out;
}

// The number is counted up as text of digits: 0199 carries to 0200 with its leading zero kept, and
// 999 grows to 1000 because no digit is left to take the carry. The result is empty for an empty
// string or for any character that is not a digit, a leading space or minus sign included.
// 4219999999 is beyond a signed 32-bit integer and must still count on correctly.
TEST(BlankNumbers, NextNumberKeepsTheWidth) {
    struct Case {
        const char* number;
        std::optional<std::string> next;
    };
    const Case cases[] = {
        {"0100", "0101"}, {"0199", "0200"}, {"999", "1000"}, {"0", "1"}, {"4219999999", "4220000000"},
        {"09", "10"},     {"", std::nullopt}, {"12A4", std::nullopt}, {" 100", std::nullopt}, {"-1", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(nextNumber(c.number), c.next) << c.number;
}

// A window takes its lower bound and leaves out its upper one, so windows that meet share no
// number: 100000000 is outside the first and inside the second. An empty bound is open. The
// comparison goes by value, not by text; as text 99999999 would sort after 100000000. An empty
// number lies in no window, just like one with a letter.
TEST(BlankNumbers, WindowsIncludeTheirLowerBound) {
    struct Case {
        const char* from;
        const char* below;
        const char* number;
        bool inside;
    };
    const Case cases[] = {
        {"", "100000000", "99999999", true},
        {"", "100000000", "100000000", false},
        {"", "100000000", "0099999999", true},  // leading zeros do not count
        {"100000000", "4100000000", "100000000", true},
        {"100000000", "4100000000", "4099999999", true},
        {"100000000", "4100000000", "4100000000", false},
        {"4100000000", "", "4100000000", true},
        {"4100000000", "", "41000000000", true},
        {"2400000000", "2500000000", "2400000000", true},
        {"", "", "5", true},
        {"", "", "61A0", false},  // not a number: in no window
        {"", "1000", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ((NumberWindow{c.from, c.below}.contains(c.number)), c.inside)
            << c.number << " in [" << c.from << ", " << c.below << ")";
}

// A run goes on only while the record's text equals the next number of the record before it. So
// 500 after 500 starts a new run, since 501 was due, and 0100 does not follow 99, whose next
// number is 100. Nothing is sorted: 1000, 1001, 998, 999 gives two runs in that order. A number
// without a successor, such as 12A4, stays a run of one.
TEST(BlankRuns, RunsOfConsecutiveNumbers) {
    struct Case {
        const char* what;
        std::vector<std::string> numbers;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"a gap", {"100", "101", "102", "104"}, {"100-102:3", "104-104:1"}},
        {"one blank", {"4010000005"}, {"4010000005-4010000005:1"}},
        {"leading zeros continue", {"0100", "0101"}, {"0100-0101:2"}},
        {"a carry keeps the width", {"0198", "0199", "0200"}, {"0198-0200:3"}},
        {"duplicates", {"500", "500"}, {"500-500:1", "500-500:1"}},
        {"text order of mixed widths", {"1000", "1001", "998", "999"}, {"1000-1001:2", "998-999:2"}},
        {"a width change is a break", {"99", "0100"}, {"99-99:1", "0100-0100:1"}},
        {"a carry into a new digit", {"099", "100"}, {"099-100:2"}},
        {"not all digits: a run of one", {"12A4", "12A5", "126", "127"}, {"12A4-12A4:1", "12A5-12A5:1", "126-127:2"}},
        {"an empty number", {"", "1", "2"}, {"-:1", "1-2:2"}},
        {"empty section", {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(shown(listRuns(numbers(c.numbers))), c.lines) << c.what;
}

// The next number is that of the record which broke the run, not the run's last number plus one:
// 5001 is followed by 502 here, not 5002. The last run has no such record and falls back to its
// own end.
TEST(BlankRuns, NextNumberOfEachRun) {
    std::vector<ListLine> lines = listRuns(numbers({"5001", "502", "503"}));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].next, "502");
    EXPECT_EQ(lines[1].next, "503");  // the last record itself
}

// With the flag set, 102 starts a run although it follows 101, because the holder changes there.
// The series does not split: 100 and 101 differ in it and share one run. The leading 0 asks for no
// form groups, so no subtotal lines appear in either list.
TEST(BlankRuns, AChangeOfHolderEndsARun) {
    std::vector<BlankRecord> records = {{"100", "Иванова", "АА"}, {"101", "Иванова", "АБ"}, {"102", "Петрова", "АБ"},
                                        {"103", "Петрова", "АБ"}};
    EXPECT_EQ(shown(listRuns(records, {0, true})), (std::vector<std::string>{"100-101:2", "102-103:2"}));
    EXPECT_EQ(shown(listRuns(records, {0, false})), (std::vector<std::string>{"100-103:4"}));
    std::vector<ListLine> lines = listRuns(records, {0, true});
    EXPECT_EQ(lines[0].holder, "Иванова");
    EXPECT_EQ(lines[0].series, "АБ");  // the run's last record
    EXPECT_EQ(lines[1].holder, "Петрова");
}

// The group key is the first characters of the number, up to the given length. A group ends when
// the key changes, and a run counts wholly in the group where it finishes. With 6198 to 6201 the
// key turns to 62 while the run is still open, so group 61 is closed first with 0 and all four
// blanks go to 62. When the run breaks at the same record as the key, as at 9801, the run line
// comes before its group's subtotal.
TEST(BlankRuns, FormGroups) {
    struct Case {
        const char* what;
        int length;
        std::vector<std::string> numbers;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"two groups", 2, {"6101", "6102", "6103", "9801", "9802"}, {"6101-6103:3", "|61:3", "9801-9802:2", "$98:2"}},
        {"a run across the boundary", 2, {"6198", "6199", "6200", "6201"}, {"|61:0", "6198-6201:4", "$62:4"}},
        {"a later run across", 2, {"6150", "6198", "6199", "6200"}, {"6150-6150:1", "|61:1", "6198-6200:3", "$62:3"}},
        {"one group", 2, {"6101", "6103"}, {"6101-6101:1", "6103-6103:1", "$61:2"}},
        {"one blank", 3, {"6110000001"}, {"6110000001-6110000001:1", "$611:1"}},
        {"a short number is its own key", 4, {"12", "4210000001"}, {"12-12:1", "|12:1", "4210000001-4210000001:1",
                                                                      "$4210:1"}},
        {"form keys of four", 4, {"4210000001", "4210000002", "4210000003", "4210000007", "4220000000", "4220000001"},
         {"4210000001-4210000003:3", "4210000007-4210000007:1", "|4210:4", "4220000000-4220000001:2", "$4220:2"}},
    };
    for (const Case& c : cases) EXPECT_EQ(shown(listRuns(numbers(c.numbers), {c.length})), c.lines) << c.what;
}

using Cells = std::map<std::string, CellValue>;

// Columns count from 1 and have no zero digit, hence the c - 1 in both steps: 26 gives Z and
// stops, 27 gives A, then carries 1 for another A, making AA.
std::string address(int row, int column) {
    std::string letters;
    for (int c = column; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), char('A' + (c - 1) % 26));
    return letters + std::to_string(row);
}

// Takes over all that was written, so comparing with a full map also catches a cell that should
// have stayed empty.
Cells cellsOf(const TableSink& sink) {
    Cells cells;
    for (const auto& [at, value] : sink.cells) cells[address(at.first, at.second)] = value;
    return cells;
}

// Each list line takes one row from row 10: the end of 61, the run 6198 to 6200, the end of 62,
// the run 9801, the last group 98. The total adds the runs alone, 3 + 1 = 4; counting the subtotal
// rows as well would double it. The label function sees the bare key and may replace the whole
// text, as it does for 98.
TEST(BlankPlacement, SubtotalRowsAndLabels) {
    TableSink sink;
    GroupLabels labels{1, [](const std::string& key) { return key == "98" ? std::string("КРС") : "итого по форме " + key; }};
    Placed placed = placeLines(listRuns(numbers({"6198", "6199", "6200", "9801"}), {2}), 10, {2, 3, 4}, sink, &labels);
    EXPECT_EQ(cellsOf(sink), (Cells{
                                 {"A10", CellValue("итого по форме 61")},  // subtotal 0: the label alone
                                 {"B11", CellValue("6198")}, {"C11", CellValue("6200")}, {"D11", CellValue(3)},
                                 {"A12", CellValue("итого по форме 62")}, {"D12", CellValue(3.0)},
                                 {"B13", CellValue("9801")}, {"C13", CellValue("9801")}, {"D13", CellValue(1)},
                                 {"A14", CellValue("КРС")}, {"D14", CellValue(1.0)},
                             }));
    EXPECT_EQ(placed.nextRow, 14);  // the last subtotal's row
    EXPECT_EQ(placed.total, 4);
}

// The ended group 61 still gets its row and its subtotal of 2, but no label; only the last group,
// 62, is named.
TEST(BlankPlacement, LastGroupOnlyLabel) {
    TableSink sink;
    GroupLabels labels{1, [](const std::string& key) { return key; }, false, true};
    placeLines(listRuns(numbers({"611", "612", "621"}), {2}), 10, {4, 5, 6}, sink, &labels);
    EXPECT_EQ(cellsOf(sink), (Cells{
                                 {"D10", CellValue("611")}, {"E10", CellValue("612")}, {"F10", CellValue(2)},
                                 {"F11", CellValue(2.0)},
                                 {"D12", CellValue("621")}, {"E12", CellValue("621")}, {"F12", CellValue(1)},
                                 {"A13", CellValue("62")}, {"F13", CellValue(1.0)},
                             }));
}

// Layout 1's three kinds: four sections side by side from row 8.
KindLayout kindsOfLayoutOne() {
    KindLayout layout;
    layout.startRow = 8;
    // The order here is the order down the sheet, not that of the numbers: the third window lies
    // between the other two. The bounds meet without overlapping, so 100000000 belongs to the
    // third kind and 4100000000 to the second, and a run is not counted twice.
    layout.kinds = {{"БПУ", "БПУ :", {"", "100000000"}},
                    {"44", "44 :", {"4100000000", ""}},
                    {"МСО", "МСО :", {"100000000", "4100000000"}}};
    layout.sections = {{{2, 3, 4}}, {{5, 6, 7}}, {{8, 9, 10}}, {{11, 12, 13}}};
    // Index into the kinds. That kind's total stands one row lower than it otherwise would: with
    // no runs at all its label is in row 11 and its total in row 12, while the first kind has both
    // in row 8.
    layout.lowerTotalKind = 2;
    // Called with the kind just finished and its total row; the result is the number of extra rows
    // used, so the next kind starts below them. The sum is read from grand once the second kind is
    // done, before the third has its turn, which ties it to the order of the kinds. With the
    // second total in row 9 the sum goes to row 10 and the third kind starts in row 11.
    layout.afterTotal = [](size_t kind, int row, const std::vector<std::int32_t>& grand, CellSink& sink) {
        if (kind != 1) return 0;
        for (int s = 0; s < 4; ++s) {
            // The sections are three columns wide from column 2, so 2 + 3s is a section's first
            // column and 4 + 3s its count column; both must agree with the section columns set
            // above.
            sink.text(row + 1, 2 + 3 * s, "Всего (БПУ + 44) ");
            sink.integer(row + 1, 4 + 3 * s, grand[static_cast<size_t>(s)]);
        }
        return 1;
    };
    return layout;
}

// The label goes to the middle column of each section and the count to its last. Zeros are the
// default because a section without runs still shows a 0, not an empty cell.
void addTotalRow(Cells& cells, int row, const std::string& label, std::vector<int> totals = {0, 0, 0, 0}) {
    for (int s = 0; s < 4; ++s) {
        cells[address(row, 3 + 3 * s)] = CellValue("Итого " + label);
        cells[address(row, 4 + 3 * s)] = CellValue(totals[static_cast<size_t>(s)]);
    }
}
// Unlike a kind's total, this label stands in the first column of each section and is written as
// given.
void addSumRow(Cells& cells, int row, const std::string& label, std::vector<int> totals = {0, 0, 0, 0}) {
    for (int s = 0; s < 4; ++s) {
        cells[address(row, 2 + 3 * s)] = CellValue(label);
        cells[address(row, 4 + 3 * s)] = CellValue(totals[static_cast<size_t>(s)]);
    }
}

TEST(BlankKinds, EmptySectionsGiveLabelsAndZeroTotals) {
    TableSink sink;
    KindsPlaced placed = placeKinds(kindsOfLayoutOne(), {{}, {}, {}, {}}, sink);
    Cells expected{{"A8", CellValue("БПУ")}, {"A9", CellValue("44")}, {"A11", CellValue("МСО")}};
    addTotalRow(expected, 8, "БПУ :");
    addTotalRow(expected, 9, "44 :");
    addSumRow(expected, 10, "Всего (БПУ + 44) ");
    addTotalRow(expected, 12, "МСО :");
    EXPECT_EQ(cellsOf(sink), expected);
    EXPECT_EQ(placed.grandRow, 13);
}

// The four sections share their rows, so runs in one push the totals of all four down. The second
// kind has no runs here, yet its total is in row 15, two below its label in row 13; in the wholly
// empty layout both share row 9.
TEST(BlankKinds, TwoRunsOfTheFirstKindInTheOpeningBalance) {
    TableSink sink;
    std::vector<ListLine> opening = listRuns(numbers({"10", "11", "15"}));
    KindsPlaced placed = placeKinds(kindsOfLayoutOne(), {opening, {}, {}, {}}, sink);
    Cells expected{{"A8", CellValue("БПУ")}, {"A13", CellValue("44")}, {"A17", CellValue("МСО")},
                   {"B8", CellValue("10")}, {"C8", CellValue("11")}, {"D8", CellValue(2)},
                   {"B9", CellValue("15")}, {"C9", CellValue("15")}, {"D9", CellValue(1)}};
    addTotalRow(expected, 12, "БПУ :", {3, 0, 0, 0});
    addTotalRow(expected, 15, "44 :");
    addSumRow(expected, 16, "Всего (БПУ + 44) ", {3, 0, 0, 0});
    addTotalRow(expected, 20, "МСО :");
    EXPECT_EQ(cellsOf(sink), expected);
    EXPECT_EQ(placed.grandRow, 21);
    EXPECT_EQ(placed.grand, (std::vector<std::int32_t>{3, 0, 0, 0}));
}

// A run keeps its place in the section's list within a kind's block. 502 is second in the list, so
// it goes to row 11, one below the start of the block, and row 10 holds just the kind's label.
// 5001 is first and lands on the first row of its own block, 15.
TEST(BlankKinds, AWindowSkippingTheFirstRunLeavesItsRowEmpty) {
    KindLayout layout;
    layout.startRow = 10;
    layout.kinds = {{"малые", "малые :", {"", "1000"}}, {"большие", "большие :", {"1000", ""}}};
    layout.sections = {{{2, 3, 4}}};
    TableSink sink;
    KindsPlaced placed = placeKinds(layout, {listRuns(numbers({"5001", "502"}))}, sink);
    EXPECT_EQ(cellsOf(sink), (Cells{
                                 {"A10", CellValue("малые")},
                                 {"B11", CellValue("502")}, {"C11", CellValue("502")}, {"D11", CellValue(1)},
                                 {"C14", CellValue("Итого малые :")}, {"D14", CellValue(1)},
                                 {"A15", CellValue("большие")},
                                 {"B15", CellValue("5001")}, {"C15", CellValue("5001")}, {"D15", CellValue(1)},
                                 {"C17", CellValue("Итого большие :")}, {"D17", CellValue(1)},
                             }));
    EXPECT_EQ(placed.grandRow, 18);
}

// The extra block is laid out like a kind, with the same places for runs: 3000000000 is second in
// its section and goes to row 14, while 30A1 is first in the other and goes to row 13. Its blanks
// join the grand totals, giving 1 + 1 = 2 for the first section and 1 for the second.
TEST(BlankKinds, RunsInNoWindowMakeOneMoreBlock) {
    KindLayout layout;
    layout.startRow = 10;
    layout.kinds = {{"24", "24 :", {"2400000000", "2500000000"}}};
    layout.sections = {{{2, 3, 4}}, {{5, 6, 7}, true}};
    TableSink sink;
    // The lower bound belongs to the kind; 3000000000 and a number with a
    // letter lie in no window.
    KindsPlaced placed = placeKinds(
        layout, {listRuns(numbers({"2400000000", "3000000000"})), listRuns(numbers({"30A1"}))}, sink);
    EXPECT_EQ(cellsOf(sink), (Cells{
                                 {"A10", CellValue("24")},
                                 {"B10", CellValue("2400000000")}, {"C10", CellValue("2400000000")}, {"D10", CellValue(1)},
                                 {"C12", CellValue("Итого 24 :")}, {"D12", CellValue(1)},
                                 {"F12", CellValue("Итого 24 :")}, {"G12", CellValue(0)},
                                 {"A13", CellValue("Прочие")},
                                 {"E13", CellValue("30A1")}, {"F13", CellValue("30A1")}, {"G13", CellValue(1)},
                                 {"B14", CellValue("3000000000")}, {"C14", CellValue("3000000000")}, {"D14", CellValue(1)},
                                 {"C17", CellValue("Итого Прочие :")}, {"D17", CellValue(1)},
                                 {"F17", CellValue("Итого Прочие :")}, {"G17", CellValue(1)},
                             }));
    EXPECT_EQ(placed.grandRow, 18);
    EXPECT_EQ(placed.grand, (std::vector<std::int32_t>{2, 1}));
}

// A window with both bounds open takes every number made of digits, so nothing is left over and
// the extra block must not appear, not even as a label with zeros.
TEST(BlankKinds, NoOthersBlockWhenEveryRunHasAKind) {
    KindLayout layout;
    layout.startRow = 10;
    layout.kinds = {{"все", "все :", {}}};
    layout.sections = {{{2, 3, 4}}};
    TableSink sink;
    placeKinds(layout, {listRuns(numbers({"1", "2"}))}, sink);
    for (const auto& [at, value] : cellsOf(sink)) EXPECT_NE(value, CellValue("Прочие")) << at;
}

TEST(BlankStacked, SectionsWithTitlesAndTotals) {
    // The two sections differ in their title alone, so any difference in their layout comes from
    // the runs they are given.
    auto section = [](const char* title) {
        StackedSection s;
        s.title = {{2, title}, {3, "а/билет"}};
        s.blankAfterRuns = true;
        s.columns = {4, 5, 6};
        s.totalLabelColumn = 2;
        s.totalLabel = "Итого по всем формам: ";
        s.totalColumn = 6;
        return s;
    };
    TableSink sink;
    // Lines are matched to sections by position. The empty first section takes two rows, title and
    // total, with no spare row. The second has its title in row 14, the run in 15, the blank row
    // 16 that follows runs, and the total in 17. The returned 18 is the first row below it all.
    int row = placeStacked({section("1."), section("2.")}, {{}, listRuns(numbers({"7", "8"}))}, 12, sink);
    EXPECT_EQ(cellsOf(sink), (Cells{
                                 {"B12", CellValue("1.")}, {"C12", CellValue("а/билет")},
                                 {"B13", CellValue("Итого по всем формам: ")}, {"F13", CellValue(0)},
                                 {"B14", CellValue("2.")}, {"C14", CellValue("а/билет")},
                                 {"D15", CellValue("7")}, {"E15", CellValue("8")}, {"F15", CellValue(2)},
                                 {"B17", CellValue("Итого по всем формам: ")}, {"F17", CellValue(2)},
                             }));
    EXPECT_EQ(row, 18);
}

}  // namespace
