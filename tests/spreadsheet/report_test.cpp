// The report conventions: a run, the register fill at row R, the aggregate
// block's gate, the template path.

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <optional>

#include "platform/workbook/workbook.h"
#include "spreadsheet/report.h"
#include "tests/platform/workbook/openpyxl_reader.h"
#include "tests/spreadsheet/fixture.h"

using workbook::CellValue;

namespace {

// Runs reports against the register template and checks what is left behind: the saved workbook,
// the messages, the log and the busy cursor. A body passed to report::runReport writes into the
// workbook that the run has opened; the run then saves it, and the tests read the file back
// through workbook::Workbook and through openpyxl. The open workbook and the fixture's services
// are shared state, so many tests also check that the busy depth is back at 0.
struct Sale {
    std::string passenger;
    CellValue day;
    double amount;
};

// The order is neither by name nor by day (Кузнецов follows Сидоров and has no date), so a fill
// that sorted its records would be noticed.
const std::vector<Sale> kSales = {
    {"Иванов И.И.", CellValue::date(2024, 5, 2), 100.5}, {"Петров П.П.", CellValue::date(2024, 5, 3), 200.25},
    {"Сидоров С.С.", CellValue::date(2024, 5, 3), 300.0}, {"Кузнецов К.К.", CellValue(), 40.0},
    {"Смирнов С.С.", CellValue::date(2024, 5, 31), 5.0}};

constexpr std::int32_t kRegisterRow = 5;  // the template's data row and selection

class ReportTest : public ReportFolderTest {
protected:
    // Runs the register report over the first `count` sales.
    std::filesystem::path runRegister(std::size_t count) {
        // The count must not exceed kSales.size(), since the end iterator is computed without a
        // check.
        std::vector<Sale> sales(kSales.begin(), kSales.begin() + static_cast<long>(count));
        bool ran = report::runReport("register.xlt", [&] {
            report::writeCells({{2, 2, "01.05.2024 - 31.05.2024"}});
            // The callback gets the row to write and leaves column 1 alone: the running number
            // there comes from fillRegister. Column 3 is skipped because B and C are merged in
            // each register row.
            report::fillRegister(kRegisterRow, sales, [](const Sale& sale, std::int32_t row) {
                report::writeCells({{row, 2, sale.passenger}, {row, 4, sale.day}, {row, 5, sale.amount}});
            });
        });
        // These checks do not stop the helper, so a path is returned even after a failed run.
        EXPECT_TRUE(ran);
        EXPECT_EQ(services.busyDepth, 0);
        return mvExcel::lastSavedReport();
    }
};

TEST_F(ReportTest, TheRegisterComesOutInQueryOrderNumberedFromOneAboveTheTemplateRow) {
    for (std::size_t n : {std::size_t{1}, kSales.size()}) {
        SCOPED_TRACE("rows: " + std::to_string(n));
        std::filesystem::path file = runRegister(n);
        workbook::Workbook book = workbook::Workbook::open(file);
        auto view = workbook_test::readWithOpenpyxl(file);
        // Row of the last record. With five sales it is 9, so the template's data row ends up at
        // 10, the total at 11 and the cashier's line at 13; with one sale these are 5, 6, 7 and 9.
        auto last = static_cast<std::int32_t>(kRegisterRow + n - 1);
        for (std::size_t i = 0; i < n; ++i) {
            auto row = static_cast<std::int32_t>(kRegisterRow + i);
            EXPECT_EQ(book.cell(row, 1), CellValue(static_cast<double>(i + 1))) << row;
            EXPECT_EQ(book.cell(row, 2), CellValue(kSales[i].passenger)) << row;
            EXPECT_EQ(book.cell(row, 4), kSales[i].day) << row;
            EXPECT_EQ(book.cell(row, 5), CellValue(kSales[i].amount)) << row;
            // Border and merge are checked for each record because inserted rows must take over
            // the look of the template's row, not only receive values.
            EXPECT_EQ(view["cell Реестр!A" + std::to_string(row)], "int " + std::to_string(i + 1) + " | General border=thin");
            EXPECT_TRUE(view.merges("Реестр").count("B" + std::to_string(row) + ":C" + std::to_string(row))) << row;
        }
        // The template's own data row, then its total, under the last record.
        EXPECT_TRUE(book.cell(last + 1, 1).isNull());
        EXPECT_EQ(book.cell(last + 2, 4), CellValue("Итого:"));
        // The sum must stretch with the inserted rows and still take in the template's own row:
        // five sales give E4:E10, one sale E4:E6.
        EXPECT_EQ(view["cell Реестр!E" + std::to_string(last + 2)],
                  "str =SUM(E4:E" + std::to_string(last + 1) + ") | #,##0.00 border=thin");
        EXPECT_EQ(view["cell Реестр!A" + std::to_string(last + 4)], "str Кассир | General");
        EXPECT_EQ(view["selection Реестр"], "A5");
    }
}

TEST_F(ReportTest, AnEmptyRegisterLeavesTheTemplateAsItIsButTheHeader) {
    std::filesystem::path file = runRegister(0);
    auto filled = workbook_test::readWithOpenpyxl(file);
    auto original = workbook_test::readWithOpenpyxl(templateFile("register.xltx"));
    EXPECT_EQ(filled["cell Реестр!B2"], "str 01.05.2024 - 31.05.2024 | General");
    // Only the filled side loses its B2 entry, so the comparison also demands that the template
    // has nothing recorded there.
    filled.facts.erase("cell Реестр!B2");
    EXPECT_EQ(filled.facts, original.facts);
}

// Zero closes the gate both as a number and as the text "0", but a NULL count does not. Inside a
// block that is written, a NULL value leaves its cell as it was.
TEST_F(ReportTest, AnAggregateBlockIsWrittenOnlyWhenItsCountIsNotZeroAndOnlyItsValues) {
    struct Case {
        const char* name;
        CellValue count;
        CellValue sum;
        bool written;
        CellValue sumCell;  // what E10 holds afterwards ("old" is the template's)
    } cases[] = {
        {"count 0 as a number", std::int32_t{0}, 12.5, false, "old"},
        {"count \"0\" as text", "0", 12.5, false, "old"},
        {"count 3", std::int32_t{3}, 12.5, true, 12.5},
        {"count 3, NULL sum", std::int32_t{3}, CellValue(), true, "old"},
        {"NULL count", CellValue(), 7.0, true, 7.0},
    };
    for (const Case& c : cases) {
        // The template is opened anew for each case, so that a sum written by one case cannot pass
        // for the result of the next.
        ASSERT_TRUE(Uopenoffice::OpenWorkBook(templateFile("register.xltx")));
        // Marker texts make an untouched cell distinguishable from one overwritten with an empty
        // value.
        report::writeCells({{10, 4, "old"}, {10, 5, "old"}});
        bool written = report::writeAggregateBlock(c.count, {{10, 4, c.count}, {10, 5, c.sum}});
        EXPECT_EQ(written, c.written) << c.name;
        EXPECT_EQ(mvExcel::GetCellStrValueE(10, 5), c.sumCell) << c.name;
        mvExcel::Disconnect();
    }
}

TEST_F(ReportTest, AMissingTemplateStopsTheRunAfterOneMessage) {
    bool bodyRan = false;
    EXPECT_FALSE(report::runReport("Нет такого.xlt", [&] { bodyRan = true; }));
    EXPECT_FALSE(bodyRan);
    EXPECT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.busyDepth, 0);
    EXPECT_TRUE(savedReports().empty());
}

