#pragma once
// The register engine: a coupon register is a template with a data row R,
// header cells, a query and a row map; each result row becomes one sheet
// row. Definitions are data:
//
//     RegisterLayout{
//         "Реестр купонов продажа(KU).xlt", /*dataRow=*/9,
//         {{5, 1, {PeriodTextPart{"За период с "}}}},            // header
//         {},                                                    // count blocks
//         {{{"Select * From vCupons", ..., SqlLine::period(), "Order by ..."}}},
//         {{2, RowRule::AsRead, {"NUMBER"}, Kind::AsRead, "NUMBER"},
//          {4, RowRule::Sum, {"PRICE", "PRICEP"}, Kind::Double},
//          {11, RowRule::Sum, {"FUEL"}, Kind::Double, "", ifSet(param::kFuel)}}}
//
// Fill modes:
// - InsertAtDataRow: for each record in query order a row is inserted
//   under the last one (at R, R+1, ...) and the record written there
//   (column 1 its number n), so the register shows the records numbered
//   1..N in rows R..R+N-1, and everything at R and below (the template's
//   data row, its totals, header cells written there) moves down by N.
//   Sections whose data rows each stand above the one before are filled
//   from the top down, the sheet the same. A
//   section with a label is followed by one more inserted row carrying the
//   label, so the sections stand in reverse order, each under its label.
// - InsertAtDataRow with lastRecordOnTop: each record, first to last, gets
//   a row inserted at R, so the sheet lists them last on top (the sheet
//   holds those rows: none is ever finished).
// - Forward: records written at R, R+1, ... without inserting, then the
//   totals row right under the last record (R when there is none), with
//   its count lines and signatures at offsets from it. Several
//   sections go down the sheet one after another with one row cursor: a
//   section with a label is followed by a row carrying it, so the label
//   heads the next section. The running number goes on from section to
//   section unless a section restarts it, in the section's own column;
//   the totals row may count the records of groups of sections and carry
//   sums of fields over every section's records, written or not.
//
// Every fill reads its records from the section's cursor in order and
// writes each as it comes, holding none; rows go in one below the other, so
// the workbook streams each finished row out of memory. A lookup keyed by
// the records' fields takes a pass of its own over the cursor first, which
// keeps only their distinct keys. Per-row lookups are read once for the
// whole register (one query, or keys in batches), never one query per row.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/workbook/cell_value.h"
#include "reports/common/definition.h"
#include "reports/common/labels.h"
#include "reports/common/letter_engine.h"
#include "reports/common/report_run.h"
#include "reports/common/result_row.h"
#include "reports/common/row_test.h"

