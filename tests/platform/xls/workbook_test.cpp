// The reader on workbooks written by a spreadsheet program (LibreOffice, from
// the sources in fixtures/), on crafted and damaged files, and on files that
// are not workbooks.

#include "platform/xls/workbook.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/platform/xls/crafted_workbooks.h"
#include "tests/platform/xls/xls_fixture.h"
#include "tests/support/temp_dir.h"

// No header declares this function. The signature must match the definition in fuzz_xls.cpp by
// hand, since with C linkage the linker compares the name alone.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using db::DateTime;
using xls::CellValue;
using xls::Workbook;
using xls::XlsError;
using Kind = CellValue::Kind;

// Runs `action`, expecting an XlsError whose message names the file and
// contains `fragment`.
template <typename Action>
void expectXlsError(Action action, const std::filesystem::path& path, const std::string& fragment) {
    // Only XlsError is caught; an exception of another type leaves this function and fails the
    // test through the framework.
    try {
        action();
        // Reached only when the action returned normally. The failure is not fatal, so later
        // checks of the same test still run.
        ADD_FAILURE() << "no XlsError for " << path << " (" << fragment << ")";
    } catch (const XlsError& e) {
        EXPECT_EQ(e.path(), path);
        EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
    }
}

// Does not skip by itself: an empty path tells the caller that the fixture could not be made, and
// SKIP_WITHOUT_FIXTURE acts on it.
std::filesystem::path fixtureOrSkip(const std::string& name) {
    const std::optional<std::filesystem::path> path = xls_test::fixtureWorkbook(name);
    return path ? *path : std::filesystem::path();
}

// A macro and not a function, because GTEST_SKIP returns from the function it stands in; within a
// helper it would leave only the helper. The enclosing function must return void.
#define SKIP_WITHOUT_FIXTURE(path) \
    if ((path).empty()) GTEST_SKIP() << "LibreOffice is not installed: the .xls fixtures cannot be made"

// The framework creates a new fixture object for each test, so a sheet selected in one test does
// not stay selected in the next.
class XlsAmadeusWorkbook : public ::testing::Test {
protected:
    void SetUp() override {
        m_path = fixtureOrSkip("amadeus");
        // Skipping during SetUp also keeps the test body from running, so no test dereferences
        // m_book while it is null.
        SKIP_WITHOUT_FIXTURE(m_path);
        m_book = std::make_unique<Workbook>(Workbook::open(m_path));
    }

    std::filesystem::path m_path;
    std::unique_ptr<Workbook> m_book;
};

TEST_F(XlsAmadeusWorkbook, SheetsAndUsedRanges) {
    Workbook& book = *m_book;
    EXPECT_EQ(book.path(), m_path);
    EXPECT_EQ(book.sheetCount(), 2);
    EXPECT_EQ(book.sheetNames(), (std::vector<std::string>{"Продажи", "Ячейки"}));
    EXPECT_EQ(book.activeSheet(), 1);
    // Rows come first, then columns; the 37 columns are those of the sales report.
    EXPECT_EQ(book.usedRange(), (xls::UsedRange{7, 37}));

    book.selectSheet("ячейки");  // case does not matter, Cyrillic included
    EXPECT_EQ(book.activeSheet(), 2);
    EXPECT_EQ(book.usedRange(), (xls::UsedRange{23, 2}));
    EXPECT_EQ(book.cellText(1, 1), "вид");
    book.selectSheet(1);
    EXPECT_EQ(book.cellText(1, 1), "TKDATE");

    expectXlsError([&] { book.selectSheet(3); }, m_path, "нет листа номер 3");
    // Sheets are numbered from 1, so 0 is refused just as 3 is in a book of two sheets.
    expectXlsError([&] { book.selectSheet(0); }, m_path, "нет листа номер 0");
    expectXlsError([&] { book.selectSheet("Итоги"); }, m_path, "нет листа \"Итоги\"");
    EXPECT_EQ(book.activeSheet(), 1);  // a failed selection keeps the active sheet
}