TEST_F(ReportTest, AFailingReportStillShowsWhatItWroteAndPassesTheErrorOn) {
    // Switched on so that openedFiles can show that the unfinished report is still presented to
    // the user.
    mvExcel::setOpenReportsOnDesktop(true);
    EXPECT_THROW(report::runReport("register.xlt",
                                   [] {
                                       report::writeCells({{2, 2, "начало"}});
                                       throw std::runtime_error("query failed");
                                   }),
                 std::runtime_error);
    EXPECT_EQ(services.busyDepth, 0);
    EXPECT_FALSE(mvExcel::isOpen());
    // Must be fatal, as the lines below index the first saved report.
    ASSERT_EQ(savedReports().size(), 1u);
    EXPECT_EQ(services.openedFiles, std::vector<std::string>{savedReports()[0].string()});
    EXPECT_EQ(workbook::Workbook::open(savedReports()[0]).cell(2, 2), CellValue("начало"));
}

// A report that cannot be saved (here Reports/ cannot be made: a file has
// its name) leaves one line in the error log, whether the report itself
// went through or failed first; the failure that goes on is the first one.
TEST_F(ReportTest, AReportThatCannotBeSavedIsLogged) {
    struct Case {
        const char* name;
        bool bodyFails;
        const char* passedOn;
    };
    const Case cases[] = {{"the report went through", false, "Не удалось создать папку"},
                          {"the report failed first", true, "query failed"}};
    // The temporary stream closes at the end of the statement, leaving a plain file where the
    // folder would have to be made.
    std::ofstream(dir.path() / "Reports") << "not a folder";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log grows across both cases; its earlier text is kept here so that only the new part
        // is examined.
        const std::string before = logLines();
        try {
            report::runReport("register.xlt", [&] {
                report::writeCells({{2, 2, "начало"}});
                if (c.bodyFails) throw std::runtime_error("query failed");
            });
            ADD_FAILURE() << "the report was not refused";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.passedOn), std::string::npos) << e.what();
        }
        const std::string line = logLines().substr(before.size());
        EXPECT_EQ(line.rfind("- сбой сохранения отчета Не удалось создать папку ", 0), 0u) << line;
        // The terminator is three characters long, so finding its first occurrence at size minus 3
        // proves that no other line precedes it.
        EXPECT_EQ(line.find(" \n\r"), line.size() - 3) << "one line only: " << line;
        EXPECT_EQ(services.busyDepth, 0);
    }
    std::filesystem::remove(dir.path() / "Reports");
}