namespace reports {

// How a cell's value comes from the row (fields as numbers read NULL as 0).
enum class RowRule {
    AsRead,               // the first field's own value (NULL empties the cell)
    Text,                 // the first field as text
    Sum,                  // the fields added: a plain read, a twin sum
    WholeAmount,          // |the sum cut toward zero|
    RoundedWhole,         // |the sum rounded half to even|
    Currency,             // the first field to four decimals
    Negated,              // minus the sum
    TruncatedCommission,  // the first field cut toward zero to kopecks, made positive
    FirstText,            // the first of the fields that is not NULL, as text ("" when all are)
    JoinedText,           // the fields as text, joined without a separator (NULL as "")
    SeriesOrPrefix,       // the first field as read; when NULL, the first two characters of the second as text
    WholeAmounts,         // the fields' |cut toward zero| added
    TruncatedHundredths,  // the sum cut toward zero to kopecks, made positive
    Label,                // RegisterColumn::labels by IDOPERATIONTYPE and the pay kind: the first
                          // field when one is named (PAYCODE), IDPAYTYPE otherwise
    LabelOrPayKind,       // the same, or where none fits the pay kind as a whole number (NULL as 0)
    Lookup,               // the value of the lookup named by the first field
    LookupNumber,         // the same as a number of `kind`, 0 when the key has none or NULL
    LookupPart,           // value RegisterColumn::part of a joined lookup's values (a route's point), as text;
                          // nothing when the key has fewer
    LookupPlusSum,        // the lookup's number (0 when none) plus the sum of the other fields, as `kind`
    LookupSlice,          // RegisterColumn::slice of the text of the lookup named by the first field,
                          // at the place the second field (a number k) gives
    Param,                // the run's param named by the first field, as text (the window's choice)
    Custom,               // RegisterColumn::custom
};

// Characters of a text at the place a row's number k gives: `length`
// characters from position step*k + offset (1-based); a place before the
// first character (k 0 or NULL) or beyond the last gives "" or fewer. A
// coupon's origin in its route "MOW-LED-AER" is {4, -3, 3}, its destination
// {4, 1, 3}.
struct TextSlice {
    int step = 0;
    int offset = 0;
    int length = 0;
};

struct RegisterColumn {
    int column = 0;
    RowRule rule = RowRule::AsRead;
    std::vector<std::string> fields;
    Kind kind = Kind::AsRead;   // for the number rules: Double, Kopecks, Integer...
    std::string nullGate;       // written only when this field is not NULL
    Condition when;             // written only while this holds (a setting)
    const LabelTable* labels = nullptr;
    std::function<workbook::CellValue(const ResultRow&)> custom;
    RowCondition onlyIf;        // written only on rows where this holds (a first coupon, a refund)
    std::size_t part = 0;       // LookupPart: which value, from 0
    TextSlice slice;            // RowRule::LookupSlice
};

// A small directory read whole, once, that a lookup's values are keys of:
// each value read stands for the `value` of the directory's first row whose
// `key` it equals, NULL when no row has it. The lookup's statement then
// reads its own table alone instead of joining the directory on every row.
struct LookupDirectory {
    std::vector<SqlLine> lines;
    std::string key;
    std::string value;
};

// A value per row looked up in another query, read once for the register:
// either one query for all rows (lines without a key list: the period's
// sales, say), or the rows' distinct `keyField` values put into the query's
// key list in batches. Each result row's `resultValue` is kept under its
// `resultKey`. With a joint the values of one key are joined in the order
// the query returns them ("MOW-LED-MOW"), or in the order of `orderField`,
// a key without any giving ""; without one the first value counts and a key
// without any leaves the cell empty.
struct RowLookup {
    std::string name;
    std::string keyField;
    std::vector<SqlLine> lines;  // SqlLine::keyList() where the keys go
    std::string resultKey;
    std::string resultValue;
    std::string joint;
    bool emptyWhenMissing = false;  // without a joint: a key without a value gives "" too
    // With a joint: the values of one key joined by this field's order (a
    // whole number), whatever order the statement gives them in ("": its own).
    std::string orderField;
    std::optional<LookupDirectory> directory;  // what `resultValue` is a key of
};

struct RegisterSection {
    std::vector<SqlLine> lines;
    std::string label;  // written after the section in a row of its own ("" none)
    int labelColumn = 1;
    // Forward: the running number's column (0: column 1 while the layout is
    // numbered), and whether it starts again at 1 in this section.
    int numberColumn = 0;
    bool numberRestarts = false;
    // Forward: the totals row's column that counts this section's records
    // (0: none); sections naming one column add up there.
    int countColumn = 0;
    // InsertAtDataRow: the row this section's records go in at (0: the
    // layout's), so a later section can stand above an earlier one.
    std::int32_t dataRow = 0;
};

enum class Fill { InsertAtDataRow, Forward };

// A sum of fields over every record of a forward register, whatever its
// rows write (a column a setting leaves out is still summed).
struct FieldSum {
    int column = 0;
    std::vector<std::string> fields;
};

// A total a forward register keeps by itself: the record's own fields
// added for every record (signed as stored), whatever the row shows, and
// written under the rows by its rule.
struct RunningTotal {
    int column = 0;
    std::vector<std::string> fields;
    RowRule rule = RowRule::Sum;  // Sum: the total as `kind`; WholeAmount: |the total cut toward zero|
    Kind kind = Kind::Kopecks;
    Condition when;  // written only while this holds (it is kept all the same)
};

// A line under the totals row: the count a query of its own reads (its
// first column), written between each two of `texts`:
// {"Всего  - ", " перевозок ", " билетов "} gives "Всего  - 3 перевозок 3 билетов ".
struct CountLine {
    int rowOffset = 0;  // from the totals row
    int column = 1;
    std::vector<SqlLine> lines;
    std::vector<std::string> texts;
};

// The totals of a forward register: a row right under the last record.
struct Totals {
    int labelColumn = 1;
    std::string label;          // "Итого: "
    std::vector<int> columns;   // the sums of what the rows wrote there
    Kind kind = Kind::Kopecks;
    std::vector<int> countRowOffsets;  // the number of records at (totals row + offset, countColumn)
    int countColumn = 1;
    std::vector<HeaderCell> below;     // text cells, their rows counted from the totals row
    std::vector<FieldSum> fieldSums;   // of `kind`
    std::vector<RunningTotal> running;
    std::vector<CountLine> countLines;
};

// Forward: the records grouped by the first `keyLength` characters of
// `keyField`, a group being a run of records with the same key. The key is
// written at (the group's first row, keyColumn); after each group, in a
// row of its own, label + key at labelColumn and the group's number of
// records at countColumn (with no records: one such row, an empty key and
// 0). Column 1 numbers the records through all groups; the totals row
// follows the last group's row.
struct ForwardGroups {
    std::string keyField;
    std::size_t keyLength = 0;
    int keyColumn = 2;
    std::string label;
    int labelColumn = 2;
    int countColumn = 4;
};

// InsertAtDataRow: a heading row over each run of shown records with the
// same `field` (as text), the blank type's name say. The first run's name
// goes to `first`, a cell above R ("" when no record is shown); every
// further run gets a row of its own above it with its name at (row,
// column); and when the last run's name is not empty, one row with an empty
// name follows it.
struct InsertHeadings {
    std::string field;
    int column = 2;
    std::pair<int, int> first;
};

struct RegisterLayout {
    std::string templateName;
    int dataRow = 0;
    std::vector<HeaderCell> header;
    std::vector<LetterBlock> blocks;  // aggregate blocks written before the rows (counts)
    std::vector<RegisterSection> sections;
    std::vector<RegisterColumn> columns;
    std::vector<RowLookup> lookups;
    Fill fill = Fill::InsertAtDataRow;
    bool numbered = true;  // column 1 holds 1..N (per section)
    std::optional<Totals> totals;
    // InsertAtDataRow: the section's number of records read, at (row,
    // column) as the section's rows leave it: a cell at or below the data
    // row ends under the list (and its label row).
    std::optional<std::pair<int, int>> countCell;
    std::optional<ForwardGroups> groups;  // Forward only
    // InsertAtDataRow: only the records where this holds get a row; column
    // 1 still holds each record's position in the result, so the numbers
    // of a filtered register have gaps.
    RowCondition rowFilter;
    // InsertAtDataRow, unnumbered: the records walked first to last, each
    // inserted at R, so the last record stands on top.
    bool lastRecordOnTop = false;
    // InsertAtDataRow, numbered: heading rows by a field (see InsertHeadings).
    std::optional<InsertHeadings> headings;
};

// The lookups a register may name.
namespace lookup {
// "Route": the city codes of a sale's route points joined by "-" in the
// points' order, by IDSELL; one query for every sale of the period, the
// cities read once.
extern const RowLookup kRoute;
// kRoute for only those sales of the period that meet `sales`, lines on
// the sale as "s" ("and s.IDBSO = 5"): a register whose rows are some of
// the period's sales reads the routes of those alone.
RowLookup routeOf(std::vector<SqlLine> sales);
// "SaleDate": the sale date of a blank (the first sale with its number), by NUMBER.
extern const RowLookup kSaleDate;
// "AirlineName": the name of the airline of the row's AIRCOMPANYCODE (the
// first AIRCOMPANY row of the code), "" for a code without one; the
// directory read whole, once.
extern const RowLookup kAirlineName;
// "AirlineBlankName": the name of the airline's blank type of the lowest
// IDBSO, by AIRCOMPANYCODE, "" for none; read whole, once.
extern const RowLookup kAirlineBlankName;
}  // namespace lookup

// The values of a lookup whose lines select their rows themselves (the
// period's sales, as lookup::kRoute), by key text: what a register reads
// for it, for a report that matches them to its rows its own way.
std::unordered_map<std::string, db::Value> readWholeLookup(const RowLookup& lookup, ReportRun& run);

// Header, count blocks, then the rows of every section, into `book`.
// Throws db::Error (a query the server refuses, a field the result lacks),
// workbook::WorkbookError, std::out_of_range for a missing param or lookup,
// std::logic_error for a layout the engine cannot fill.
void fillRegister(const RegisterLayout& layout, ReportRun& run, workbook::Workbook& book);

// Header, then the rows already held in `rows` (a selection a window shows)
// inserted at the data row as the layout's fill says, instead of the rows of
// its sections' queries (count blocks and lookups are not read), into
// `book`. Throws as fillRegister.
void fillRegisterRows(const RegisterLayout& layout, const db::Dataset& rows, ReportRun& run, workbook::Workbook& book);

// The register as a window's job.
ReportJob registerJob(RegisterLayout layout);

}  // namespace reports
