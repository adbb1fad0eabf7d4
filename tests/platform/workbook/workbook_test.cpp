// The workbook engine on templates built from tests/platform/workbook/templates:
// values of every kind, inserted rows, sheets and selection, what survives
// byte for byte. Every saved file is also read with openpyxl.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/workbook/package.h"
#include "platform/workbook/workbook.h"
#include "tests/platform/workbook/openpyxl_reader.h"
#include "tests/support/temp_dir.h"

using namespace workbook;
using workbook_test::readWithOpenpyxl;

namespace {

const std::filesystem::path kTemplates = MV_TEST_TEMPLATES;

// The package is read anew on each call and the first entry with this name wins. A part that is
// not there gives a marker holding its name instead of an exception, so a failed comparison shows
// which part was looked for.
std::string part(const std::filesystem::path& file, const std::string& name) {
    for (const PackageEntry& e : readPackage(file))
        if (e.name == name) return e.data;
    return "<missing " + name + ">";
}

// The text of the first element `name` of an XML part, as written.
std::string element(const std::string& xml, const std::string& name) {
    // The match is on the beginning of a tag, so no earlier tag in the part may begin with the
    // same letters as `name`.
    std::size_t begin = xml.find("<" + name);
    if (begin == std::string::npos) return "<none>";
    std::size_t selfClose = xml.find("/>", begin);
    std::size_t close = xml.find("</" + name + ">", begin);
    std::size_t openEnd = xml.find('>', begin);
    // An element closes itself only if "/>" comes before the first ">". In <cols><col/></cols> the
    // first ">" is at 5 and "/>" at 10, so the text runs on to </cols>; the 3 added to the name's
    // length below covers "</" and ">".
    if (selfClose != std::string::npos && selfClose < openEnd) return xml.substr(begin, selfClose + 2 - begin);
    return xml.substr(begin, close + name.size() + 3 - begin);
}

// GoogleTest builds a new fixture for each test, so each has a TempDir of its own and the default
// file name does not clash between tests. The openpyxl check in saved() is an EXPECT, so after a
// failed load the path is still returned and the test goes on to its own checks.
class WorkbookTest : public ::testing::Test {
protected:
    // Saves the workbook; every saved file must load in openpyxl as well.
    std::filesystem::path saved(const Workbook& book, const std::string& name = "out.xlsx") {
        std::filesystem::path path = dir.path() / name;
        book.save(path);
        EXPECT_NO_THROW(readWithOpenpyxl(path)) << name;
        return path;
    }
    testing_support::TempDir dir;
};

TEST_F(WorkbookTest, OpensATemplateWithItsActiveSheetSelectionAndCells) {
    Workbook book = Workbook::open(kTemplates / "register.xltx");
    EXPECT_EQ(book.sheetCount(), 2);
    EXPECT_EQ(book.sheetName(1), "Реестр");
    EXPECT_EQ(book.sheetName(2), "Сводка");
    EXPECT_EQ(book.activeSheet(), 1);
    // An ASSERT, because the next line reads element 0.
    ASSERT_EQ(book.selection().size(), 1u);
    // Corners are written as row, column: {5, 1} is A5, the row right under the table header. A
    // single cell has two equal corners.
    EXPECT_EQ(book.selection()[0], (CellRange{{5, 1}, {5, 1}}));
    EXPECT_EQ(book.cell(1, 1), CellValue("Реестр продаж"));
    EXPECT_EQ(book.cell(4, 5), CellValue("Сумма"));
    EXPECT_EQ(book.cell(6, 5), CellValue(0.0));  // the total's stored result
    EXPECT_TRUE(book.cell(5, 5).isNull());

    Workbook cells = Workbook::open(kTemplates / "cells.xlsx");
    EXPECT_EQ(cells.cell(1, 2), CellValue(12.5));
    EXPECT_EQ(cells.cell(1, 3), CellValue::date(2024, 2, 29));  // a number shown as a date
    EXPECT_EQ(cells.selection()[0], (CellRange{{3, 3}, {3, 3}}));
}

// One value, the cell it is written to and what two readers must find there. `readBack` differs
// from `value` where the sheet stores only a number: int32 42 comes back as the double 42.0, and
// Currency, which counts ten-thousandths, turns 12345678 into 1234.5678.
struct KindCase {
    const char* name;
    int row, column;
    CellValue value;
    CellValue readBack;     // by our reader, from the saved file
    const char* openpyxl;   // "<type> <value> | <number format>[ border=...]", or "<none>"
};

// Keeps the table rows short; without a time the value is midnight.
CellValue date(int y, unsigned m, unsigned d, int h = 0, int mi = 0, int s = 0) {
    return CellValue::date(y, m, d, h, mi, s);
}

// Each case needs a cell of its own, since the test writes them all before it checks the first.
// Rows 1, 8 and 9 lean on formats already in cells.xlsx: Currency written to D1 keeps that cell's
// 0.000, while in C3's neighbour row, at C4, it gets #,##0.00. openpyxl reports whole numbers as
// int, hence "int 1" for Currency{10000}.
const KindCase kKindCases[] = {
    {"text", 3, 1, "Привет, мир", "Привет, мир", "str Привет, мир | General"},
    {"digits stay text", 3, 2, "007", "007", "str 007 | General"},
    {"blanks kept", 3, 3, "  два  ", "  два  ", "str   два   | General"},
    {"markup characters", 3, 4, "a<b & \"c\">", "a<b & \"c\">", "str a<b & \"c\"> | General"},
    {"int32", 3, 5, std::int32_t{42}, 42.0, "int 42 | General"},
    {"int32 minimum", 3, 6, std::numeric_limits<std::int32_t>::min(), -2147483648.0,
     "int -2147483648 | General"},
    {"double", 4, 1, 1234.5678, 1234.5678, "float 1234.5678 | General"},
    {"double exact", 4, 2, 0.1 + 0.2, 0.1 + 0.2, "float 0.30000000000000004 | General"},
    {"currency", 4, 3, Currency{12345678}, 1234.5678, "float 1234.5678 | #,##0.00"},
    {"currency keeps the cell's format", 1, 4, Currency{-25000}, -2.5, "float -2.5 | 0.000"},
    {"currency keeps the cell's border", 1, 5, Currency{10000}, 1.0, "int 1 | #,##0.00 border=thin"},
    {"date", 4, 4, date(2024, 2, 29), date(2024, 2, 29), "datetime 2024-02-29T00:00:00 | dd.mm.yyyy"},
    {"date and time", 4, 5, date(2024, 3, 1, 13, 45, 30), date(2024, 3, 1, 13, 45, 30),
     "datetime 2024-03-01T13:45:30 | dd.mm.yyyy"},
    {"first day of 1900", 4, 6, date(1900, 1, 1), date(1900, 1, 1), "datetime 1900-01-01T00:00:00 | dd.mm.yyyy"},
    {"date keeps the cell's format", 1, 6, date(2023, 12, 31), date(2023, 12, 31),
     "datetime 2023-12-31T00:00:00 | yyyy-mm-dd"},
    {"a new cell takes its row's format", 8, 2, 5.0, 5.0, "int 5 | General border=thin"},
    {"a new cell takes its column's format", 9, 7, 2.5, 2.5, "float 2.5 | 0.000"},
    {"null clears a text", 1, 1, CellValue(), CellValue(), "<none>"},
    {"empty text clears a number", 1, 2, "", CellValue(), "<none>"},
};

// The template builder fits every sheet to one page wide unless its source
// says otherwise, and turns a sheet wider than an upright page; a report
// made from the template keeps that page setup.
TEST_F(WorkbookTest, APrintedPageFitsItsWidthAndSurvivesTheReport) {
    struct Case {
        const char* templateName;
        const char* sheetPart;
        bool landscape;
    };
    const Case cases[] = {
        {"pages.xltx", "xl/worksheets/sheet1.xml", true},     // twenty columns
        {"pages.xltx", "xl/worksheets/sheet2.xml", false},    // three columns
        {"register.xltx", "xl/worksheets/sheet1.xml", true},  // landscape by its source
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.templateName) + " " + c.sheetPart);
        Workbook book = Workbook::open(kTemplates / c.templateName);
        // An edit comes first, so that the page setup is checked in a changed workbook and not in
        // a plain copy of the template.
        book.setCell(2, 1, "строка отчета");
        const std::string xml = part(saved(book), c.sheetPart);
        EXPECT_NE(element(xml, "sheetPr").find("fitToPage=\"1\""), std::string::npos) << xml;
        const std::string page = element(xml, "pageSetup");
        // Zero leaves the number of pages downwards open; a long report is then scaled by its
        // width alone and not squeezed onto one page.
        EXPECT_NE(page.find("fitToHeight=\"0\""), std::string::npos) << page;
        // One page wide is the default, written or not.
        EXPECT_TRUE(page.find("fitToWidth=") == std::string::npos ||
                    page.find("fitToWidth=\"1\"") != std::string::npos)
            << page;
        // Both sides are booleans, so an upright page passes whether its orientation is written as
        // portrait or left out.
        EXPECT_EQ(page.find("orientation=\"landscape\"") != std::string::npos, c.landscape) << page;
    }
}

