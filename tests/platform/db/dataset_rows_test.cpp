// The rows a dataset holds read back exactly as the statement read them,
// whatever the type, NULL or size; fields are found by name ignoring case.

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "tests/platform/db/dataset_fixture.h"

namespace dataset_test {
namespace {

using db::Query;
using db::Value;

// Every type the layer reads. The texts stand apart and side by side, so
// that a NULL or empty one between two others shows where each ends.
void makeMixedRows(const std::function<void(const std::string&)>& exec) {
    exec("create table MIXED (ID integer not null primary key, S smallint, N9 numeric(9,2), "
         "N15 numeric(15,2), D double precision, F float, V1 varchar(20), C char(5), V2 varchar(40), "
         "SOLD date, B blob sub_type text, OK boolean)");
    const std::vector<std::string> rows = {
        // all set, Cyrillic text, CHAR shorter than its width, a time of day
        "insert into MIXED values (1, -7, 12.35, 1234567.89, 0.1, 0.29, 'Иванов', 'AB', 'MOW-LED', "
        "'2026-03-14 10:20:30', 'примечание', true)",
        // all NULL
        "insert into MIXED (ID) values (2)",
        // empty texts next to NULL ones
        "insert into MIXED (ID, V1, C, V2, B) values (3, '', 'Ж', null, '')",
        "insert into MIXED (ID, V1, V2) values (4, null, 'после пустого')",
    };
    for (const std::string& sql : rows) exec(sql);
}

std::vector<std::vector<Value>> statementRows(db::Transaction& t, const std::string& sql) {
    db::Statement s(t, sql);
    s.execute();
    std::vector<std::vector<Value>> out;
    while (s.fetch()) {
        std::vector<Value> row;
        for (size_t c = 0; c < s.columnCount(); ++c) row.push_back(s.value(c));
        out.push_back(std::move(row));
    }
    return out;
}

TEST_F(DatasetTest, HeldRowsReadBackAsTheStatementReadThem) {
    makeMixedRows([this](const std::string& sql) { exec(sql); });
    // A text larger than a block of held rows gets a block of its own.
    const std::string big(3 * 1024 * 1024, 'x');
    {
        db::Transaction t(*conn);
        db::Statement ins(t, "insert into MIXED (ID, V1, B, V2) values (5, 'до', ?, 'после')");
        ins.setParam(0, big);
        ins.execute();
        t.commit();
    }
    const std::string sql = "select * from MIXED order by ID";
    const auto expected = statementRows(*work, sql);
    ASSERT_EQ(expected.size(), 5u);
    EXPECT_EQ(expected[4][10], Value(big));

    Query q(work.get());
    q.sql().add(sql);
    q.open();
    q.last();
    ASSERT_EQ(q.recordCount(), expected.size());
    // Backwards and by index: held rows, not the cursor's current one.
    for (size_t r = expected.size(); r-- > 0;) {
        for (size_t c = 0; c < q.fieldCount(); ++c)
            EXPECT_EQ(q.valueAt(r, q.field(c)), expected[r][c]) << "row " << r << ", " << q.field(c).name();
    }
    q.first();
    for (size_t c = 0; c < q.fieldCount(); ++c)
        EXPECT_EQ(q.field(c).value(), expected[0][c]) << q.field(c).name();
    EXPECT_EQ(q.fieldByName("C").asString(), "AB   ") << "CHAR keeps its width in characters";
    q.next();
    q.next();
    EXPECT_EQ(q.fieldByName("V1").value(), Value("")) << "empty is not NULL";
    EXPECT_TRUE(q.fieldByName("V2").isNull());
}

// Tens of thousands of rows fill blocks of every size the dataset takes.
// The second result is held in the memory the first let go: where the
// first had values it has NULLs and a CHAR of blanks alone, and must not
// read back what was there before.
TEST_F(DatasetTest, ManyHeldRowsReadBackAcrossBlocks) {
    const std::string from = " from RDB$TYPES a cross join RDB$TYPES b order by 1, 2, 3, 4";
    for (const std::string& sql :
         {"select a.RDB$TYPE, a.RDB$TYPE_NAME, b.RDB$FIELD_NAME, b.RDB$SYSTEM_FLAG, "
          "cast('Ж' as char(3))" + from,
          "select nullif(a.RDB$TYPE, a.RDB$TYPE), case when mod(b.RDB$TYPE, 2) = 0 then a.RDB$TYPE_NAME end, "
          "b.RDB$FIELD_NAME, null, cast('' as char(3))" + from}) {
        const auto expected = statementRows(*work, sql);
        ASSERT_GT(expected.size(), 30000u);
        Query q(work.get());
        q.sql().add(sql);
        q.open();
        q.last();
        ASSERT_EQ(q.recordCount(), expected.size());
        for (size_t r = 0; r < expected.size(); ++r)
            for (size_t c = 0; c < q.fieldCount(); ++c)
                ASSERT_EQ(q.valueAt(r, q.field(c)), expected[r][c]) << "row " << r << ", " << q.field(c).name();
    }
}

// Without a blob a row is packed in one pass into room kept for the largest
// it can be. Every other type the store packs; texts that fill their column
// to the last byte (four-byte characters), empty and NULL ones side by side,
// a CHAR of bytes that keeps its width as it is; and enough rows to end
// many blocks. Each must read back whole, forward as fetched and backwards
// as held.
TEST_F(DatasetTest, RowsPackedIntoTheRoomOfTheirLargestSizeReadBackWhole) {
    makeMixedRows([this](const std::string& sql) { exec(sql); });
    exec("create table WIDE (ID integer not null primary key, V varchar(5), C char(3), "
         "O char(4) character set octets, X varchar(1), N numeric(15,2))");
    const std::string clef = "\xF0\x9D\x84\x9E";  // four bytes in UTF8
    struct Texts {
        Value v, c, o, x;
    };
    const std::vector<Texts> kinds = {
        {Value(clef + clef + clef + clef + clef), Value(clef + clef + clef), Value("abcd"), Value("я")},
        {Value(""), Value(""), Value(""), Value("")},
        {Value(), Value(), Value(), Value()},
        {Value("abcde"), Value("Ж"), Value("a"), Value()},
        {Value("Жж"), Value(), Value(), Value("z")},
    };
    {
        db::Transaction t(*conn);
        db::Statement ins(t, "insert into WIDE values (?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < 6000; ++i) {
            const Texts& k = kinds[static_cast<size_t>(i) % kinds.size()];
            ins.setParam(0, i);
            ins.setParam(1, k.v);
            ins.setParam(2, k.c);
            ins.setParam(3, k.o);
            ins.setParam(4, k.x);
            ins.setParam(5, i % 3 ? Value::numeric(i, 2) : Value());
            ins.execute();
        }
        t.commit();
    }
    for (const std::string& sql : {std::string("select ID, S, N9, N15, D, F, V1, C, V2, SOLD, OK from MIXED order by ID"),
                                   std::string("select * from WIDE order by ID")}) {
        const auto expected = statementRows(*work, sql);
        Query q(work.get());
        q.sql().add(sql);
        q.open();
        size_t r = 0;
        for (; !q.eof(); q.next(), ++r) {
            ASSERT_LT(r, expected.size());
            for (size_t c = 0; c < q.fieldCount(); ++c)
                ASSERT_EQ(q.field(c).value(), expected[r][c]) << sql << ": row " << r << ", " << q.field(c).name();
        }
        ASSERT_EQ(r, expected.size()) << sql;
        for (r = expected.size(); r-- > 0;)
            for (size_t c = 0; c < q.fieldCount(); ++c)
                ASSERT_EQ(q.valueAt(r, q.field(c)), expected[r][c]) << sql << ": row " << r << ", " << q.field(c).name();
    }
}

// A CHAR comes padded with blanks to four bytes a character and keeps its
// width in characters: texts that end on either side of an eight-byte word,
// blanks inside a text, multi-byte characters, nothing but blanks.
TEST_F(DatasetTest, CharTextsKeepTheirWidthInCharacters) {
    struct Case {
        const char* text;
        int width;
        const char* read;
    };
    const std::vector<Case> cases = {
        {"", 1, " "},          {"a", 1, "a"},          {"ab", 2, "ab"},
        {"a  b", 4, "a  b"},   {"ab", 8, "ab      "},  {"abcdefgh", 8, "abcdefgh"},
        {"Жж", 2, "Жж"},       {"Ж", 5, "Ж    "},     {"\xF0\x9D\x84\x9E", 3, "\xF0\x9D\x84\x9E  "},
        {"", 4, "    "},
    };
    std::string sql = "select ";
    for (size_t i = 0; i < cases.size(); ++i)
        sql += (i ? ", cast('" : "cast('") + std::string(cases[i].text) + "' as char(" +
               std::to_string(cases[i].width) + ")) as C" + std::to_string(i);
    sql += " from RDB$DATABASE";
    const auto expected = statementRows(*work, sql);
    Query q(work.get());
    q.sql().add(sql);
    q.open();
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(expected[0][i], Value(cases[i].read)) << "statement, case " << i;
        EXPECT_EQ(q.field(i).value(), Value(cases[i].read)) << "held row, case " << i;
    }
}

// A row changed by the program, then cancelled or posted, reads its values;
// its neighbours keep reading as fetched.
TEST_F(DatasetTest, AnEditedHeldRowAndItsNeighbours) {
    makeMixedRows([this](const std::string& sql) { exec(sql); });
    db::UpdateSql upd;
    upd.modifySql().add("update MIXED set V1 = :V1, V2 = :V2 where ID = :OLD_ID");
    Query q(work.get());
    q.setUpdateObject(&upd);
    q.sql().add("select ID, V1, V2, N9 from MIXED order by ID");
    q.open();
    q.last();
    q.moveTo(2);
    q.edit();
    q.fieldByName("V2").setAsString("новое");
    EXPECT_EQ(q.fieldByName("V2").oldValue(), Value());
    q.cancel();
    EXPECT_TRUE(q.fieldByName("V2").isNull());
    q.edit();
    q.fieldByName("V1").setAsString("правка");
    q.post();
    EXPECT_EQ(q.fieldByName("V1").asString(), "правка");
    EXPECT_EQ(q.fieldByName("V1").oldValue(), Value("правка"));
    EXPECT_EQ(q.valueAt(0, q.fieldByName("V1")), Value("Иванов"));
    EXPECT_EQ(q.valueAt(3, q.fieldByName("V2")), Value("после пустого"));
    EXPECT_EQ(q.valueAt(0, q.fieldByName("N9")), Value::numeric(1235, 2));
}

TEST_F(DatasetTest, FieldsAreFoundByNameInAnyCase) {
    // Names alike in length and in their first, middle and last letters.
    Query q(work.get());
    q.sql().add("select 1 as SUM_A, 2 as SUM_B, 3 as SXM_A, 4 as sum_a1, 5 as Fare from RDB$DATABASE");
    q.open();
    struct Case {
        const char* asked;
        std::int64_t value;
    };
    for (const Case& c : {Case{"sum_a", 1}, Case{"SUM_B", 2}, Case{"sXm_A", 3}, Case{"Sum_A1", 4},
                          Case{"FARE", 5}, Case{"fare", 5}})
        EXPECT_EQ(q.fieldByName(c.asked).asInteger(), c.value) << c.asked;
    for (const char* absent : {"SUM_", "SUM_C", "", "SUM_A "})
        EXPECT_EQ(q.findField(absent), nullptr) << "'" << absent << "'";
    q.close();

    // Declaring fields replaces the columns of the earlier open: their names
    // are no longer found.
    q.addField("sum_b");
    EXPECT_EQ(q.findField("SUM_A"), nullptr);
    ASSERT_NE(q.findField("SUM_B"), nullptr);
    q.open();
    EXPECT_EQ(q.fieldByName("Sum_B").asInteger(), 2);
}


// Names are compared several letters at once: sizes on each side of the
// word loads, the bytes next to the Latin letters in the code table (which
// must not fold into them) and Cyrillic, which is compared as it is.
TEST_F(DatasetTest, FieldNamesFoldOnlyLatinLetters) {
    Query q(work.get());
    for (const char* name : {"ab", "abc", "abcd", "ab`de", "abcdefg", "abcdefgh", "abcdefghijk",
                             "a{cdefghijklmnop", "abcdefghijklmnopq", "abcdefghijklmnopr", "x@", "сумма"})
        q.addField(name);
    struct Case {
        const char* asked;
        const char* found;  // nullptr: none
    };
    for (const Case& c : {Case{"AB", "ab"}, Case{"ABC", "abc"}, Case{"aXc", nullptr},
                          Case{"aBcD", "abcd"}, Case{"AB`DE", "ab`de"}, Case{"AB@DE", nullptr},
                          Case{"AB`DF", nullptr}, Case{"ABCDEFG", "abcdefg"}, Case{"abcdefgH", "abcdefgh"},
                          Case{"abcdefgi", nullptr}, Case{"ABCDEFGHIJK", "abcdefghijk"},
                          Case{"ABCDEFGXIJK", nullptr}, Case{"A{CDEFGHIJKLMNOP", "a{cdefghijklmnop"},
                          Case{"A[CDEFGHIJKLMNOP", nullptr}, Case{"ABCDEFGHIJKLMNOPQ", "abcdefghijklmnopq"},
                          Case{"ABCDEFGHIJKLMNOPR", "abcdefghijklmnopr"}, Case{"ABCDEFGHIJKLMNOPS", nullptr},
                          Case{"X@", "x@"}, Case{"X`", nullptr}, Case{"сумма", "сумма"}, Case{"СУММА", nullptr}}) {
        const db::Field* f = q.findField(c.asked);
        if (!c.found) {
            EXPECT_EQ(f, nullptr) << c.asked;
            continue;
        }
        ASSERT_NE(f, nullptr) << c.asked;
        EXPECT_EQ(f->name(), c.found) << c.asked;
    }
}

// Hundreds of names share a table of a few hundred entries: a search must
// go on past entries of other names, short and long, to its own or to the
// end of its run.
TEST_F(DatasetTest, EveryFieldOfAWideResultIsFoundByName) {
    Query q(work.get());
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i)
        names.push_back((i % 2 ? "f" : "commission_of_agent_") + std::to_string(i));
    for (const std::string& n : names) q.addField(n);
    for (const std::string& n : names) {
        std::string upper = n;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const db::Field* f = q.findField(upper);
        ASSERT_NE(f, nullptr) << upper;
        EXPECT_EQ(f->name(), n);
    }
    for (const char* absent : {"f300", "f", "commission_of_agent_1", "commission_of_agent_300"})
        EXPECT_EQ(q.findField(absent), nullptr) << absent;
}

}  // namespace
}  // namespace dataset_test
