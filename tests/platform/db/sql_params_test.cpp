/*
 * Checks that named SQL parameters turn into question marks, with the names listed beside the
 * text, all from one table of cases.
 */
#include "platform/db/sql_params.h"

#include <gtest/gtest.h>

namespace {

TEST(SqlParams, NamesOutsideStringsAndCommentsBecomePlaces) {
    struct Case {
        const char* sql;
        bool scan;
        const char* text;
        std::vector<std::string> params;
    };
    // Names come back upper-cased, one per place, so :a used twice gives A twice; a ? already
    // there counts as a place with an empty name.
    const Case cases[] = {
        {"select * from SELL where IDSELL = :idsell", true, "select * from SELL where IDSELL = ?",
         {"IDSELL"}},
        {"x = :a and y = :B and z = :a", true, "x = ? and y = ? and z = ?", {"A", "B", "A"}},
        {"x = ':a' and y = 'it''s :b'", true, "x = ':a' and y = 'it''s :b'", {}},
        {"x = ? -- :c\n and /* :d */ y = ?", true, "x = ? -- :c\n and /* :d */ y = ?", {"", ""}},
        {"x = :a", false, "x = :a", {}},
        {"where \"Odd:Name\" = :v", true, "where \"Odd:Name\" = ?", {"V"}},
    };
    for (const Case& c : cases) {
        db::ParsedSql p = db::parseSqlParams(c.sql, c.scan);
        EXPECT_EQ(p.text, c.text) << c.sql;
        EXPECT_EQ(p.params, c.params) << c.sql;
    }
}

}  // namespace