TEST_F(WorkbookTest, EveryValueKindRoundTrips) {
    Workbook book = Workbook::open(kTemplates / "cells.xlsx");
    // All values go in before any is read, so a write that spoils another case's cell is caught as
    // well.
    for (const KindCase& c : kKindCases) book.setCell(c.row, c.column, c.value);
    for (const KindCase& c : kKindCases) {
        EXPECT_EQ(book.cell(c.row, c.column), c.readBack) << c.name << " (before saving)";
    }

    std::filesystem::path file = saved(book);
    Workbook reopened = Workbook::open(file);
    auto view = readWithOpenpyxl(file);
    for (const KindCase& c : kKindCases) {
        // The same expectation is checked a second time, now on the saved file. Together with the
        // check above it tells an error in setting a value from one in writing or reading the
        // file.
        EXPECT_EQ(reopened.cell(c.row, c.column), c.readBack) << c.name;
        // The view is keyed by sheet and cell name: row 3, column 1 is looked up as "cell
        // Данные!A3".
        EXPECT_EQ(view["cell Данные!" + cellName(c.row, c.column)], c.openpyxl) << c.name;
    }
}

// Each case breaks one rule on position, number, encoding, date or length. The limits are
// approached from both sides: 32768 characters are refused and 32767 accepted, and 31.12.1899 is
// refused here while the table of kinds accepts 01.01.1900. The byte D0 opens a two-byte UTF-8
// sequence that never gets its second byte.
TEST_F(WorkbookTest, ValuesTheSheetCannotHoldAreRefusedAndChangeNothing) {
    Workbook book = Workbook::open(kTemplates / "cells.xlsx");
    struct Case {
        const char* name;
        int row, column;
        CellValue value;
    } cases[] = {
        {"row 0", 0, 1, "x"},
        {"column 0", 1, 0, "x"},
        {"row past the sheet", kMaxRows + 1, 1, "x"},
        {"column past the sheet", 1, kMaxColumns + 1, "x"},
        {"not a number", 2, 1, std::numeric_limits<double>::quiet_NaN()},
        {"infinite", 2, 1, std::numeric_limits<double>::infinity()},
        {"not UTF-8", 2, 1, "\xff\xfe"},
        {"cut UTF-8", 2, 1, "\xd0"},
        {"date before 1900", 2, 1, date(1899, 12, 31)},
        {"text too long", 2, 1, std::string(32768, 'x')},
    };
    for (const Case& c : cases) EXPECT_THROW(book.setCell(c.row, c.column, c.value), WorkbookError) << c.name;
    // Six of the refused values were aimed at A2, so an empty A2 shows that none of them was
    // stored before the exception.
    EXPECT_TRUE(book.cell(2, 1).isNull());
    EXPECT_NO_THROW(book.setCell(2, 1, std::string(32767, 'x')));
    EXPECT_THROW((void)book.cell(0, 1), WorkbookError);
}

