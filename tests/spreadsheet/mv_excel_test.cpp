// The spreadsheet unit: its state rules, letting go of a workbook (saved
// under Reports/, handed to the desktop), sheets, cells and reading.

#include <cctype>
#include <functional>
#include <set>

#include "platform/workbook/workbook.h"
#include "tests/platform/workbook/openpyxl_reader.h"
#include "tests/spreadsheet/fixture.h"

using workbook::CellValue;

namespace {

// "<name> yyyy-mm-dd hh-mm-ss.xlsx"
bool isReportName(const std::string& file, const std::string& name) {
    // The zeros of the stamp stand for any digit; the other characters must match exactly. Equal
    // lengths, checked next, let one index walk both strings.
    std::string pattern = name + " 0000-00-00 00-00-00.xlsx";
    if (file.size() != pattern.size()) return false;
    for (std::size_t i = 0; i < file.size(); ++i) {
        // Only zeros after the name are placeholders, so a 0 inside the report's own name would
        // still have to match literally. For "register" they count from index 8.
        bool digit = i >= name.size() && pattern[i] == '0';
        if (digit ? !std::isdigit(static_cast<unsigned char>(file[i])) : file[i] != pattern[i]) return false;
    }
    return true;
}

using MvExcelTest = ReportFolderTest;

TEST_F(MvExcelTest, EveryOperationWhileNothingIsOpenFailsAndChangesNothing) {
    std::pair<const char*, std::function<void()>> operations[] = {
        {"InsertRowE", [] { mvExcel::InsertRowE(); }},
        {"ChangeSheet", [] { mvExcel::ChangeSheet(1); }},
        {"ChangeCell", [] { mvExcel::ChangeCell(1, 1); }},
        {"Run", [] { mvExcel::Run("Macro1"); }},
        {"MakeExcelVisible", [] { mvExcel::MakeExcelVisible(); }},
        {"SetCellStrValueE", [] { mvExcel::SetCellStrValueE(1, 1, "x"); }},
        {"GetCellStrValueE", [] { (void)mvExcel::GetCellStrValueE(1, 1); }},
        {"Disconnect", [] { mvExcel::Disconnect(); }},
    };
    for (auto& [name, operation] : operations) EXPECT_THROW(operation(), mvExcel::NoWorkbookError) << name;
    // The soft variant is the exception to the table above: with nothing open it returns quietly,
    // where Disconnect throws.
    EXPECT_NO_THROW(mvExcel::ExcelSoftDisconnect());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "Reports"));
}

TEST_F(MvExcelTest, LettingGoSavesTheWorkbookUnderReportsAndHandsItToTheDesktop) {
    // SetUp turned the opener off. With it on, the recording services note the path handed over,
    // and TearDown restores the setting.
    mvExcel::setOpenReportsOnDesktop(true);
    mvExcel::OpenWorkBookE(templateFile("register.xlt"));  // the old name finds the new file
    mvExcel::SetCellStrValueE(2, 2, "май 2024");
    mvExcel::ExcelSoftDisconnect();
    EXPECT_FALSE(mvExcel::isOpen());

    auto files = savedReports();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(isReportName(files[0].filename().string(), "register")) << files[0];
    EXPECT_EQ(mvExcel::lastSavedReport(), files[0]);
    // Comparing the whole list also shows that the report was handed over exactly once.
    EXPECT_EQ(services.openedFiles, std::vector<std::string>{files[0].string()});
    // The independent reader keys a cell by sheet and address; its value gives the type, the text
    // and the number format.
    EXPECT_EQ(workbook_test::readWithOpenpyxl(files[0])["cell Реестр!B2"], "str май 2024 | General");
    EXPECT_TRUE(std::filesystem::exists(templateFile("register.xltx")));  // the template is never written
}

TEST_F(MvExcelTest, WithNoProgramOnTheDesktopTheBoxNamesTheSavedReport) {
    mvExcel::setOpenReportsOnDesktop(true);
    // The opener stays on but finds no program, so the message is what tells the user where the
    // report went.
    services.noOpener = true;
    mvExcel::OpenWorkBookE(templateFile("register.xltx"));
    EXPECT_NO_THROW(mvExcel::ExcelSoftDisconnect());  // the report is done all the same

    auto files = savedReports();
    ASSERT_EQ(files.size(), 1u);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, "Отчет сохранен: " + files[0].string());
}

