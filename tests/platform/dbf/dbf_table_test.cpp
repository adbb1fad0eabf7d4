/*
 * Tests reading dBASE tables from bytes and from disk. The tests on built data fill a DbfBuilder
 * with fields and records, turn it into bytes and pass those to Table::parse, or to Table::read
 * through a file. Cells are then looked up by record number and field name in any letter case, and
 * come back as text, number, date, bool or null. Bad input must surface as dbf::Error.
 */
#include "platform/dbf/dbf_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "tests/platform/dbf/dbf_builder.h"
#include "tests/support/temp_dir.h"

namespace {

using dbf::Table;
using dbf_test::DbfBuilder;
using ::testing::HasSubstr;

// The broken-file test counts byte offsets from these widths (10, 8, 6, 8, 1), so changing or
// reordering the fields means changing those offsets too.
DbfBuilder everyType() {
    DbfBuilder b;
    b.fields = {{"NAME", 'C', 10}, {"SUM", 'N', 8, 2}, {"RATE", 'F', 6, 3}, {"DAY", 'D', 8}, {"OK", 'L', 1}};
    return b;
}

TEST(DbfTableTest, ReadsEveryFieldTypeAndSkipsDeletedRecords) {
    DbfBuilder b = everyType();
    b.add({"\xCA\xE0\xF1\xF1\xE0", "-12.50", "0.125", "20261214", "T"});  // "Касса" in Windows-1251
    b.add({"gone", "1", "1", "20260101", "F"}, /*deleted=*/true);
    b.add({"  lead", "", "", "", "?"});
    b.add({"", "7", "", "20240229", "n"});
    const Table t = Table::parse(b.bytes(), "tkp.dbf");

    // Four records went in, but the deleted one is not counted, so record 1 below is the third one
    // added.
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(std::get<std::string>(t.value(0, "NAME")), "Касса");
    EXPECT_DOUBLE_EQ(std::get<double>(t.value(0, "sum")), -12.5);
    EXPECT_DOUBLE_EQ(std::get<double>(t.value(0, "Rate")), 0.125);
    EXPECT_EQ(std::get<dbf::Date>(t.value(0, "DAY")), (dbf::Date{2026, 12, 14}));
    EXPECT_TRUE(std::get<bool>(t.value(0, "OK")));

    EXPECT_EQ(std::get<std::string>(t.value(1, "NAME")), "  lead");  // leading blanks kept
    // Blank number and date cells, and a ? in the logical one, read as null rather than as zero or
    // false; numberOr0 is what turns the null into 0.
    EXPECT_TRUE(dbf::isNull(t.value(1, "SUM")));
    EXPECT_TRUE(dbf::isNull(t.value(1, "DAY")));
    EXPECT_TRUE(dbf::isNull(t.value(1, "OK")));
    EXPECT_EQ(dbf::numberOr0(t.value(1, "SUM")), 0);

    EXPECT_EQ(std::get<dbf::Date>(t.value(2, "DAY")), (dbf::Date{2024, 2, 29}));
    EXPECT_FALSE(std::get<bool>(t.value(2, "OK")));
    EXPECT_EQ(dbf::asText(t.value(2, "SUM")), "7");
}

TEST(DbfTableTest, TextFollowsTheLanguageDriverByte) {
    struct Case {
        std::uint8_t driver;
        std::string bytes;
    };
    // One word in two byte forms: the first two drivers must select code page 866, the last two
    // Windows-1251, with 0x00 treated like 0xC9.
    const Case cases[] = {
        {0x26, "\x8A\xA0\xE1\xE1\xA0"},  // code page 866
        {0x65, "\x8A\xA0\xE1\xE1\xA0"},
        {0xC9, "\xCA\xE0\xF1\xF1\xE0"},  // Windows-1251
        {0x00, "\xCA\xE0\xF1\xF1\xE0"},
    };
    for (const Case& c : cases) {
        DbfBuilder b;
        b.fields = {{"NAME", 'C', 5}};
        b.languageDriver = c.driver;
        b.add({c.bytes});
        EXPECT_EQ(std::get<std::string>(Table::parse(b.bytes(), "f.dbf").value(0, "name")), "Касса")
            << int(c.driver);
    }
}

TEST(DbfTableTest, TheEndMarkIsOptional) {
    DbfBuilder b = dbf_test::couponFile();
    b.add({"0012345678901", "1", "1000.00", "10.00", "", "5.5", "0"});
    b.endMark = false;
    const Table t = Table::parse(b.bytes(), "tkp.dbf");
    ASSERT_EQ(t.size(), 1u);
    // The coupon number is a text field, so its leading zeros survive.
    EXPECT_EQ(dbf::asText(t.value(0, "Coup_Num")), "0012345678901");
    EXPECT_EQ(dbf::asText(t.value(0, "Rec_Type")), "1");
}

TEST(DbfTableTest, ABrokenFileIsAnErrorNamingTheFileAndThePlace) {
    DbfBuilder good = everyType();
    good.add({"a", "1", "1", "20260101", "T"});
    good.add({"b", "2", "2", "20260102", "F"});
    const std::string bytes = good.bytes();
    // The header, five descriptors and the mark byte make 193 bytes, so the mark sits at offset
    // 192 and the first record's deletion flag at 193.
    const std::size_t headerLength = 32 + 5 * 32 + 1;

    auto withNumber = [&](const std::string& number) {
        DbfBuilder b = everyType();
        b.add({"a", number, "1", "20260101", "T"});
        return b.bytes();
    };
    auto changed = [&](std::size_t at, char byte) {
        std::string s = bytes;
        s[at] = byte;
        return s;
    };
    struct Case {
        const char* what;
        std::string bytes;
        const char* place;
    };
    DbfBuilder memo;
    memo.fields = {{"NOTE", 'M', 10}};
    // A record is 1 + 10 + 8 + 6 + 8 + 1 = 34 bytes. Offset 10 holds the low byte of that length,
    // and offset 9 the high byte of the header length, which becomes 0x7FC1, far past the end of
    // the file. The bad date skips the flag and three fields, then four year digits, so month 01
    // turns into 91.
    const Case cases[] = {
        {"shorter than a header", bytes.substr(0, 20), "заголовок"},
        {"no descriptor mark", changed(headerLength - 1, 'X'), "0x0D"},
        {"record cut off", bytes.substr(0, bytes.size() - 5), "файл обрезан"},
        {"junk after the end", bytes + "junk", "не согласуются"},
        {"record length wrong", changed(10, 99), "длина записи"},
        {"header length past the file", changed(9, 0x7F), "длина заголовка"},
        {"number that is no number", withNumber("12a"), "запись 1, поле SUM"},
        {"bad date", changed(headerLength + 1 + 10 + 8 + 6 + 4, '9'), "не дата"},
        {"bad deletion flag", changed(headerLength, '#'), "признак удаления"},
        {"unsupported type", memo.bytes(), "тип 'M'"},
    };
    for (const Case& c : cases) {
        try {
            Table::parse(c.bytes, "tkp.dbf");
            // Records a failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const dbf::Error& e) {
            EXPECT_THAT(e.what(), HasSubstr("tkp.dbf")) << c.what;
            EXPECT_THAT(e.what(), HasSubstr(c.place)) << c.what << ": " << e.what();
        }
    }
}

TEST(DbfTableTest, AMissingFieldOrFileIsNamed) {
    DbfBuilder b = dbf_test::couponFile();
    const Table t = Table::parse(b.bytes(), "tkp.dbf");
    // A table with fields but no records is valid, and asking for an unknown field is still an
    // error there.
    EXPECT_EQ(t.size(), 0u);
    EXPECT_THAT([&] { t.fieldIndex("PRICE"); }, testing::ThrowsMessage<dbf::Error>(HasSubstr("PRICE")));

    testing_support::TempDir dir;
    EXPECT_THAT([&] { Table::read(dir.path() / "none.dbf"); },
                testing::ThrowsMessage<dbf::Error>(HasSubstr("none.dbf")));
    std::ofstream(dir.path() / "tkp.dbf", std::ios::binary) << b.bytes();
    EXPECT_EQ(Table::read(dir.path() / "tkp.dbf").fields().size(), 7u);
}

}  // namespace

namespace {

TEST(DbfTableTest, TheFuzzerSeedsRead) {
    // The macro must expand to the path of the folder with the stored tables.
    const std::filesystem::path fixtures = MV_DBF_FIXTURES;
    const Table coupons = Table::read(fixtures / "coupons.dbf");
    ASSERT_EQ(coupons.size(), 2u);  // the third is deleted
    EXPECT_EQ(dbf::asText(coupons.value(1, "COUP_NUM")), "0012345678902");
    EXPECT_DOUBLE_EQ(dbf::numberOr0(coupons.value(1, "TAR")), -500);
    const Table cp866 = Table::read(fixtures / "every_type_cp866.dbf");
    EXPECT_EQ(std::get<std::string>(cp866.value(0, "NAME")), "Касса");
}

}  // namespace