TEST_F(WorkbookTest, InsertingAtTheSelectionMovesEverythingBelowAsTheSpreadsheetDoes) {
    Workbook book = Workbook::open(kTemplates / "register.xltx");
    // The selection stays on A5, so each call inserts at row 5 again. After three calls the
    // template's data row 5 is row 8, the total moves from row 6 to row 9, and rows 5 to 7 are
    // new.
    for (int i = 0; i < 3; ++i) book.insertRowsAtSelection();
    // Values into the new rows take the formats of the template's data row.
    book.setCell(5, 5, 10.5);
    book.setCell(6, 4, date(2024, 5, 1));
    book.setCell(7, 2, "Петров");
    EXPECT_EQ(book.selection()[0], (CellRange{{5, 1}, {5, 1}}));

    std::filesystem::path file = saved(book);
    auto view = readWithOpenpyxl(file);
    EXPECT_EQ(view["cell Реестр!E5"], "float 10.5 | #,##0.00 border=thin");
    EXPECT_EQ(view["cell Реестр!D6"], "datetime 2024-05-01T00:00:00 | dd.mm.yyyy border=thin");
    EXPECT_EQ(view["cell Реестр!B7"], "str Петров | General border=thin");
    EXPECT_EQ(view["cell Реестр!D9"], "str Итого: | General");
    // The sum starts at the header row, above the insertion, and ends at the old data row, which
    // is now row 8. The range therefore grows over the new rows, and the header's text adds
    // nothing to a SUM.
    EXPECT_EQ(view["cell Реестр!E9"], "str =SUM(E4:E8) | #,##0.00 border=thin");
    EXPECT_EQ(view["cell Реестр!A11"], "str Кассир | General");
    EXPECT_EQ(view["cell Реестр!A4"], "str № | General border=thin");
    // References from outside the sheet have to follow the total too: this formula on the other
    // sheet, and the defined name and print area checked below.
    EXPECT_EQ(view["cell Сводка!B1"], "str =Реестр!E9 | General");
    EXPECT_EQ(view.merges("Реестр"),
              (std::set<std::string>{"A1:E1", "B4:C4", "B5:C5", "B6:C6", "B7:C7", "B8:C8", "B11:E11"}));
    // New rows have the height of the data row, 18, and not that of the header above them, 30. The
    // merges show the same: B:C is joined in each of the rows 5 to 8.
    for (int row = 5; row <= 8; ++row) EXPECT_EQ(view["height Реестр!" + std::to_string(row)], "18.0") << row;
    EXPECT_EQ(view["height Реестр!4"], "30.0");
    EXPECT_EQ(view["selection Реестр"], "A5");
    EXPECT_EQ(view["name Итог"], "Реестр!$E$9");
    EXPECT_EQ(view["print-area Реестр"], "$A$1:$E$11");
}