// The save is cut off by the file size limit: a kill at a moment that does
// not depend on timing.
TEST_F(ReportTest, AReportKilledWhileSavingLeavesNoReportAndItsRemainsGoAtTheNextStart) {
    pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Soft and hard limit are both 16384 bytes. A write beyond that raises SIGXFSZ, whose
        // default action ends the process. The limit is set in the child only, so the parent can
        // still save.
        rlimit limit{16 * 1024, 16 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        (void)report::runReport("register.xlt", [] {
            // Here fillRegister takes a count instead of records and passes the index; 3000 rows
            // are meant to push the file past the limit.
            report::fillRegister(kRegisterRow, 3000, [](std::size_t i, std::int32_t row) {
                report::writeCells({{row, 2, "Пассажир " + std::to_string(i)}, {row, 5, 10.5 * static_cast<double>(i)}});
            });
        });
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // If the file fitted within the limit, the child would reach _exit(0) and the checks on
    // leftovers would mean nothing.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save was not cut off";
    std::vector<std::filesystem::path> left = savedReports();
    ASSERT_EQ(left.size(), 1u);
    // The unfinished save carries a temporary name, so it cannot be mistaken for a finished
    // report.
    EXPECT_EQ(left[0].filename().string().rfind(".~register ", 0), 0u) << left[0];
    EXPECT_EQ(left[0].extension(), ".part");

    std::filesystem::path file = runRegister(2);
    // The whole list is compared: the new report must be there and the leftover of the killed run
    // gone.
    EXPECT_EQ(savedReports(), std::vector<std::filesystem::path>{file});
    EXPECT_EQ(workbook::Workbook::open(file).cell(kRegisterRow + 1, 2), CellValue(kSales[1].passenger));
}

// The old extensions gain an "x" whatever their case (.XLT becomes .xltx), the base name is kept,
// and a name already in the new format passes unchanged.
TEST_F(ReportTest, TemplatesAreLookedUpUnderTheCurrentFolderInTheNewFormat) {
    std::filesystem::path here = std::filesystem::current_path() / "templates";
    EXPECT_EQ(report::templatePath("Report81.xlt"), here / "Report81.xltx");
    EXPECT_EQ(report::templatePath("Отчет кассира.XLT"), here / "Отчет кассира.xltx");
    EXPECT_EQ(report::templatePath("коммиссия.xls"), here / "коммиссия.xlsx");
    EXPECT_EQ(report::templatePath("Готовый.xlsx"), here / "Готовый.xlsx");
}

}  // namespace