TEST_F(XlsAmadeusWorkbook, SalesRowsReadAsTheImporterReadThem) {
    const Workbook& book = *m_book;
    // The list starts at sheet row 2, below the headings: cell (row, column) is expected[row -
    // 2][column - 1]. Each inner list needs all 37 texts, as the loops index it without a bounds
    // check.
    const std::vector<std::vector<std::string>> expected{
        {"05.03.2024", "5KXQ2L", "KJAU12345", "KJAU12345", "KJAU12345", "ИВАНОВ", "ИВАН", "MR",
         "555-1234567890", "TKTT", "12.03.2024", "ETKT", "SU", "KJA OVB ZZZZZZDME", "5", "200", "1000", "150",
         "0", "1350", "Командировка", "", "", "", "", "", "", "N", "0001AA", "0001AA", "E", "CASH", "1000", "N",
         "Y", "0", "1350"},
        {"06.03.2024", "6LMN3P", "KJAU12345", "KJAU12345", "KJAU12345", "ПЕТРОВА", "АННА", "MRS",
         "555-2345678901", "RFND", "20.03.2024", "ETKT", "S7", "OVB KJA", "5", "350,5", "0", "150", "0",
         "4350,5", "Возврат по заявлению", "", "", "", "", "07.03.2024", "", "N", "0001AA", "0001AA", "E", "CC",
         "4000", "N", "F", "4000", "0"},
        {"06.03.2024", "7QRS4T", "KJAU12345", "KJAU12345", "KJAU12345", "", "JOHN", "MR", "555-3456789012",
         "TKTT", "01.04.2024", "ETKT", "ZZ", "KJA OVB ZZZZZZDME", "7,5", "1234,56", "", "0", "0", "9876,54", "",
         "", "", "", "", "", "", "N", "0001AA", "0001AA", "E", "INVOICE", "8641,98", "Y", "C", "0", "9876,54"},
        {"07.03.2024", "8UVW5X", "KJAU12345", "KJAU12345", "KJAU12345", "СИДОРОВ", "ПЁТР", "MR",
         "555-4567890123", "XXXX", "09.03.2024", "ETKT", "SU", "KJA DME", "0", "500", "2700", "100", "0", "3200",
         "", "", "", "", "", "", "", "N", "0001AA", "0001AA", "E", "UNKNOWN", "2700", "N", "", "0", "3200"},
    };
    for (int row = 2; row <= 5; ++row)
        for (int column = 1; column <= 37; ++column)
            EXPECT_EQ(book.cellText(row, column), expected[row - 2][column - 1]) << "row " << row << " column " << column;

    // The totals line: no date in column 1, sums computed by formulas.
    EXPECT_EQ(book.cellText(6, 1), "");
    EXPECT_EQ(book.cellText(6, 6), "Итого");
    // The sum of column 16 in the four rows above: 200 + 350,5 + 1234,56 + 500 = 2285,06.
    EXPECT_EQ(book.cellText(6, 16), "2285,06");
    // Likewise for column 20: 1350 + 4350,5 + 9876,54 + 3200 = 18777,04.
    EXPECT_EQ(book.cellText(6, 20), "18777,04");
    // The ticket below it is there to be read (or not) by the caller.
    EXPECT_EQ(book.cellText(7, 1), "08.03.2024");
    // Row 7 is the last used row, so the reader does not stop at the totals line; where the sales
    // end is for the caller to decide.
    EXPECT_EQ(book.cellText(7, 9), "555-5678901234");
}

TEST_F(XlsAmadeusWorkbook, TypedValuesOfTheSalesSheet) {
    const Workbook& book = *m_book;
    EXPECT_EQ(book.cell(2, 1), CellValue::date(DateTime::date(2024, 3, 5)));
    EXPECT_EQ(book.cell(2, 9), CellValue::text("555-1234567890"));  // a ticket number stays text
    // A whole number typed into a cell arrives as Integer, while 350.5 below arrives as Double.
    EXPECT_EQ(book.cell(2, 20), CellValue::integer(1350));
    EXPECT_EQ(book.cell(3, 16).kind(), Kind::Double);
    EXPECT_DOUBLE_EQ(book.cell(3, 16).doubleValue(), 350.5);
    // A default CellValue is the empty kind, which differs from a text cell that holds "".
    EXPECT_EQ(book.cell(2, 26), CellValue());  // an empty refund date
    EXPECT_EQ(book.cell(6, 20).kind(), Kind::Double);  // a formula's result
}

