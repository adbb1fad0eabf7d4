#pragma once
// The blank-run engine of the blank movement reports: a section of blanks
// (opening balance, received, used, closing balance, or a custody section)
// read in number order and written not blank by blank but as runs of
// consecutive numbers (first, last, count), with what the layouts put
// around the runs: form groups with subtotals and labels, number windows
// with per-kind blocks and totals, and the placements (side by side,
// stacked, one row cursor shared by several sections).
//
// Numbers are the blanks' own texts. A record continues a run when its
// number is the previous number plus one in decimal with the width kept
// ("0100" -> "0101", "0199" -> "0200"); runs are written as stored, zeros
// kept. A number that is not all digits never continues nor is continued:
// it is a run of one, and lies in no number window.
//
// The engine writes through a CellSink, so the listing is the same on a
// workbook and in a test's table of cells.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/workbook/cell_value.h"
#include "platform/workbook/workbook.h"
#include "reports/common/definition.h"
#include "reports/common/joined_fields.h"
#include "reports/common/report_run.h"
#include "reports/common/row_test.h"

namespace reports::blanks {

// ---- numbers -----------------------------------------------------------

// True when the text is one or more decimal digits.
bool isDigits(std::string_view number);
// The number plus one with its width kept ("0199" -> "0200"; "999" ->
// "1000"); nothing for a text that is not all digits.
std::optional<std::string> nextNumber(std::string_view number);
// True when `current` continues a run whose last number is `previous`.
bool continues(std::string_view previous, std::string_view current);
// The two digit strings compared by value (leading zeros do not count):
// negative, 0 or positive. Both must be digits.
int compareDigits(std::string_view a, std::string_view b);

// A range of numbers: from `from` (included) to below `below`; an empty
// bound is open. A number that is not all digits lies in no window.
struct NumberWindow {
    std::string from;
    std::string below;

    bool contains(std::string_view number) const;
};

// ---- the scan ----------------------------------------------------------

// One record of a section: its number, and its holder where runs break at
// a change of holder.
struct BlankRecord {
    std::string number;
    std::string holder;
    std::string series;
};

// One line of a section's listing, in order: a run, the end of a form group
// met at a boundary (its subtotal row comes before the run that continues
// across it), or the last form group after the scan.
struct ListLine {
    enum Kind { Run, GroupEnd, LastGroup };
    Kind kind = Run;
    // A run: first and last number as stored, the number of blanks, the
    // number that begins the next run (the last record's own number after
    // the last run), the holder and series of its last record.
    std::string first;
    std::string last;
    std::int32_t count = 0;
    std::string next;
    std::string holder;
    std::string series;
    // A group: its key and the count of its runs.
    std::string key;
    double subtotal = 0.0;
};

struct ScanOptions {
    int formKeyLength = 0;       // form groups of this many leading characters (0: none)
    bool breakOnHolder = false;  // a change of holder ends a run
};

// The section's lines. Every record lies in exactly one run. With form
// groups each ended group is followed by its GroupEnd, and a LastGroup
// closes the listing; a run that continues across a group boundary is not
// ended by it and counts in the group in which it ends.
std::vector<ListLine> listRuns(const std::vector<BlankRecord>& records, const ScanOptions& options = {});

// The same scan fed one record at a time: a section's lines made as its
// rows come, its records never held.
class RunScan {
public:
    explicit RunScan(const ScanOptions& options = {}) : m_options(options) {}
    void add(BlankRecord record);
    // The lines of the records added, as listRuns gives them; the scan is
    // then empty again.
    std::vector<ListLine> finish();

private:
    std::string keyOf(const std::string& number) const;
    void endRun(const std::string& next);