TEST_F(WorkbookTest, InsertingRowsOneByOneGivesTheSameSheetAsAllAtOnce) {
    Workbook oneByOne = Workbook::open(kTemplates / "register.xltx");
    Workbook atOnce = Workbook::open(kTemplates / "register.xltx");
    // The row is given outright here, so the result does not depend on the selection. Comparing
    // the raw XML also catches differences that leave the cell values equal, such as merges or row
    // attributes written in another order.
    for (int i = 0; i < 25; ++i) oneByOne.insertRows(5);
    atOnce.insertRows(5, 25);
    EXPECT_EQ(part(saved(oneByOne, "a.xlsx"), "xl/worksheets/sheet1.xml"),
              part(saved(atOnce, "b.xlsx"), "xl/worksheets/sheet1.xml"));
}

TEST_F(WorkbookTest, PartsAndElementsItDoesNotTouchSurviveByteForByte) {
    std::filesystem::path source = kTemplates / "register.xltx";
    Workbook book = Workbook::open(source);
    book.setCell(2, 2, "01.05.2024 - 31.05.2024");
    std::filesystem::path file = saved(book);

    std::vector<PackageEntry> before = readPackage(source), after = readPackage(file);
    // The loop indexes both lists by the length of the first, so their sizes must agree before it
    // starts.
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        ASSERT_EQ(before[i].name, after[i].name);  // same parts, same order
        // These two parts are meant to change and are compared piece by piece below; any other
        // part must be identical.
        if (before[i].name == "xl/worksheets/sheet1.xml" || before[i].name == "[Content_Types].xml") continue;
        EXPECT_EQ(before[i].data, after[i].data) << before[i].name;
    }
    std::string sheetBefore = part(source, "xl/worksheets/sheet1.xml");
    std::string sheetAfter = part(file, "xl/worksheets/sheet1.xml");
    // The edit belongs in the cell data, so these neighbouring elements must keep their exact
    // text.
    for (const char* name : {"sheetViews", "sheetFormatPr", "cols", "mergeCells", "pageMargins", "pageSetup"})
        EXPECT_EQ(element(sheetBefore, name), element(sheetAfter, name)) << name;

    // Saved as a workbook: the template's one content type is replaced, in place.
    std::string types = part(source, "[Content_Types].xml");
    std::string templateType = "spreadsheetml.template.main+xml";
    ASSERT_NE(types.find(templateType), std::string::npos);
    types.replace(types.find(templateType), templateType.size(), "spreadsheetml.sheet.main+xml");
    EXPECT_EQ(part(file, "[Content_Types].xml"), types);
    EXPECT_EQ(readWithOpenpyxl(file)["cell Реестр!B2"], "str 01.05.2024 - 31.05.2024 | General");
}

