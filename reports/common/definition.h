#pragma once
// The vocabulary of report definitions, shared by the letter and register
// engines: SQL lines with bound values, conditions on the run's flags,
// header texts and cell kinds.
//
// A definition is data written in C++:
//
//     const SqlLine kBlank{"and IDBSO = ", bound(param::kBlank)};
//     HeaderCell{3, 4, {PeriodTextPart{"", " - "}}}
//
// Lines keep the text the report has always sent; where the old program
// spliced a value into it, the definition names the value and the engine
// binds it as a parameter.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/db/sql_builder.h"
#include "reports/common/params.h"
#include "reports/common/period.h"

namespace reports {

class ReportRun;

// A value bound into a line: the run's param of that name.
struct Bound {
    std::string name;
};
inline Bound bound(std::string name) { return Bound{std::move(name)}; }

// A condition on the run's params: always true when `flag` is empty,
// otherwise true when the flag is set (or clear, with `set` false); with
// `equals`, true when the param of that name holds that whole number (the
// chosen item of a carriage group).
struct Condition {
    std::string flag;
    bool set = true;
    std::optional<std::int64_t> equals;

    bool holds(const Params& params) const {
        if (flag.empty()) return true;
        if (equals) return params.integer(flag) == *equals;
        return params.flag(flag) == set;
    }
};
inline Condition ifSet(std::string flag) { return {std::move(flag), true}; }
inline Condition unlessSet(std::string flag) { return {std::move(flag), false}; }
inline Condition ifEquals(std::string name, std::int64_t value) { return {std::move(name), true, value}; }

// The lines of one item of a carriage group, by item index; the line is
// left out while the run's flag `offFlag` is set (empty: never left out).
struct CarriageRules {
    std::vector<std::string> lines;
    std::string offFlag;
};

// A key list "(?, ?, ...)" of a lookup query, filled by the register engine.
struct KeyList {};

// One line of SQL text.
class SqlLine {
public:
    // A line of text alone, as the report writes it.
    SqlLine(const char* text) : m_texts{text} {}
    SqlLine(std::string text) : m_texts{std::move(text)} {}
    // Text and bound values in turn: SqlLine("and IDBSO = ", bound("Blank")).
    template <typename First, typename... Parts>
    SqlLine(std::string text, First first, Parts... parts) {
        m_texts.push_back(std::move(text));
        append(std::move(first));
        (append(std::move(parts)), ...);
    }
    // The line of the carriage group's chosen item (param::kCarriage).
    static SqlLine carriage(const CarriageRules& rules);
    // The place of a lookup query's key list (at most kKeysPerList keys).
    static SqlLine keyList();
    // The period on SellDate ("c.SellDate" with qualifier "c."), bound and
    // including the last day whole.
    static SqlLine period(const std::string& qualifier = "");
    // The rows of one carrier named by its code: "and AIRCOMPANYCODE = 'NN'"
    // ("c.AIRCOMPANYCODE" with qualifier "c."). A carrier of the shipped
    // airline list that reports name by its Russian code ('У6') is stored
    // there under its Latin code ('U6', the code a reservation system prints
    // and the clipboard reader looks up), and under the Russian one in
    // databases that an office filled itself: both spellings select it.
    static SqlLine airline(const std::string& code, const std::string& qualifier = "");

    // The line is added only while the condition holds.
    SqlLine onlyIf(Condition condition) const;

    const std::vector<std::string>& texts() const { return m_texts; }
    const std::vector<std::string>& values() const { return m_values; }
    const Condition& condition() const { return m_condition; }
    const CarriageRules* carriageRules() const { return m_carriage; }
    bool isKeyList() const { return m_keyList; }

private:
    SqlLine() = default;
    void append(Bound value) { m_values.push_back(std::move(value.name)); m_texts.emplace_back(); }
    void append(std::string text) { m_texts.back() += text; }
    void append(const char* text) { m_texts.back() += text; }

    std::vector<std::string> m_texts;   // one more than values
    std::vector<std::string> m_values;  // param names
    Condition m_condition;
    const CarriageRules* m_carriage = nullptr;
    bool m_keyList = false;
};

// Keys per key list. The server tests every row it reads against the
// list's values one by one and plans each batch's statement anew: a short
// list keeps the first small, and fifty keep the second cheap.
inline constexpr std::size_t kKeysPerList = 50;

// Adds the lines to `sql` for this run: conditions applied, the carriage
// line chosen, values bound. `keys` fill a key-list line. Throws
// std::out_of_range for a missing param or a carriage item without a line,
// std::logic_error for a key list without keys.
void addLines(db::SqlText& sql, const std::vector<SqlLine>& lines, const Params& params,
              const std::vector<db::Value>& keys = {});

// A header text: parts joined. The period part is prefix + first day +
// joint + last day, or prefix and one of the days alone.
struct PeriodTextPart {
    enum Days { Both, FirstDay, LastDay };
    std::string prefix;
    std::string joint = " по ";
    Days days = Both;
};
// A param's text, or the text the table gives in its place (a blank type's
// name shown as its airline's).
struct MappedTextPart {
    std::string name;
    std::vector<std::pair<std::string, std::string>> table;
};
using TextPart = std::variant<std::string, Bound, PeriodTextPart, MappedTextPart>;

struct HeaderCell {
    int row = 0;
    int column = 0;
    std::vector<TextPart> text;
    Condition when;
};

// The text of a header cell for this run.
std::string headerText(const std::vector<TextPart>& text, const Params& params, const Period& period);

// How a value reaches its cell.
enum class Kind {
    Text,      // text, unchanged
    Integer,   // a whole number (as a double beyond 32 bits)
    Double,    // a number as computed
    Kopecks,   // a number rounded to kopecks: the amounts once kept in single precision
    Currency,  // a currency amount, four decimals
    Date,      // a date (and time)
    AsRead,    // the field's own value: text, number or date; NULL empties the cell
};

}  // namespace reports
