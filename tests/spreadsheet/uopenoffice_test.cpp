// The report facade: a failed open is logged once, shown once and stops
// the report; afterwards every cell operation fails.

#include "spreadsheet/uopenoffice.h"
#include "tests/spreadsheet/fixture.h"

namespace {

using UopenofficeTest = ReportFolderTest;

// Checks the facade over mvExcel from both sides: a failed open must report itself completely and
// leave no workbook behind, while a successful one lets rows and cells be changed without any
// message or log line. Results are read through the fixture's services and log, and through
// mvExcel directly.
TEST_F(UopenofficeTest, AMissingTemplateGivesOneLogLineOneBoxAndResetsTheCursor) {
    // Raises the busy depth first, so that the 0 expected below shows that the failed open itself
    // reset the cursor.
    services.setBusy(true);  // the report's hourglass
    std::string path = templateFile("Отчет кассира.xlt");
    EXPECT_FALSE(Uopenoffice::OpenWorkBook(path));

    std::string line = logLines();
    EXPECT_TRUE(line.starts_with("- Ошибка создания отчета: ")) << line;
    EXPECT_TRUE(line.ends_with(" \n\r")) << line;
    EXPECT_EQ(line.find(" \n\r"), line.size() - 3) << "one line only: " << line;
    EXPECT_NE(line.find("Отчет кассира.xltx"), std::string::npos) << "the message names the file: " << line;
    ASSERT_EQ(services.messages.size(), 1u);
    // The box shows the log line unchanged, terminator included.
    EXPECT_EQ(services.messages[0].text, line);
    EXPECT_EQ(services.messages[0].caption, "Ошибка");
    EXPECT_EQ(services.messages[0].buttons, ui::Buttons::Ok);
    EXPECT_EQ(services.messages[0].icon, ui::Icon::None);
    EXPECT_EQ(services.busyDepth, 0);

    EXPECT_THROW(Uopenoffice::SetCellStrValue(1, 1, "x"), mvExcel::NoWorkbookError);
    EXPECT_THROW(Uopenoffice::InsertRow(), mvExcel::NoWorkbookError);
    // Later calls fail by exception only; no second box appears.
    EXPECT_EQ(services.messages.size(), 1u);
}

TEST_F(UopenofficeTest, AnOpenTemplateIsFilledThroughTheFacade) {
    ASSERT_TRUE(Uopenoffice::OpenWorkBook(templateFile("register.xlt")));
    Uopenoffice::InsertRow();
    Uopenoffice::SetCellStrValue(5, 2, "Иванов");
    EXPECT_EQ(mvExcel::GetCellStrValueE(5, 2), workbook::CellValue("Иванов"));
    // One inserted row moves the total from row 6 to row 7.
    EXPECT_EQ(mvExcel::GetCellStrValueE(7, 4), workbook::CellValue("Итого:"));
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(logLines(), "");
}

}  // namespace
