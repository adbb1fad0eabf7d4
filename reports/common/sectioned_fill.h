#pragma once
// The sectioned forward fill: sections written one after another down the
// sheet from a first row, with one row cursor and one running number, and
// nothing inserted. Each section has its own query and column map, and
// optionally a heading row above its rows and a totals row below them:
//
//     row R      heading      (the section's title cells)
//     R+1..R+N   its N rows   (running numbers go on from the last section)
//     R+N+1      totals       ("Итого: " and the sums of chosen columns)
//     R+N+2      the next section's heading
//
// A section without rows still gets its heading and a totals row of zeros.
// A section may also close each run of rows with one key value with a
// subtotal row, and the layout may add grand totals under every section.
// A totals column is left out while every column the section writes there
// is off by its param condition.
// A section's sign factor multiplies the amounts its columns mark as
// signed, so refunds stored negative can be shown positive.
//
// Columns are written by rule, each only while its conditions hold: on the
// run's params (a setting), and on the row (a first coupon, a row with
// amounts, a field not NULL). Per-row values from other queries come from
// key lookups read once for the whole report (reports/common/key_lookup.h),
// as a lookup rule's cells or as fields the rows read as their own
// (joined_fields.h).
//
//     FillSection{
//         {"Select * From vCupons c", "Where ...", "Order by IDBSO, Number asc"},
//         {{0, 1, {std::string(" Продажа ВТ МО РФ")}}},                     // heading
//         {{2, CellRule::AsRead, {"SELLDATE"}},
//          {6, CellRule::Sum, {"PRICE"}, Kind::Double, /*signedFields=*/true}},
//         SectionTotals{1, "Итого: ", {6}},
//         /*sign=*/-1}

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/workbook/cell_value.h"
#include "reports/common/definition.h"
#include "reports/common/joined_fields.h"
#include "reports/common/key_lookup.h"
#include "reports/common/report_run.h"
#include "reports/common/result_row.h"
#include "reports/common/row_test.h"
#include "reports/common/rule_lookup.h"

namespace reports {

// Labels as data, keyed by the whole-number value of one field (operation,
// pay kind, carriage type); a value without a label writes nothing.
struct KeyedLabels {
    std::string field;
    std::map<std::int64_t, std::string> texts;

