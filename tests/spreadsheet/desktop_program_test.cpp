// Smoke test: the desktop's spreadsheet program opens a produced report.
// LibreOffice converts it to CSV headless, with a private profile; the
// totals it computes show that the formulas were moved and recalculated.

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "spreadsheet/report.h"
#include "tests/spreadsheet/fixture.h"

namespace {

using DesktopProgramTest = ReportFolderTest;

// The shell's exit status is the answer: command -v returns 0 only when soffice is found on the
// PATH.
bool haveSoffice() { return std::system("command -v soffice >/dev/null 2>&1") == 0; }

TEST_F(DesktopProgramTest, LibreOfficeOpensAFilledRegister) {
    if (!haveSoffice()) GTEST_SKIP() << "soffice (libreoffice-calc-nogui) is not installed";
    ASSERT_TRUE(report::runReport("register.xlt", [] {
        // The amounts add up to 100.5 + 200.25 + 300 = 600.75, the total looked for in the CSV at
        // the end.
        std::vector<std::pair<std::string, double>> rows = {{"Иванов", 100.5}, {"Петров", 200.25}, {"Сидоров", 300}};
        report::fillRegister(5, rows, [](const auto& r, std::int32_t row) {
            report::writeCells({{row, 2, r.first}, {row, 4, workbook::CellValue::date(2024, 5, 3)},
                                {row, 5, workbook::Currency::fromDouble(r.second)}});
        });
    }));
    // The saved name carries a time stamp, so the path is asked for rather than spelled out.
    std::filesystem::path report = mvExcel::lastSavedReport();
    std::filesystem::path out = dir.path() / "csv";
    // The profile lies in the test's temporary folder, so the user's own settings stay out of the
    // conversion. If soffice hangs, timeout ends it after 180 seconds with a non-zero status,
    // which fails the assertion below.
    std::string command = "cd '" + dir.path().string() + "' && timeout 180 soffice --headless --norestore "
                          "-env:UserInstallation=file://" + (dir.path() / "profile").string() +
                          " --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true'"
                          " --outdir '" + out.string() + "' '" + report.string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::filesystem::path csv = out / (report.stem().string() + ".csv");
    std::ifstream in(csv);
    ASSERT_TRUE(in) << csv;
    std::stringstream text;
    text << in.rdbuf();
    std::string content = text.str();
    // The callback writes columns 2, 4 and 5 only: the empty field is column 3, and the leading 1
    // is not its work.
    EXPECT_NE(content.find("1,Иванов,,03.05.2024,100.50"), std::string::npos) << content;
    EXPECT_NE(content.find("3,Сидоров,,03.05.2024,300.00"), std::string::npos) << content;
    EXPECT_NE(content.find("Итого:,600.75"), std::string::npos) << content;  // computed on opening
}

}  // namespace