TEST_F(WorkbookTest, CurrencyAndDateFormatsAreAddedOncePerCellFormat) {
    auto cellFormatCount = [](const std::string& styles) {
        // Only the cellXfs block is counted, because styles.xml also holds xf elements under
        // cellStyleXfs, which no cell refers to directly.
        std::string cellXfs = element(styles, "cellXfs");
        std::size_t n = 0;
        for (std::size_t at = cellXfs.find("<xf "); at != std::string::npos; at = cellXfs.find("<xf ", at + 1)) ++n;
        return n;
    };
    std::filesystem::path source = kTemplates / "cells.xlsx";
    Workbook book = Workbook::open(source);
    // Five currency cells and five date cells, each kind in its own column, so a format added per
    // cell would show as ten new entries.
    for (int row = 10; row < 15; ++row) {
        book.setCell(row, 1, Currency{row * 10000});
        book.setCell(row, 2, date(2024, 1, static_cast<unsigned>(row)));
    }
    std::filesystem::path file = saved(book);
    // One new entry for currency and one for dates, however many cells use them.
    EXPECT_EQ(cellFormatCount(part(file, "xl/styles.xml")), cellFormatCount(part(source, "xl/styles.xml")) + 2);
    auto view = readWithOpenpyxl(file);
    EXPECT_EQ(view["cell Данные!A14"], "int 14 | #,##0.00");
    EXPECT_EQ(view["cell Данные!B14"], "datetime 2024-01-14T00:00:00 | dd.mm.yyyy");
}

TEST_F(WorkbookTest, SelectsSheetsAndCells) {
    Workbook book = Workbook::open(kTemplates / "cells.xlsx");
    // From here on cell(), setCell() and selectCell() act on the second sheet. Sheets count from
    // 1, so with two of them 0 and 3 are the nearest numbers to refuse.
    book.selectSheet(2);
    EXPECT_EQ(book.activeSheet(), 2);
    EXPECT_EQ(book.cell(1, 1), CellValue("второй лист"));
    book.setCell(2, 1, std::int32_t{7});
    book.selectCell(3, 4);
    EXPECT_EQ(book.selection()[0], (CellRange{{3, 4}, {3, 4}}));
    EXPECT_THROW(book.selectSheet(0), WorkbookError);
    EXPECT_THROW(book.selectSheet(3), WorkbookError);
    // The refused calls must leave the state alone: the saved file still has the second sheet
    // active with D3 selected.
    EXPECT_THROW(book.selectCell(1, 0), WorkbookError);

    std::filesystem::path file = saved(book);
    auto view = readWithOpenpyxl(file);
    EXPECT_EQ(view["active"], "Второй");
    EXPECT_EQ(view["tab Второй"], "1");
    // The flag has to leave the old sheet. With two tabs marked as selected, Excel opens them as a
    // group and an edit goes to both.
    EXPECT_EQ(view["tab Данные"], "0");
    EXPECT_EQ(view["selection Второй"], "D3");
    EXPECT_EQ(view["selection Данные"], "C3");
    EXPECT_EQ(view["cell Второй!A2"], "int 7 | General");
    EXPECT_EQ(Workbook::open(file).activeSheet(), 2);
}

TEST_F(WorkbookTest, InsertingRefusesToPushDataOffTheSheet) {
    Workbook book = Workbook::open(kTemplates / "cells.xlsx");
    // One row of room is left below this cell. Inserting two rows would carry it to kMaxRows + 1
    // and is refused; inserting one puts it exactly on the last row.
    book.setCell(kMaxRows - 1, 1, "near the end");
    EXPECT_THROW(book.insertRows(1, 2), WorkbookError);
    EXPECT_THROW(book.insertRows(1, 0), WorkbookError);
    // The refusal must come before anything moves, so the text is still in its old row.
    EXPECT_EQ(book.cell(kMaxRows - 1, 1), CellValue("near the end"));
    book.insertRows(1, 1);
    EXPECT_EQ(book.cell(kMaxRows, 1), CellValue("near the end"));
}

TEST_F(WorkbookTest, FilesThatAreNotWorkbooksGiveAClearError) {
    // Written out as try and catch because the message is inspected: it has to name the file.
    // FAIL() leaves the test if nothing is thrown.
    try {
        Workbook::open(dir.path() / "missing.xltx");
        FAIL() << "no error";
    } catch (const WorkbookError& e) {
        EXPECT_NE(std::string(e.what()).find("missing.xltx"), std::string::npos) << e.what();
    }
    // This file exists but is no zip archive, so the error has to come from reading its content.
    // It is closed before the open so that the buffered text has reached the disk.
    std::filesystem::path text = dir.path() / "plain.xlsx";
    std::FILE* f = std::fopen(text.c_str(), "w");
    std::fputs("not a zip", f);
    std::fclose(f);
    EXPECT_THROW(Workbook::open(text), WorkbookError);
}

}  // namespace
