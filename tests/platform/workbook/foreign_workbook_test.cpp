// A workbook written by another program, with what our templates never
// have: prefixed element names, shared formulas, formatted inline text,
// flags, conditional formats and a calculation chain.

#include <gtest/gtest.h>

#include "platform/workbook/package.h"
#include "platform/workbook/workbook.h"
#include "tests/platform/workbook/openpyxl_reader.h"
#include "tests/support/temp_dir.h"

using namespace workbook;

namespace {

// The workbook and the sheet bind this namespace to the prefix x, while the styles, shared strings
// and calculation chain have it as their default. One package so holds both spellings, and a
// reader comparing bare element names would miss the prefixed ones.
const char kMain[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char kRel[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
// The Override for calcChain has to be gone from the saved file: it would give a type to a part
// that no longer exists.
const char kTypes[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/><Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/><Override PartName="/xl/calcChain.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml"/></Types>)";

std::string rootRels() {
    return R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)";
}

// The targets are written both ways: three are relative to xl/, the shared strings start from the
// package root with a slash, and both kinds must lead to parts under xl/. rId1 is the id by which
// the sheet entry in workbookXml finds its part.
std::string workbookRels() {
    std::string t = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    return R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
           "<Relationship Id=\"rId1\" Type=\"" + t + "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
           "<Relationship Id=\"rId2\" Type=\"" + t + "styles\" Target=\"styles.xml\"/>"
           "<Relationship Id=\"rId3\" Type=\"" + t + "sharedStrings\" Target=\"/xl/sharedStrings.xml\"/>"
           "<Relationship Id=\"rId4\" Type=\"" + t + "calcChain\" Target=\"calcChain.xml\"/></Relationships>";
}

// calcPr starts out with calcId alone, so the fullCalcOnLoad checked at the end can only have been
// added on the way to the saved file.
std::string workbookXml() {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<x:workbook xmlns:x=\"") + kMain +
           "\" xmlns:r=\"" + kRel +
           "\"><x:sheets><x:sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/></x:sheets><x:calcPr calcId=\"191029\"/></x:workbook>";
}

// The single cell format has number format 0, which is why the cells read back as General. The
// single dxf is the one the sheet's conditional format picks with dxfId 0.
std::string stylesXml() {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><styleSheet xmlns=\"") + kMain +
           "\"><fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
           "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill></fills>"
           "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
           "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
           "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
           "<dxfs count=\"1\"><dxf><font><b/></font></dxf></dxfs></styleSheet>";
}

// B2 carries the text and range of shared formula 0; B3 and B4 carry only its si number, so their
// formulas must be worked out from B2: one row down A2*2 reads A3*2, two rows down A4*2. B1 splits
// its text into a bold and a plain run, and the plain one begins with a space that xml:space
// keeps.
std::string sheetXml() {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<x:worksheet xmlns:x=\"") + kMain +
           "\"><x:dimension ref=\"A1:C4\"/><x:sheetData>"
           "<x:row r=\"1\"><x:c r=\"A1\" t=\"s\"><x:v>0</x:v></x:c><x:c r=\"B1\" t=\"inlineStr\"><x:is><x:r><x:rPr><x:b/></x:rPr><x:t>Bold</x:t></x:r><x:r><x:t xml:space=\"preserve\"> plain</x:t></x:r></x:is></x:c></x:row>"
           "<x:row r=\"2\"><x:c r=\"A2\"><x:v>1</x:v></x:c><x:c r=\"B2\"><x:f t=\"shared\" ref=\"B2:B4\" si=\"0\">A2*2</x:f><x:v>2</x:v></x:c></x:row>"
           "<x:row r=\"3\"><x:c r=\"A3\"><x:v>2</x:v></x:c><x:c r=\"B3\"><x:f t=\"shared\" si=\"0\"/><x:v>4</x:v></x:c></x:row>"
           "<x:row r=\"4\"><x:c r=\"A4\"><x:v>3</x:v></x:c><x:c r=\"B4\"><x:f t=\"shared\" si=\"0\"/><x:v>6</x:v></x:c><x:c r=\"C4\" t=\"b\"><x:v>1</x:v></x:c></x:row>"
           "</x:sheetData><x:conditionalFormatting sqref=\"A2:A4\"><x:cfRule type=\"expression\" dxfId=\"0\" priority=\"1\"><x:formula>A2&gt;1</x:formula></x:cfRule></x:conditionalFormatting>"
           "<x:pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/></x:worksheet>";
}