    ScanOptions m_options;
    std::vector<ListLine> m_lines;
    BlankRecord m_last;        // the record added last
    std::string m_first;       // the first number of the run going on
    std::int32_t m_count = 0;  // the run's records; 0 before the first record
    std::string m_formKey;
    double m_subtotal = 0.0;
};

// The records of a section: runs `lines` (conditions applied, values bound)
// in the run's transaction and reads NUMBER, and the holder and series
// fields when named. Throws db::Error.
std::vector<BlankRecord> readRecords(ReportRun& run, const std::vector<SqlLine>& lines,
                                     const std::string& holderField = "", const std::string& seriesField = "");
// The same with values of the layout's own (a blank type of a list).
std::vector<BlankRecord> readRecords(ReportRun& run, const std::vector<SqlLine>& lines, const Params& params,
                                     const std::string& holderField = "", const std::string& seriesField = "");
// The lines of a section for every blank type at once, by the text of
// `keyField` (the type's name or id), each key's runs made of its records in
// the statement's order: one read serves all the types a report lists,
// instead of one statement per type over the same rows. Throws db::Error.
using KeyedRuns = std::map<std::string, std::vector<ListLine>>;
KeyedRuns readRunsByKey(ReportRun& run, const std::vector<SqlLine>& lines, const Params& params,
                        const std::string& keyField, const ScanOptions& scan = {}, const std::string& holderField = "",
                        const std::string& seriesField = "");
// Several sections from one statement: each row goes to every section
// whose condition holds for it (the conditions read the row's fields), each
// section's records in the statement's order. The balances at the start and
// at the end of a period come so from one read of the rows either holds
// for, instead of two reads of nearly the same rows. Throws db::Error.
std::vector<std::vector<BlankRecord>> readSplit(ReportRun& run, const std::vector<SqlLine>& lines,
                                                const Params& params, const std::vector<RowCondition>& sections,
                                                const std::string& holderField = "",
                                                const std::string& seriesField = "");
// Each record of the statement handed to `take` with its row, as the rows
// come. Throws db::Error.
using TakeRecord = std::function<void(const ResultRow& row, BlankRecord record)>;
void eachRecord(ReportRun& run, const std::vector<SqlLine>& lines, const Params& params, const TakeRecord& take,
                const std::string& holderField = "", const std::string& seriesField = "");
// The lines of several sections from one statement.
std::vector<std::vector<ListLine>> readSplitRuns(ReportRun& run, const std::vector<SqlLine>& lines,
                                                 const Params& params, const std::vector<RowCondition>& sections,
                                                 const ScanOptions& scan = {}, const std::string& seriesField = "");
std::vector<KeyedRuns> readSplitRunsByKey(ReportRun& run, const std::vector<SqlLine>& lines, const Params& params,
                                          const std::vector<RowCondition>& sections, const std::string& keyField,
                                          const ScanOptions& scan = {}, const std::string& holderField = "",
                                          const std::string& seriesField = "");
// The same for a statement that reads its rows neither distinct nor in
// order: each section's rows of a key are held in a compact form, put in
// the order a distinct read ordered by number gives (the number, the
// holder, the series, then the section's own `fields[s]`; NULL first, texts
// compared blank-padded as the server compares them) and each distinct row
// taken once. The server then sorts no wide records, which over a long
// period cost it more than reading them; and sections that a distinct read
// would each take over fields of their own are served by one read. At most
// six fields besides the number, the holder and the series over all
// sections. A row's `joined` fields are read from `lookups` (a small directory
// matched in memory rather than joined by the server row by row). Throws
// db::Error.
std::vector<KeyedRuns> readSortedSplitRunsByKey(ReportRun& run, const std::vector<SqlLine>& lines,
                                                const Params& params, const std::vector<RowCondition>& sections,
                                                const std::string& keyField,
                                                const std::vector<std::vector<std::string>>& fields,
                                                const ScanOptions& scan = {}, const std::string& holderField = "",
                                                const std::string& seriesField = "",
                                                const std::vector<JoinedField>& joined = {},
                                                const LookupTable& lookups = {});
// The lines of one statement.
std::vector<ListLine> readRuns(ReportRun& run, const std::vector<SqlLine>& lines, const Params& params,
                               const ScanOptions& scan = {}, const std::string& seriesField = "");
// One key's lines; none when the key has no rows.
const std::vector<ListLine>& runsOf(const KeyedRuns& runs, const std::string& key);

// ---- where cells go ----------------------------------------------------

class CellSink {
public:
    virtual ~CellSink() = default;
    virtual void write(int row, int column, const workbook::CellValue& value) = 0;
    void text(int row, int column, const std::string& value) { write(row, column, workbook::CellValue(value)); }
    void integer(int row, int column, std::int32_t value) { write(row, column, workbook::CellValue(value)); }
};

// The cells of the workbook the report fills (its active sheet).
class WorkbookSink : public CellSink {
public:
    explicit WorkbookSink(workbook::Workbook& book) : m_book(book) {}
    void write(int row, int column, const workbook::CellValue& value) override;

private:
    workbook::Workbook& m_book;
};

// The cells kept in a table, for tests and for a layout that looks back.
class TableSink : public CellSink {
public:
    void write(int row, int column, const workbook::CellValue& value) override { cells[{row, column}] = value; }
    std::map<std::pair<int, int>, workbook::CellValue> cells;
};

// ---- placements --------------------------------------------------------

struct SectionColumns {
    int first = 0;
    int last = 0;
    int count = 0;
};

// Labels of form groups in their subtotal rows: `text` of the group's key
// in `column`. Ended groups carry theirs even when their subtotal is 0; the
// last group carries its label only with its subtotal.
struct GroupLabels {
    int column = 1;
    std::function<std::string(const std::string& key)> text;
    bool onEndedGroups = true;
    bool onLastGroup = true;
};

// What a listing wrote.
struct Placed {
    int nextRow = 0;         // the next free row (the last group's subtotal row, when it has one)
    std::int32_t total = 0;  // the counts of the written runs
    int runs = 0;            // runs written
};

// Cells a layout adds on each run's row (the holder, the form code...).
using RunCells = std::function<void(const ListLine& run, int row, CellSink& sink)>;

// Every line at the section's next free row from `row` (the plain rule):
// runs one per row; an ended group's subtotal row (its subtotal, when
// greater than 0, in the count column; its label), then the next row; the
// last group's subtotal, when greater than 0, in the row under the last
// run, which stays the next free row.
Placed placeLines(const std::vector<ListLine>& lines, int row, const SectionColumns& columns, CellSink& sink,
                  const GroupLabels* labels = nullptr, const RunCells& runCells = {});

// A kind of blanks in a kind pass: the label at the head of its block, the
// label of its total row and its window on a run's first number.
struct BlankKind {
    std::string label;
    std::string totalLabel;
    NumberWindow window;
};

struct KindSection {
    SectionColumns columns;
    bool emptyStillAdvances = false;  // an empty section still moves its row one down
};

// Blocks of the four sections side by side, one block per kind down the
// sheet, each ended by its total row ("Итого " + total label before each
// count column, the kind totals in the count columns). A run is written,
// and counted, in the kind whose window holds its first number; the row
// moves one down when a run ends and the next run lies in the window. Runs
// that lie in no kind's window are not dropped: they make one more block,
// `othersLabel`, after the last kind, only when there are such runs.
struct KindLayout {
    int startRow = 0;
    int labelColumn = 1;
    std::vector<BlankKind> kinds;
    std::vector<KindSection> sections;
    std::optional<size_t> lowerTotalKind;  // this kind's total row stands one row lower
    // Rows a layout puts under a kind's total row (the subtotal of the first
    // kinds); returns how many it used.
    std::function<int(size_t kind, int totalRow, const std::vector<std::int32_t>& grand, CellSink&)> afterTotal;
    std::string othersLabel = "Прочие";
    std::string othersTotalLabel = "Прочие :";
};

struct KindsPlaced {
    int grandRow = 0;                   // the row below the last total row
    std::vector<std::int32_t> grand;    // per section, over every kind
};

// `sections` holds each section's lines (one read per section serves every
// kind).
KindsPlaced placeKinds(const KindLayout& layout, const std::vector<std::vector<ListLine>>& sections, CellSink& sink);

// Sections one below the other with one row cursor: each with its title
// cells, its runs and a total line.
struct StackedSection {
    std::vector<std::pair<int, std::string>> title;  // column, text; on the cursor's row
    bool titleOwnRow = true;        // the runs start under the title (else on its row)
    bool blankAfterRuns = false;    // one empty row under the last run
    SectionColumns columns;
    int totalLabelColumn = 0;
    std::string totalLabel;
    int totalColumn = 0;
    bool totalOnlyWithRuns = false;
    RunCells runCells;
};

// Returns the cursor after the last section.
int placeStacked(const std::vector<StackedSection>& sections, const std::vector<std::vector<ListLine>>& lines,
                 int row, CellSink& sink);

}  // namespace reports::blanks
