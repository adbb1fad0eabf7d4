// Rules matched in memory: the first rule in the rules' order that fits,
// NULLs on either side, texts that are no number, the day a rule applies
// from, and a test switched off by its condition.
#include <gtest/gtest.h>

#include "platform/db/query.h"
#include "reports/common/rule_lookup.h"
#include "tests/reports/common/report_test_support.h"

namespace {

using namespace reports;
using Kind = RuleTest::Kind;

class RuleLookupTest : public report_test::ReportTest {};

// A row of literals from the one-row system table.
std::string literalRow(const std::string& columns) { return "select " + columns + " from RDB$DATABASE"; }

// The rules, in the order ORD gives: blank type B (never fits without a
// value), pay kind P and flight FL (fit anything without a value), and the
// moment D from which a rule applies.
const std::vector<SqlLine> kRules{
    "select * from (",
    literalRow("1 ORD, cast(5 as integer) B, cast(2 as integer) P, cast(null as integer) FL, "
               "cast('10.07.2024' as timestamp) D, 'r1' NAME"),
    "union all " + literalRow("2, 5, null, 101, null, 'r2'"),
    "union all " + literalRow("3, 5, null, null, cast('05.07.2024 23:00' as timestamp), 'r3'"),
    "union all " + literalRow("4, null, null, null, null, 'r4'"),
    "union all " + literalRow("5, 6, null, null, null, 'r5'"),
    ") order by ORD"};

const RuleLookup kLookup{"Rule",
                         {"K"},
                         kRules,
                         {{"B", "B", Kind::Same},
                          {"P", "P", Kind::SameOrAny},
                          {"FL", "FL", Kind::SameOrAny},
                          {"SD", "D", Kind::FromDay, ifSet("Dated")}},
                         {"NAME"}};

TEST_F(RuleLookupTest, EachRowGetsTheFirstRuleThatFitsIt) {
    // K, B, P, FL (a text, as a sale keeps its flight), SD: the sale's moment.
    const std::vector<SqlLine> rows{
        literalRow("1 K, cast(5 as integer) B, cast(2 as integer) P, cast('101' as varchar(4)) FL, "
                   "cast('10.07.2024 09:00' as timestamp) SD"),
        "union all " + literalRow("2, 5, 2, '101', cast('09.07.2024 18:00' as timestamp)"),
        "union all " + literalRow("3, 5, 4, 'AB', cast('05.07.2024 08:00' as timestamp)"),
        "union all " + literalRow("4, 5, 4, ' 101', cast('01.07.2024' as timestamp)"),
        "union all " + literalRow("5, 5, null, null, cast('04.07.2024' as timestamp)"),
        "union all " + literalRow("6, null, 2, '101', cast('10.07.2024' as timestamp)"),
        "union all " + literalRow("7, 7, 2, null, cast('10.07.2024' as timestamp)"),
        "union all " + literalRow("8, 6, 2, 'AB', null"),
        "union all " + literalRow("9, 5, 2, '101', cast('09.07.2024 23:59' as timestamp)"),
    };
    struct Case {
        bool dated;
        std::vector<std::string> expected;  // per row K = 1.., "" for no rule
    };
    const Case cases[] = {
        // 1: r1 applies from its day on; 2, 9: not yet, the flight's r2;
        // 3: no number fits r2's flight, r3 from late on the sale's day;
        // 4: a flight with a space is still 101; 5: NULLs fit, r1 not yet;
        // 6, 7: no rule of a blank type NULL or unknown; 8: r5, whatever
        // the moment (r5 has none).
        {true, {"r1", "r2", "r3", "r2", "r2", "", "", "r5", "r2"}},
        // The day untested: r1 wherever its pay kind fits.
        {false, {"r1", "r1", "r3", "r2", "r1", "", "", "r5", "r1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dated ? "dated" : "any day");
        Params params;
        params.setFlag("Dated", c.dated);
        ReportRun run(connection(), {db::DateTime::date(2024, 7, 1), db::DateTime::date(2024, 7, 31)}, params);
        db::Query query(&run.transaction());
        addLines(query.sql(), rows, run.params());
        query.open();
        query.fetchAll();
        LookupValues chosen = readRuleLookup(kLookup, {&query}, run);
        for (size_t k = 0; k < c.expected.size(); ++k) {
            const std::vector<db::Value>* values = chosen.find(std::to_string(k + 1));
            EXPECT_EQ(values ? values->front().toString() : std::string(), c.expected[k]) << "row " << k + 1;
        }
    }
}

}  // namespace
