// Splitting isql scripts into statements.

#include "schema/script_runner.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using mvschema::splitStatements;
using Statements = std::vector<std::string>;

// Cases run under an index, not a name, so `what` is printed on a mismatch to tell which script
// failed.
struct SplitCase {
    const char* what;
    const char* script;
    // In script order, trimmed of the whitespace around each statement; empty where the script
    // holds none.
    Statements expected;
};

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, GivesTheStatementsWithoutTerminators) {
    EXPECT_EQ(splitStatements(GetParam().script), GetParam().expected) << GetParam().what;
}

// In 'it''s;' the doubled quote keeps the literal open, so its semicolon is text. Under SET TERM
// the one after "new.X = 1" stays in the body, ^ ends the trigger, and neither directive comes out
// as a statement. A comment before a statement stays part of it.
INSTANTIATE_TEST_SUITE_P(
    Scripts, SplitTest,
    ::testing::Values(
        SplitCase{"plain", "create table A (X integer);\ncreate table B (Y integer);\n",
                  {"create table A (X integer)", "create table B (Y integer)"}},
        SplitCase{"terminator inside quoted text",
                  "insert into T values ('a;b');insert into T values ('it''s;');",
                  {"insert into T values ('a;b')", "insert into T values ('it''s;')"}},
        SplitCase{"terminators inside comments; a comment alone is no statement",
                  "-- first; line\n/* block; comment */\nselect 1 from X; /* tail; */\n",
                  {"-- first; line\n/* block; comment */\nselect 1 from X"}},
        SplitCase{"SET TERM around a trigger body, in either case",
                  "set term ^ ;\ncreate trigger T1 for A before insert as begin new.X = 1; end^\n"
                  "SET TERM ; ^\nselect 2 from Y;",
                  {"create trigger T1 for A before insert as begin new.X = 1; end",
                   "select 2 from Y"}},
        SplitCase{"blank statements dropped", ";;  \n ;select 3 from Z;", {"select 3 from Z"}},
        SplitCase{"an empty script", "", {}}));

TEST(SplitStatementsTest, RefusesScriptsThatDoNotEnd) {
    for (const char* script : {"select 1 from X", "select 'open from X;", "/* open comment;",
                               "select 1 from X; select 2"}) {
        // The last script's first statement is complete, yet the call throws rather than return it
        // alone.
        EXPECT_THROW(splitStatements(script), std::invalid_argument) << script;
    }
}

}  // namespace