TEST_F(XlsAmadeusWorkbook, EachKindOfCellAsValueAndAsText) {
    Workbook& book = *m_book;
    book.selectSheet(2);
    struct Case {
        int row;
        Kind kind;
        std::string text;
    };
    // Each case checks column 2 of its row. Rows 19 and 22 are left out: row 19 is an error cell
    // with a test of its own, and row 22 holds the long text checked at the end.
    const Case cases[] = {
        {2, Kind::Integer, "1200"},
        {3, Kind::Integer, "-7"},
        {4, Kind::Double, "1234,56"},
        {5, Kind::Double, "0,29"},
        {6, Kind::Double, "123456789012"},
        {7, Kind::Double, "0,05"},  // 5 % is the number 0.05
        {8, Kind::Date, "05.03.2024"},
        {9, Kind::DateTime, "05.03.2024 14:30:00"},
        {10, Kind::DateTime, "05.03.2024"},
        {11, Kind::Time, "30.12.1899 8:15:30"},
        {12, Kind::Text, "Ёлки «зелёные»"},
        {13, Kind::Text, "007"},
        {14, Kind::Empty, ""},
        {15, Kind::Double, "2400"},
        {16, Kind::Text, "Сумма: 1200"},
        {17, Kind::Date, "06.03.2024"},
        {18, Kind::Boolean, "True"},
        {20, Kind::Integer, "1"},
        {21, Kind::Text, ""},
        {23, Kind::Date, "05.03.2024"},  // a date format shows no time, and gives none
    };
    for (const Case& c : cases) {
        // Column 1 holds a label for the row, so a failure names the kind of cell as well as its
        // number.
        SCOPED_TRACE(book.cellText(c.row, 1));
        EXPECT_EQ(book.cell(c.row, 2).kind(), c.kind);
        EXPECT_EQ(book.cellText(c.row, 2), c.text);
    }
    EXPECT_EQ(book.cell(2, 2).integerValue(), 1200);
    // The typed value is compared too, so that correct text cannot hide wrong date fields.
    EXPECT_EQ(book.cell(9, 2).dateTimeValue(), (DateTime{2024, 3, 5, 14, 30, 0}));
    EXPECT_EQ(book.cell(11, 2).dateTimeValue(), (DateTime{1899, 12, 30, 8, 15, 30}));
    // A formula's text longer than one record holds.
    EXPECT_EQ(book.cellText(22, 2), [] {
        // Built in a loop because "Ж" takes two bytes in UTF-8 and the repeat constructor of
        // std::string accepts a single char. In 16-bit characters the text needs 10000 bytes, more
        // than the 8224 a BIFF8 record can hold.
        std::string text;
        for (int i = 0; i < 5000; ++i) text += "Ж";
        return text;
    }());
}

TEST_F(XlsAmadeusWorkbook, ErrorCellHasNoText) {
    Workbook& book = *m_book;
    book.selectSheet(2);
    // Reading the typed value of an error cell succeeds; only the request for text is refused.
    EXPECT_EQ(book.cell(19, 2), CellValue::error("#DIV/0!"));
    // CellValue::toText() would return the error's name, so the refusal comes from
    // Workbook::cellText, which also adds the address: column 2, row 19 is B19.
    expectXlsError([&] { book.cellText(19, 2); }, m_path, "ячейка B19 листа \"Ячейки\"");
}

TEST_F(XlsAmadeusWorkbook, CellsOutsideTheUsedRangeAreEmptyAndBadAddressesThrow) {
    const Workbook& book = *m_book;
    // The used range is 7 rows by 37 columns, so this cell and the next lie just one step outside
    // it.
    EXPECT_TRUE(book.cell(8, 1).isEmpty());
    EXPECT_TRUE(book.cell(2, 38).isEmpty());  // columns beyond the report's 37
    EXPECT_EQ(book.cellText(65536, 256), "");
    // Even an address beyond the 65536 by 256 grid of the format reads as empty; there is no upper
    // limit to an address.
    EXPECT_EQ(book.cellText(1000000, 20000), "");
    // Rows and columns count from 1. Zero and negative numbers are caller mistakes and throw,
    // unlike positions past the end.
    expectXlsError([&] { book.cell(0, 1); }, m_path, "строка 0");
    expectXlsError([&] { book.cell(1, -1); }, m_path, "столбец -1");
}

TEST(XlsWorkbook, TheNineteenOFourDateSystem) {
    const std::filesystem::path path = fixtureOrSkip("dates1904");
    SKIP_WITHOUT_FIXTURE(path);
    const Workbook book = Workbook::open(path);
    EXPECT_EQ(book.sheetNames(), std::vector<std::string>{"Даты"});
    // In the 1904 system this day is serial 43894. Read with the 1900 system it would come out
    // 1462 days early, as 04.03.2020.
    EXPECT_EQ(book.cellText(1, 1), "05.03.2024");
    EXPECT_EQ(book.cellText(1, 2), "06.03.2024");  // a formula's date
}

