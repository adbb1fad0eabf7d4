// Records byte for byte, both ways: every layout against a record written by
// hand from the format's rules, then the reader's handling of what peers send.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "exchange/errors.h"
#include "exchange/file_names.h"
#include "exchange/layouts.h"
#include "exchange/records.h"
#include "platform/text/cp1251.h"
#include "tests/exchange/layout_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

using exchange::FormatError;
using exchange::TableLayout;
using exchange::UnwritableValueError;
using exchange_test::Columns;
using exchange_test::ColumnsRow;
using exchange_test::LayoutFixture;

// Fixtures and tests name a layout by its word, and the second half of the check insists on the
// exact spelling, so a lookup that answers with a differently spelled layout stops the test here.
// The throw also gives the reverse of EveryLayoutHasAFixture: a fixture whose word no layout bears
// fails in each test that loops over the fixtures.
const TableLayout& layoutNamed(const std::string& word) {
    const TableLayout* layout = exchange::findLayout(word);
    if (!layout || layout->word != word) throw std::logic_error("no layout " + word);
    return *layout;
}

// Keeps the order of the pairs, since the caller compares the two lists element by element.
std::vector<std::string> columnsOf(const Columns& row) {
    std::vector<std::string> names;
    for (const auto& [name, value] : row) names.push_back(name);
    return names;
}

// Gives the same type as the overload for a fixture row, so that one EXPECT_EQ compares names and
// order together and prints both lists when they differ.
std::vector<std::string> columnsOf(const TableLayout& layout) {
    std::vector<std::string> names;
    for (const auto& field : layout.fields) names.emplace_back(field.column);
    return names;
}

// Without this test a new layout could go unchecked: the tests below loop over the fixtures, not
// over the layouts, and would pass without ever touching it.
TEST(ExchangeRecords, EveryLayoutHasAFixture) {
    for (const TableLayout* layout : exchange::allLayouts()) {
        const auto& fixtures = exchange_test::layoutFixtures();
        EXPECT_TRUE(std::any_of(fixtures.begin(), fixtures.end(),
                                [&](const LayoutFixture& f) { return f.word == layout->word; }))
            << layout->word;
    }
}

// The layout lists the columns in the order the format gives them.
TEST(ExchangeRecords, LayoutsKeepTheFieldOrder) {
    // A swapped pair of columns has to be caught here by name, because two neighbours that are
    // both empty or of equal value would give the same bytes in either order.
    for (const LayoutFixture& fixture : exchange_test::layoutFixtures())
        EXPECT_EQ(columnsOf(layoutNamed(fixture.word)), columnsOf(fixture.row)) << fixture.word;
}

TEST(ExchangeRecords, WriterGivesThePeersBytes) {
    for (const LayoutFixture& fixture : exchange_test::layoutFixtures()) {
        const TableLayout& layout = layoutNamed(fixture.word);
        // The row is strict, so a layout column that the fixture lacks throws instead of being
        // written as an empty field. ColumnsRow keeps only a reference to the columns, which here
        // belong to the fixture and outlive the call.
        const std::string bytes = exchange::encodeRecord(layout, ColumnsRow(fixture.row));
        EXPECT_EQ(bytes, fixture.bytes) << fixture.word;
        // A TAB closes each field, the last one included, rather than standing between fields: the
        // six fields of trace take six TABs, not five. An unescaped TAB inside a value would also
        // upset this count.
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\t'), static_cast<long>(layout.fields.size()))
            << fixture.word;
        // The writer ends a record with LF alone, although the reader takes CR LF as well.
        EXPECT_EQ(bytes.find('\r'), std::string::npos) << fixture.word;
        // The last field's TAB stands directly before the LF; a reader that counts closed fields
        // would otherwise find one too few.
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\t\n") << fixture.word;
    }
}