TEST_F(MvExcelTest, TwoReportsInARowGiveTwoFilesEachWithItsOwnCells) {
    mvExcel::OpenWorkBookE(templateFile("register.xltx"));
    mvExcel::SetCellStrValueE(2, 2, "первый");
    mvExcel::OpenWorkBookE(templateFile("register.xltx"));  // lets go of the first
    // Counted before the second workbook is let go, so this one file can only come from the second
    // OpenWorkBookE saving the first workbook.
    EXPECT_EQ(savedReports().size(), 1u);
    mvExcel::SetCellStrValueE(2, 2, "второй");
    mvExcel::ExcelSoftDisconnect();

    auto files = savedReports();
    ASSERT_EQ(files.size(), 2u);
    // A set makes the check independent of which file name sorts first, and two files with the
    // same text would collapse into one entry and fail.
    std::set<std::string> texts;
    for (const auto& f : files) texts.insert(workbook::Workbook::open(f).cell(2, 2).text());
    EXPECT_EQ(texts, (std::set<std::string>{"первый", "второй"}));
    EXPECT_TRUE(services.openedFiles.empty());  // the opener is off
}

TEST_F(MvExcelTest, AMissingTemplateLeavesNothingOpen) {
    EXPECT_THROW(mvExcel::OpenWorkBookE(templateFile("missing.xlt")), workbook::WorkbookError);
    EXPECT_FALSE(mvExcel::isOpen());
    // A failed open must not leave a half-open workbook behind: the next write is refused just as
    // if nothing had ever been opened.
    EXPECT_THROW(mvExcel::SetCellStrValueE(1, 1, "x"), mvExcel::NoWorkbookError);
}

TEST_F(MvExcelTest, SelectsSheetsAndCellsReadsCellsAndHasNoMacros) {
    mvExcel::OpenWorkBookE(templateFile("register.xltx"));
    EXPECT_EQ(mvExcel::GetCellStrValueE(1, 1), CellValue("Реестр продаж"));
    mvExcel::ChangeSheet(2);
    EXPECT_EQ(mvExcel::GetCellStrValueE(1, 1), CellValue("Всего по реестру"));
    // The selection lies below row 1, so the insertion must leave A1 where it is. An insertion at
    // row 1 would push the heading down and the next check would fail.
    mvExcel::ChangeCell(3, 2);
    mvExcel::InsertRowE();  // at the new selection of the new sheet
    EXPECT_EQ(mvExcel::GetCellStrValueE(1, 1), CellValue("Всего по реестру"));
    EXPECT_NO_THROW(mvExcel::MakeExcelVisible());

    // Row or column 0, and a sheet that is not there, are refused.
    EXPECT_THROW(mvExcel::ChangeCell(0, 1), workbook::WorkbookError);
    EXPECT_THROW(mvExcel::SetCellStrValueE(1, 0, "x"), workbook::WorkbookError);
    // Sheet 2 was accepted above, so 3 is the first number past the end.
    EXPECT_THROW(mvExcel::ChangeSheet(3), workbook::WorkbookError);
    try {
        mvExcel::Run("Macro1");
        // FAIL records the failure and returns from the test without throwing, so the handler
        // below cannot swallow it.
        FAIL() << "a macro ran";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Macro1"), std::string::npos);
    }
    // This also shows that the refused calls above left the workbook open, since Disconnect throws
    // when there is none.
    mvExcel::Disconnect();  // closes without saving
    EXPECT_FALSE(mvExcel::isOpen());
    EXPECT_TRUE(savedReports().empty());
}

TEST_F(MvExcelTest, AnEmptyValueClearsTheCell) {
    mvExcel::OpenWorkBookE(templateFile("register.xltx"));
    // A default-constructed value is the null one, and the cell must read back as null, not merely
    // as some other text.
    mvExcel::SetCellStrValueE(2, 1, CellValue());
    EXPECT_TRUE(mvExcel::GetCellStrValueE(2, 1).isNull());
}

}  // namespace
