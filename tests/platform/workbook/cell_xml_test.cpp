// The exact text a sheet saves for its cells: numbers in the shortest form
// that reads back as the same double, cell names up to the last column and
// row, texts escaped, with or without a prefix on the element names, in
// rows short and long, streamed or held.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/workbook/deflate.h"
#include "platform/workbook/sheet.h"

using namespace workbook;

namespace {

struct NumberCase {
    double value;
    const char* text;
};

const NumberCase kNumbers[] = {
    {0.0, "0"},
    {-0.0, "-0"},
    {-1.5, "-1.5"},
    {0.1 + 0.2, "0.30000000000000004"},
    {1e-7, "1e-07"},
    {1e21, "1e+21"},
    {1234.56, "1234.56"},
    {-1234.56, "-1234.56"},
    {9007199254740992.0, "9007199254740992"},  // the largest exact integer
    {-9007199254740991.0, "-9007199254740991"},
    {-2147483648.0, "-2147483648"},
    {45413.0, "45413"},  // a date serial
    {5e-324, "5e-324"},
    {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
    {-2.2250738585072014e-308, "-2.2250738585072014e-308"},  // the longest form
};

std::string worksheet(const std::string& prefix) {
    const std::string ns = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string xmlns = prefix.empty() ? " xmlns=\"" + ns + "\"" : " xmlns:x=\"" + ns + "\"";
    return "<" + prefix + "worksheet" + xmlns + "><" + prefix + "sheetData/></" + prefix + "worksheet>";
}

// The whole sheet, streamed rows put back in.
std::string savedSheet(const detail::Sheet& sheet) {
    const detail::DeflatePiece* piece = nullptr;
    std::size_t at = 0;
    std::string text = sheet.xml(&piece, &at);
    if (!piece) return text;
    return text.substr(0, at) + detail::inflateAll(*piece) + text.substr(at);
}

std::string numberCell(const std::string& p, const std::string& name, const char* text) {
    return "<" + p + "c r=\"" + name + "\"><" + p + "v>" + text + "</" + p + "v></" + p + "c>";
}

}  // namespace

TEST(CellXml, NumbersNamesAndTextsAreSavedExactly) {
    const std::string longText = std::string(700, 'a') + "<&>" + std::string(300, 'b');
    for (const std::string prefix : {"", "x:"}) {
        SCOPED_TRACE("prefix \"" + prefix + "\"");
        detail::Sheet sheet("Лист", worksheet(prefix));
        // One number a row, rows written downward (all but the last streamed).
        std::int32_t row = 1;
        for (const NumberCase& c : kNumbers) sheet.setNumber(sheet.cellForWrite(row++, 2), c.value);
        // Every number in one row, far more text than any buffer on the way.
        const std::int32_t wide = row++;
        for (std::int32_t column = 1; column <= 26 * 4; ++column) {
            const NumberCase& c = kNumbers[static_cast<std::size_t>(column) % std::size(kNumbers)];
            sheet.setNumber(sheet.cellForWrite(wide, column), c.value);
        }
        const std::int32_t texts = row++;
        sheet.setText(sheet.cellForWrite(texts, 1), longText);
        sheet.setText(sheet.cellForWrite(texts, 2), " a\x01_x0041_\x1f\r\n\t\"'>_x41_ ");
        sheet.setNumber(sheet.cellForWrite(kMaxRows, kMaxColumns), -0.5);

        const std::string xml = savedSheet(sheet);
        const std::string& p = prefix;
        row = 1;
        for (const NumberCase& c : kNumbers) {
            std::string name = "B" + std::to_string(row);
            EXPECT_NE(xml.find("<" + p + "row r=\"" + std::to_string(row++) + "\">" + numberCell(p, name, c.text) +
                               "</" + p + "row>"),
                      std::string::npos)
                << c.text;
        }
        std::string wideRow = "<" + p + "row r=\"" + std::to_string(wide) + "\">";
        for (std::int32_t column = 1; column <= 26 * 4; ++column) {
            const NumberCase& c = kNumbers[static_cast<std::size_t>(column) % std::size(kNumbers)];
            wideRow += numberCell(p, columnName(column) + std::to_string(wide), c.text);
        }
        EXPECT_NE(xml.find(wideRow + "</" + p + "row>"), std::string::npos) << xml;
        const std::string t = std::to_string(texts);
        const std::string inlineText = "\" t=\"inlineStr\"><" + p + "is><" + p;
        EXPECT_NE(xml.find("<" + p + "row r=\"" + t + "\"><" + p + "c r=\"A" + t + inlineText + "t>" +
                           std::string(700, 'a') + "&lt;&amp;&gt;" + std::string(300, 'b') + "</" + p +
                           "t></" + p + "is></" + p + "c><" + p + "c r=\"B" + t + inlineText +
                           "t xml:space=\"preserve\"> a_x0001__x005F_x0041__x001F_&#13;\n\t\"'&gt;_x41_ </" + p + "t></" + p + "is></" +
                           p + "c></" + p + "row>"),
                  std::string::npos)
            << xml;
        EXPECT_NE(xml.find("<" + p + "row r=\"1048576\">" + numberCell(p, "XFD1048576", "-0.5") + "</" + p + "row>"),
                  std::string::npos);
    }
}

// Whole numbers, the commonest in a register, against the library's
// shortest text: small counts, powers of ten and their neighbours (where the
// exponent form wins), the edges of the exact range.
TEST(CellXml, WholeNumbersAreSavedAsTheLibraryWritesThemShortest) {
    std::vector<double> values;
    for (int i = -1500; i <= 1500; ++i) values.push_back(i);
    for (int k = 1; k <= 22; ++k) {
        const double ten = std::pow(10.0, k);
        for (double v : {ten - 1, ten, ten + 1, 3 * ten + 7, 45 * ten})
            for (double sign : {1.0, -1.0}) values.push_back(sign * v);
    }
    for (double v : {45413.0, 123456789012345.0, 999999999999999.0, 999999999999999.5, 1e15 + 1,
                     9007199254740991.0, 9007199254740993.0, -9223372036854775808.0, 0.5, -0.0})
        values.push_back(v);

    detail::Sheet sheet("Лист", worksheet(""));
    std::string expected;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto row = static_cast<std::int32_t>(i + 1);
        sheet.setNumber(sheet.cellForWrite(row, 1), values[i]);
        char text[32];
        *std::to_chars(text, text + sizeof text, values[i]).ptr = '\0';
        expected += "<row r=\"" + std::to_string(row) + "\">" + numberCell("", "A" + std::to_string(row), text) + "</row>";
    }
    const std::string xml = savedSheet(sheet);
    EXPECT_NE(xml.find("<sheetData>" + expected + "</sheetData>"), std::string::npos) << xml.substr(0, 2000);
}