// The reader gives back every value with the kind its column has.
TEST(ExchangeRecords, ReaderGivesBackTheRow) {
    for (const LayoutFixture& fixture : exchange_test::layoutFixtures()) {
        const TableLayout& layout = layoutNamed(fixture.word);
        const auto records = exchange::decodeRecords(fixture.bytes, layout, "fixture");
        // ASSERT rather than EXPECT, because front() on an empty vector is undefined. The size
        // check on the values below guards the indexing in the same way.
        ASSERT_EQ(records.size(), 1u) << fixture.word;
        const exchange::Record& record = records.front();
        ASSERT_EQ(record.values.size(), fixture.row.size()) << fixture.word;
        for (std::size_t i = 0; i < fixture.row.size(); ++i) {
            // Compared by position first, which ties the value to its place in the record, and
            // then by column name, which checks the lookup that callers use.
            EXPECT_EQ(record.values[i], fixture.row[i].second)
                << fixture.word << " field " << i + 1 << " " << fixture.row[i].first;
            EXPECT_EQ(record.value(fixture.row[i].first), fixture.row[i].second);
        }
    }
}

// --------------------------------------------------------------- reading

const TableLayout& trace() { return layoutNamed("trace"); }

TEST(ExchangeReader, LineEndsAndBlankLinesAsThePeersReaderTakesThem) {
    // CR LF ends, a blank line, and a last record without its LF.
    const std::string bytes =
        "1\t44\t10\t\t\t\t\r\n"
        "\r\n"
        "2\t45\t10\t\t\t05.03.2026\t\n"
        "3\t46\t11\t7\t\t\t";
    const auto records = exchange::decodeRecords(bytes, trace(), "export_trace5.txt");
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].key(), db::Value(1));
    EXPECT_EQ(records[0].value("DATE_REP"), db::Value());
    EXPECT_EQ(records[1].line, 3u);
    EXPECT_EQ(records[1].value("DATE_REP"), exchange_test::date(2026, 3, 5));
    EXPECT_EQ(records[2].value("REP_ID"), db::Value(7));
}

TEST(ExchangeReader, FieldsBeyondTheLayoutAreIgnored) {
    // The line holds eight closed fields and trace has six, so the last two are dropped without an
    // error. Too few fields are an error, as BadRecordsNameFileLineAndColumn shows.
    const auto records = exchange::decodeRecords("1\t44\t10\t\t\t\textra\tmore\t\n", trace(), "f");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].values.size(), 6u);
}

// ENGNAME is the seventh field and the one a sender may leave out. A record with six fields is
// accepted, but the column then counts as absent, not as NULL: has() is false and value() throws,
// so a caller must ask has() first.
TEST(ExchangeReader, PayTypeTakesItsEnglishNameWhenSent) {
    const TableLayout& payType = layoutNamed("PAYTYPE");
    const auto six = exchange::decodeRecords("1\tX\t1\t\t\t\t\n", payType, "f");
    EXPECT_FALSE(six[0].has("ENGNAME"));
    EXPECT_THROW(six[0].value("ENGNAME"), std::out_of_range);
    const auto seven = exchange::decodeRecords("1\tX\t1\t\t\t\tCash\t\n", payType, "f");
    ASSERT_TRUE(seven[0].has("ENGNAME"));
    EXPECT_EQ(seven[0].value("ENGNAME"), db::Value("Cash"));
}