TEST(XlsWorkbook, FilesThatCannotBeReadGiveOneClearError) {
    testing_support::TempDir temp;
    auto put = [&](const std::string& name, const std::string& bytes) {
        const auto path = temp.path() / name;
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the path is returned and opened.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    };
    // The name has spaces and Cyrillic letters, and expectXlsError requires the path to appear
    // unchanged in the message.
    const auto missing = temp.path() / "Продажи за март.xls";
    expectXlsError([&] { Workbook::open(missing); }, missing, "не найден");
    // The directory itself is passed here: a path that exists but is no file gets the same message
    // as a file of another type.
    expectXlsError([&] { Workbook::open(temp.path()); }, temp.path(), "не является книгой Excel 97-2003");
    const auto csv = put("sales.xls", "TKDATE;RECLOC\n05.03.2024;5KXQ2L\n");
    expectXlsError([&] { Workbook::open(csv); }, csv, "не является книгой Excel 97-2003");
    const auto empty = put("empty.xls", "");
    expectXlsError([&] { Workbook::open(empty); }, empty, "не является книгой Excel 97-2003");
    // An .xlsx file is a ZIP archive, and PK\x03\x04 is the ZIP signature. The zeros behind it
    // make no valid archive, so the signature alone must bring up the hint about .xlsx.
    const auto xlsx = put("sales.xlsx.xls", std::string("PK\x03\x04", 4) + std::string(200, '\0'));
    expectXlsError([&] { Workbook::open(xlsx); }, xlsx, "если это книга .xlsx");
}

TEST(XlsWorkbook, DamagedAndPasswordProtectedWorkbooksGiveAClearError) {
    testing_support::TempDir temp;
    const std::filesystem::path amadeus = fixtureOrSkip("amadeus");
    const std::filesystem::path protectedBook = fixtureOrSkip("protected");
    SKIP_WITHOUT_FIXTURE(amadeus);
    std::ifstream in(amadeus, std::ios::binary);
    // Braces are needed: with parentheses this line would declare a function instead of reading
    // the file.
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto cut = temp.path() / "cut.xls";
    // Half of the file keeps its beginning, so it is still recognised as a workbook and reported
    // as damaged, not as a foreign file.
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    expectXlsError([&] { Workbook::open(cut); }, cut, "повреждена");
    expectXlsError([&] { Workbook::open(protectedBook); }, protectedBook, "защищена паролем");
}

// Each crafted or damaged file gives one clear error naming it, at opening
// or, for a cell that holds no value a cell can have, when that cell is read.
TEST(XlsWorkbook, CraftedFilesEachGiveTheirError) {
    testing_support::TempDir temp;
    for (const xls_test::CraftedWorkbook& crafted : xls_test::craftedWorkbooks()) {
        SCOPED_TRACE(crafted.name);
        const auto path = temp.path() / crafted.name;
        std::ofstream(path, std::ios::binary) << crafted.bytes;
        // A file that fails to open has no cells to look at, so the loop goes on to the next one.
        if (!crafted.openError.empty()) {
            expectXlsError([&] { Workbook::open(path); }, path, crafted.openError);
            continue;
        }
        const Workbook book = Workbook::open(path);
        // Holds for good files and for those with a bad cell alike: A2 counts towards the used
        // range even when its value cannot be read.
        EXPECT_EQ(book.usedRange().rows, 2);
        if (crafted.cellError.empty()) {
            EXPECT_EQ(book.cellText(2, 1), "05.03.2024");
            continue;
        }
        expectXlsError([&] { book.cellText(2, 1); }, path, crafted.cellError);
        // Here cell() throws as well, unlike for an error cell, because there is no value it could
        // return.
        expectXlsError([&] { book.cell(2, 1); }, path, "ячейка A2");
        // The files with a cell error write only A2, so A1 is empty and must read without an
        // exception.
        EXPECT_EQ(book.cellText(1, 1), "") << "the rest of the sheet reads";
    }
}

// The fuzz target's checks hold on every crafted file and every workbook
// LibreOffice writes for these tests.
TEST(XlsWorkbook, FuzzTargetChecksHoldOnTheFixtures) {
    std::vector<std::string> inputs;
    for (const xls_test::CraftedWorkbook& crafted : xls_test::craftedWorkbooks()) inputs.push_back(crafted.bytes);
    for (const char* name : {"amadeus", "dates1904", "protected"}) {
        const std::filesystem::path path = fixtureOrSkip(name);
        // Goes on without the fixture instead of skipping, so the crafted files are checked even
        // where LibreOffice is not installed.
        if (path.empty()) continue;
        std::ifstream in(path, std::ios::binary);
        inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The function returns 0 whenever it returns; a broken check calls std::abort and ends the
    // whole test program. The protected book passes too, since an XlsError on opening is an
    // accepted outcome.
    for (const std::string& input : inputs)
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size()), 0);
}

}  // namespace