    // The label of the row's value; nothing for NULL or a value without one.
    std::optional<std::string> find(const ResultRow& row) const;
};

// What a custom cell sees of its row.
class FillRow {
public:
    FillRow(const ResultRow& row, double sign, const LookupTable& lookups)
        : m_row(row), m_sign(sign), m_lookups(lookups) {}
    const ResultRow& row() const { return m_row; }
    double sign() const { return m_sign; }
    // The lookup's values for this row, nullptr when it found none. Throws
    // std::out_of_range for a lookup the layout does not read.
    const std::vector<db::Value>* lookup(const std::string& name) const;

private:
    const ResultRow& m_row;
    double m_sign;
    const LookupTable& m_lookups;
};

enum class CellRule {
    AsRead,  // the first field's own value; NULL leaves the cell alone
    Text,    // the first field as text (NULL: "")
    Sum,     // the fields added (NULL as 0), the signed ones times the section's sign
    Label,   // FillColumn::labels of the row
    Lookup,  // value `lookupValue` of the lookup named by the first field (none: the cell is left alone)
    Custom,  // FillColumn::custom; nothing returned: the cell is left alone
};

struct FillColumn {
    int column = 0;
    CellRule rule = CellRule::AsRead;
    std::vector<std::string> fields;
    Kind kind = Kind::AsRead;  // of a Sum: Double, Kopecks, Integer...
    bool signedFields = false;  // Sum: `fields` times the section's sign
    std::vector<std::string> unsignedFields;  // Sum: added as they are, whatever the sign
    RowCondition onlyIf;  // written only on rows where this holds
    Condition when;       // written only while this holds
    const KeyedLabels* labels = nullptr;
    std::function<std::optional<workbook::CellValue>(const FillRow&)> custom;
    int lookupValue = 0;
};

// A row right under a section's rows: a label and the sums of what the
// rows wrote into chosen columns.
struct SectionTotals {
    int labelColumn = 1;
    std::string label;
    std::vector<int> columns;
    Kind kind = Kind::Kopecks;
};

// Subtotals inside a section: a totals row right under each run of rows
// that share the value of `keyField` (in the query's order), then `gap`
// empty rows before the next run. The last run's subtotal stands right
// under the section's last row; a section without rows gets one subtotal
// of zeros. Each subtotal sums what its run's rows wrote.
struct GroupSubtotals {
    std::string keyField;
    SectionTotals totals;
    int gap = 1;
};

// The order of a section put in order in memory rather than by the server
// sorting every wide row: each run of rows with one value of `field` (the
// statement orders by it alone, walking its index) is held in a compact
// form until the next run begins and put in the order of `fields` (NULL
// first, numbers as numbers, text in the server's order, trailing blanks
// ignored), keeping the statement's order where they are equal. Without a
// field the whole section is one run, held to its end.
struct RunOrder {
    std::string field;
    std::vector<std::string> fields;
};

struct FillSection {
    std::vector<SqlLine> lines;
    std::vector<HeaderCell> heading;  // cells of the heading row (their `row` is ignored); none: no heading row
    std::vector<FillColumn> columns;
    std::optional<SectionTotals> totals;
    double sign = 1.0;
    Condition when;  // the section is left out (no rows, no heading) unless this holds
    std::optional<GroupSubtotals> groups;
    std::vector<JoinedField> joined;  // fields its rows read from the layout's lookups
    std::optional<RunOrder> runOrder;  // none: the statement's order is the section's
};

// Grand totals across sections: after each section, `offset` rows under
// its last row, the sums of what every row of this and the sections before
// it wrote (never reset); the next section starts `nextSectionGap` rows
// under the grand totals.
struct GrandTotals {
    SectionTotals totals;
    int offset = 2;
    int nextSectionGap = 2;
};

// A lookup the layout reads itself, once, before any row: values the server
// would be slow to join per row (each a directory probe) but the report can
// match in memory. Its rows find it by `keyFields`, as a KeyLookup's do.
struct ReadLookup {
    std::string name;
    std::vector<std::string> keyFields;
    std::function<LookupValues(ReportRun&)> read;
    Condition when;  // read only while this holds
};

struct SectionedLayout {
    std::string templateName;
    std::vector<HeaderCell> header;
    int firstRow = 0;
    std::vector<FillSection> sections;
    int numberColumn = 0;         // the running number's column (0: none)
    bool numberRestarts = false;  // each section numbers from 1
    std::vector<KeyLookup> lookups;  // each read while its `when` holds
    std::vector<RuleLookup> rules;   // likewise; the rows read them as joined fields
    std::vector<ReadLookup> reads;   // likewise
    // The number column holds the sheet row minus this instead of a running
    // number (the number then counts the subtotal and empty rows too).
    std::optional<int> numberIsRowMinus;
    std::optional<GrandTotals> grandTotals;
    // The template holds nothing from firstRow down: every row there goes
    // in as an inserted row, one below the other, so the workbook streams
    // the finished ones out of memory (the cells are the same).
    bool rowsInserted = false;
};

// Header, then the sections down the sheet of `book`. While no lookup
// takes its keys from the rows, each section is read from its cursor and
// every row written as it comes, none held but a run of its run order and
// the few batches read ahead (db::FetchAhead); otherwise every section's query
// runs before anything is written, so each lookup is read once over all of
// them. Throws db::Error (a query the server refuses, a field
// the result lacks), workbook::WorkbookError, std::out_of_range for a
// missing param or lookup, std::logic_error for a column the engine cannot fill.
void fillSectioned(const SectionedLayout& layout, ReportRun& run, workbook::Workbook& book);

// The section's rows in the order the layout writes them (its statement's,
// each run put in its run order) with their joined fields, each given to
// `each` in turn (the row it is given moves on). Throws what reading the
// statement throws.
void forEachSectionRow(const FillSection& section, ReportRun& run, const LookupTable& lookups,
                       const std::function<void(const ResultRow&)>& each);

// The layout as a window's job.
ReportJob sectionedJob(SectionedLayout layout);

}  // namespace reports