std::string sharedStringsXml() {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst xmlns=\"") + kMain +
           "\" count=\"1\" uniqueCount=\"1\"><si><t>Shared</t></si></sst>";
}

std::string calcChainXml() {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><calcChain xmlns=\"") + kMain +
           "\"><c r=\"B2\" i=\"1\"/><c r=\"B3\"/><c r=\"B4\"/></calcChain>";
}

// An absent part gives a marker instead of a failure, so a test can check that a part was dropped
// by comparing with it.
std::string part(const std::filesystem::path& file, const std::string& name) {
    for (const PackageEntry& e : readPackage(file))
        if (e.name == name) return e.data;
    return "<missing>";
}

TEST(ForeignWorkbook, IsReadInsertedIntoAndSavedConsistently) {
    testing_support::TempDir dir;
    std::filesystem::path source = dir.path() / "foreign.xlsx";
    // The order here gives the indexes used in the call below: a part put in the middle shifts
    // those after it.
    std::vector<std::string> data = {kTypes, rootRels(), workbookXml(), workbookRels(), stylesXml(),
                                     sheetXml(), sharedStringsXml(), calcChainXml()};
    writePackage(source, {{"[Content_Types].xml", data[0]}, {"_rels/.rels", data[1]},
                          {"xl/workbook.xml", data[2]}, {"xl/_rels/workbook.xml.rels", data[3]},
                          {"xl/styles.xml", data[4]}, {"xl/worksheets/sheet1.xml", data[5]},
                          {"xl/sharedStrings.xml", data[6]}, {"xl/calcChain.xml", data[7]}});

    Workbook book = Workbook::open(source);
    EXPECT_EQ(book.cell(1, 1), CellValue("Shared"));
    EXPECT_EQ(book.cell(1, 2), CellValue("Bold plain"));
    // B3 has an empty formula element; this number is the result stored beside it.
    EXPECT_EQ(book.cell(3, 2), CellValue(4.0));
    // The stored boolean 1 is read as text here, yet the saved cell must still be a boolean, as C5
    // shows below.
    EXPECT_EQ(book.cell(4, 3), CellValue("TRUE"));

    // Old rows 3 and 4 become 4 and 5, and row 3 is free for the new value.
    book.insertRows(3);
    book.setCell(3, 1, 10.25);
    std::filesystem::path file = dir.path() / "saved.xlsx";
    book.save(file);

    auto view = workbook_test::readWithOpenpyxl(file);
    // B2 and the A2 it refers to lie above the new row, so its formula stays as it was.
    EXPECT_EQ(view["cell Data!B2"], "str =A2*2 | General");
    EXPECT_EQ(view["cell Data!B4"], "str =A4*2 | General");  // the shared formula, expanded and moved
    // This is the old B4: two rows below B2 its formula is A4*2, and the insertion moves A4 to A5.
    EXPECT_EQ(view["cell Data!B5"], "str =A5*2 | General");
    EXPECT_EQ(view["cell Data!A3"], "float 10.25 | General");
    EXPECT_EQ(view["cell Data!C5"], "bool True | General");

    Workbook reopened = Workbook::open(file);
    EXPECT_EQ(reopened.cell(1, 2), CellValue("Bold plain"));  // formatted text kept as written
    std::string sheet = part(file, "xl/worksheets/sheet1.xml");
    // The rows must come back under the prefix the file came with: without it they would fall
    // outside the spreadsheet namespace.
    EXPECT_NE(sheet.find("<x:sheetData><x:row r=\"1\">"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("<x:dimension ref=\"A1:C5\"/>"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("sqref=\"A2:A5\""), std::string::npos) << sheet;  // the format grows
    EXPECT_NE(sheet.find("<x:r><x:rPr><x:b/></x:rPr><x:t>Bold</x:t></x:r>"), std::string::npos);

    // The calculation chain lists cells that moved: it is dropped everywhere.
    EXPECT_EQ(part(file, "xl/calcChain.xml"), "<missing>");
    EXPECT_EQ(part(file, "[Content_Types].xml").find("calcChain"), std::string::npos);
    EXPECT_EQ(part(file, "xl/_rels/workbook.xml.rels").find("calcChain"), std::string::npos);
    // calcId is kept, and the added flag asks the program that opens the file to calculate the
    // formulas anew.
    EXPECT_NE(part(file, "xl/workbook.xml").find("<x:calcPr calcId=\"191029\" fullCalcOnLoad=\"1\"/>"),
              std::string::npos);
}

}  // namespace