TEST(ExchangeReader, BadRecordsNameFileLineAndColumn) {
    struct Case {
        const char* bytes;
        std::size_t line;
        const char* mentions;
    };
    const Case cases[] = {
        // The last field lacks its TAB: the peer's reader would drop it.
        {"1\t44\t10\t\t\t\t\n2\t44\t10\t\t\t05.03.2026\n", 2, "5 полей"},
        {"x1\t44\t10\t\t\t\t\n", 1, "IDTRACE"},
        {"\t44\t10\t\t\t\t\n", 1, "пустой ключ IDTRACE"},
        {"1\t44\t10\t\t\t31.02.2026\t\n", 1, "DATE_REP"},
        {"1\t4,5\t10\t\t\t\t\n", 1, "CITYFROM"},
        {"1\t44\t10\t\t\xFF\x98\t\t\n", 1, "DATE_CHANGE"},  // 0x98 is no Windows-1251 character
        {"no tabs at all\n", 1, "0 полей"},
        // A short record names its key, so the row can be found at the sender.
        {"7\t44\t\n", 1, "ключ 7: в записи 2 полей"},
    };
    // ADD_FAILURE covers the case where nothing is thrown, and as it doesn't end the test the
    // remaining cases still run. An exception of another type isn't caught here and fails the test
    // by itself.
    for (const Case& c : cases) {
        try {
            exchange::decodeRecords(c.bytes, trace(), "export_trace5.txt");
            ADD_FAILURE() << "accepted: " << c.bytes;
        } catch (const FormatError& e) {
            EXPECT_EQ(e.record(), c.line) << c.bytes;
            EXPECT_NE(std::string(e.what()).find("export_trace5.txt"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

// A file an editor saved in UTF-8 or UTF-16, or one with a line of UTF-8
// among its Windows-1251 lines (or the other way round), is refused as a
// whole before any record, naming the file, the line and the encoding.
TEST(ExchangeReader, AFileInAnotherEncodingIsRefusedNamingIt) {
    using namespace std::string_literals;
    // A firm record whose name is `name`, given as bytes.
    const auto firm = [](const std::string& key, const std::string& name) { return key + "\t" + name + "\t\t\t\t\t\n"; };
    // The test's own literals are UTF-8, so a name passed through this helper becomes Windows-1251
    // bytes and a name passed directly stays UTF-8. The cases below mix the two on purpose.
    const auto cp1251 = [](const char* utf8) { return text::fromUtf8(utf8); };
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t line;
        const char* mentions;
    };
    // The expected line is the first one that gives the file away: 3 where two Windows-1251 lines
    // come before the UTF-8 one, 1 where the file starts with UTF-8. The s suffix keeps the NUL
    // bytes, at which a plain literal would be cut. The UTF-16 digits are split into separate
    // literals because \0 followed by 4 would be read as one octal escape.
    const Case refused[] = {
        {"every line UTF-8", firm("1", "ООО «Ромашка»") + firm("2", "Иванов"), 1, "в кодировке UTF-8"},
        {"UTF-8 lines with one Windows-1251 line",
         firm("1", "ООО «Ромашка»") + firm("2", cp1251("ЗАО «Вектор»")) + firm("3", "Петров"), 1,
         "в кодировке UTF-8"},
        {"Windows-1251 lines with one UTF-8 line",
         firm("1", cp1251("ООО «Ромашка»")) + firm("2", cp1251("ИВАНОВ")) + firm("3", "Петров"), 3,
         "в кодировке UTF-8"},
        {"a UTF-8 word in a Windows-1251 line", firm("1", cp1251("ООО ") + "Ромашка"), 1, "в кодировке UTF-8"},
        {"one UTF-8 sign in a line of ASCII", firm("1", "ORBITA") + firm("2", "Order №5"), 2, "в кодировке UTF-8"},
        {"one UTF-8 letter in a line of ASCII", firm("1", "ORBITA") + firm("2", "IVANOV Я"), 2, "в кодировке UTF-8"},
        {"a byte order mark before ASCII", "\xEF\xBB\xBF" + firm("1", "ORBITA"), 1, "в кодировке UTF-8"},
        {"a byte order mark before Windows-1251", "\xEF\xBB\xBF" + firm("1", cp1251("ИВАНОВ")), 1,
         "в кодировке UTF-8"},
        {"UTF-16", "\xFF\xFE" "1\0\t\0" "4\0" "4\0\t\0"s, 1, "в кодировке UTF-16"},
        {"a NUL byte", firm("1", "ORBITA") + "2\0\t\0"s, 2, "нулевой байт: файл не в кодировке Windows-1251"},
    };
    const TableLayout& firmLayout = layoutNamed("Firm");
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        // Counts calls of the visitor. Several cases begin with good lines, so a check made line
        // by line while reading would have handed over records before it failed; zero shows that
        // the whole text is examined first.
        int visited = 0;
        try {
            exchange::forEachRecord(c.bytes, firmLayout, "export_Firm5.txt", [&](const exchange::Record&) { ++visited; });
            ADD_FAILURE() << "accepted";
        } catch (const FormatError& e) {
            EXPECT_EQ(e.record(), c.line) << e.what();
            EXPECT_NE(std::string(e.what()).find("файл export_Firm5.txt"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
        EXPECT_EQ(visited, 0) << "no record is read from a refused file";
    }

    // Windows-1251 names holding valid UTF-8 sequences by chance (a letter
    // followed by signs), each read as it was written.
    const char* const lookalikes[] = {
        "ОАО «МИР»",                 // Р» is UTF-8's л
        "ООО «ТЕХНОСЕРВИС»",         // С»
        "ФЁДОРОВ ПЁТР СЕМЁНОВИЧ",    // ФЁ, ПЁ, НЁ
        "Р\u00A0С\u00A0ИВАНОВ",      // two in a row: initials with no-break spaces
        "всё её»",                   // её» is a sequence of three bytes
        "ЗАО «Ромашка» №1 — «Ёлка»",
        "ORBITA LTD",
    };
    for (const char* name : lookalikes) {
        // The second record holds a chance sequence too, so the pair also shows that lookalikes on
        // two lines don't add up to a refusal. The value is compared with the UTF-8 literal, as
        // the reader converts what it decodes.
        const auto records = exchange::decodeRecords(firm("1", cp1251(name)) + firm("2", cp1251("МИР»")), firmLayout, "f");
        ASSERT_EQ(records.size(), 2u) << name;
        EXPECT_EQ(records[0].value("FIRMNAME"), db::Value(name));
    }
}

// What a message quotes of a file stays one short line: cut with a mark
// and its length, control characters and stray bytes shown escaped.
TEST(ExchangeMessages, QuotedTextsAreShortAndPrintable) {
    // The limit is 40 characters and the number in the mark is the full length before the cut. A
    // text of exactly 40 stays whole and unmarked; one of 41 loses a single character and gains
    // the mark.
    const std::string cut41 = "… (обрезано, всего знаков: 41)";
    std::string thirtyNineYa;
    for (int i = 0; i < 39; ++i) thirtyNineYa += "Я";
    // Length is counted in characters of the source, not in bytes or in escaped output: 39 sevens
    // and two line feeds make 41, and the first line feed is kept as the fortieth although it is
    // shown as two characters. The literal \xff stands apart from the 1 because a hex escape takes
    // all the hex digits that follow it.
    const struct {
        std::string text;
        std::string shown;
    } texts[] = {
        {"1017", "1017"},
        {"12\x01\x1b", "12\\x01\\x1B"},
        {"a\tb\r\n", "a\\tb\\r\\n"},
        {"\xff"
         "1",
         "\\xFF1"},  // no UTF-8
        {std::string(40, '7'), std::string(40, '7')},
        {std::string(41, '7'), std::string(40, '7') + cut41},
        {thirtyNineYa + "ЯЯ", thirtyNineYa + "Я" + cut41},  // cut between characters
        {std::string(39, '7') + "\n\n", std::string(39, '7') + "\\n" + cut41},
    };
    for (const auto& c : texts) EXPECT_EQ(exchange::quotedText(c.text), c.shown) << c.text;

    // The same rules for raw file bytes, which are read as Windows-1251 before they are shown: C0
    // C1 become АБ, while 98, which has no character there, is escaped. The limit again counts
    // characters, so 41 bytes DF give forty Я and the mark.
    const struct {
        std::string bytes;
        std::string shown;
    } bytes[] = {
        {"\xC0\xC1 7", "АБ 7"},
        {"\x98\t", "\\x98\\t"},  // no Windows-1251 character
        {std::string(41, '\xDF'), thirtyNineYa + "Я" + cut41},
    };
    for (const auto& c : bytes) EXPECT_EQ(exchange::quotedBytes(c.bytes), c.shown) << c.bytes;
}

// A peer on Windows may write the name in any case; the reader still finds it.
TEST(ExchangeReader, ReadsAFileNamedInAnotherCase) {
    testing_support::TempDir dir;
    const LayoutFixture& sell = exchange_test::layoutFixtures()[1];
    // The fixture is taken by its position, so this stops the test if the list is reordered,
    // before the wrong columns are compared.
    ASSERT_EQ(sell.word, "Sell");
    // The stream is a temporary and closes at the end of the statement, so the bytes are on disk
    // before the search. Binary mode keeps the LF ends as they are. Writing the record twice gives
    // two rows with one key, and the reader returns both: it doesn't check for duplicates.
    std::ofstream(dir.path() / "EXPORT_SELL17.TXT", std::ios::binary) << sell.bytes << sell.bytes;

    const auto file = exchange::findExchangeFile(dir.path(), "sell", "17");
    ASSERT_TRUE(file.has_value());
    const auto records = exchange::readExchangeFile(*file, layoutNamed("Sell"));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].line, 2u);
    EXPECT_EQ(records[1].value("FIRM"), db::Value("ООО Ромашка"));
    EXPECT_EQ(records[1].value("PERSENT"), db::Value::numeric(125, 1));
}

TEST(ExchangeReader, AnUnreadableFileIsAnError) {
    testing_support::TempDir dir;
    EXPECT_THROW(exchange::readExchangeFile(dir.path() / "missing.txt", trace()), std::runtime_error);
    // A directory exists and on some systems can even be opened for reading, with only the read
    // itself failing. It must give an error, not an empty list of records that would pass for an
    // empty file.
    EXPECT_THROW(exchange::readExchangeFile(dir.path(), trace()), std::runtime_error);
}

// --------------------------------------------------------------- writing

TEST(ExchangeWriter, ValuesThatCannotTravelStopWithTableKeyAndColumn) {
    struct Case {
        const char* notes;
        const char* mentions;
    };
    // A TAB or a line break inside a value would split the field or the record at the receiver,
    // and 中 has no Windows-1251 character. The writer refuses them instead of replacing them, so
    // nothing is altered silently.
    const Case cases[] = {
        {"a\tb", "табуляции"},
        {"line\nbreak", "перевод строки"},
        {"line\rbreak", "перевод строки"},
        {"中", "U+4E2D"},
    };
    const LayoutFixture& sell = exchange_test::layoutFixtures()[1];
    for (const Case& c : cases) {
        // A copy, because the fixtures are shared by the other tests. The loop binds by reference
        // to change NOTES in place, and the copy must outlive the ColumnsRow that refers to it.
        Columns row = sell.row;
        for (auto& [name, value] : row)
            if (name == "NOTES") value = db::Value(c.notes);
        try {
            exchange::encodeRecord(layoutNamed("Sell"), ColumnsRow(row));
            ADD_FAILURE() << "written: " << c.notes;
        } catch (const UnwritableValueError& e) {
            // The error carries the table name in capitals, although the layout's word is Sell.
            // The key comes from the row, so the sale can be found and corrected.
            EXPECT_EQ(e.table(), "SELL");
            EXPECT_EQ(e.key(), "1017");
            EXPECT_EQ(e.column(), "NOTES");
            EXPECT_NE(std::string(e.what()).find("SELL"), std::string::npos);
            EXPECT_NE(std::string(e.what()).find("1017"), std::string::npos);
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

TEST(ExchangeWriter, AColumnTheRowLacksStopsTheRecord) {
    // Only the first two of trace's six columns are present. The strict row throws at the first
    // one missing, and encodeRecord lets that exception through, so a gap in a query can't turn
    // into an empty field.
    const Columns row = {{"IDTRACE", 1}, {"CITYFROM", 2}};
    EXPECT_THROW(exchange::encodeRecord(trace(), ColumnsRow(row)), std::out_of_range);
}

}  // namespace
