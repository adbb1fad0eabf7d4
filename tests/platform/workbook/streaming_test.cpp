// Rows inserted one below the other leave memory as they are finished and
// are joined into the saved sheet: the file is the one the same cells give
// when no row streams, also after streamed rows are touched again; a save
// killed on the way leaves no file under its name.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/workbook/package.h"
#include "platform/workbook/workbook.h"
#include "tests/platform/workbook/openpyxl_reader.h"
#include "tests/support/temp_dir.h"

using namespace workbook;

namespace {

const std::filesystem::path kTemplates = MV_TEST_TEMPLATES;
constexpr std::int32_t kDataRow = 5;  // register.xltx: data row with B:C merged, total below

std::string sheetPart(const std::filesystem::path& file) {
    for (const PackageEntry& e : readPackage(file))
        if (e.name == "xl/worksheets/sheet1.xml") return e.data;
    return "<missing>";
}

// Record i's cells: every kind a report writes, text needing escapes included.
void writeRecord(Workbook& book, std::int32_t row, int i) {
    book.setCell(row, 1, static_cast<std::int32_t>(i + 1));
    book.setCell(row, 2, i % 3 ? "Пассажир " + std::to_string(i) : std::string(" <&> \"007\" "));
    book.setCell(row, 4, CellValue::date(2024, 5, static_cast<unsigned>(i % 28 + 1)));
    book.setCell(row, 5, i % 2 ? CellValue(Currency::fromDouble(10.25 * i)) : CellValue(0.1 * i));
}

// The register filled record by record in order, each row inserted under the last.
Workbook filledInOrder(int records) {
    Workbook book = Workbook::open(kTemplates / "register.xltx");
    book.setCell(2, 2, "01.05.2024 - 31.05.2024");
    for (int i = 0; i < records; ++i) {
        book.insertRows(kDataRow + i);
        writeRecord(book, kDataRow + i, i);
    }
    return book;
}

// The same cells with every row inserted at the data row, from the last
// record up: no row is ever finished, nothing streams.
Workbook filledFromTheBottom(int records) {
    Workbook book = Workbook::open(kTemplates / "register.xltx");
    book.setCell(2, 2, "01.05.2024 - 31.05.2024");
    for (int i = records - 1; i >= 0; --i) {
        book.insertRows(kDataRow);
        writeRecord(book, kDataRow, i);
    }
    return book;
}

class StreamingTest : public ::testing::Test {
protected:
    std::filesystem::path save(const Workbook& book, const std::string& name) {
        std::filesystem::path path = dir.path() / name;
        book.save(path);
        return path;
    }
    testing_support::TempDir dir;
};

TEST_F(StreamingTest, ARegisterFilledInOrderSavesTheSheetOfOneThatDidNotStream) {
    for (int records : {1, 2, 700}) {
        std::filesystem::path streamed = save(filledInOrder(records), "streamed.xlsx");
        std::filesystem::path held = save(filledFromTheBottom(records), "held.xlsx");
        EXPECT_EQ(sheetPart(streamed), sheetPart(held)) << records;  // the reader checks each entry's CRC too
        EXPECT_NO_THROW(workbook_test::readWithOpenpyxl(streamed)) << records;
    }
}

TEST_F(StreamingTest, StreamedRowsTouchedAgainAreReadBackWhereTheyStand) {
    Workbook book = filledInOrder(50);
    EXPECT_EQ(book.cell(kDataRow + 10, 1), CellValue(11.0));
    EXPECT_EQ(book.cell(kDataRow + 10, 2), CellValue("Пассажир 10"));
    // A cell rewritten, a row inserted among them, then the filling goes on below.
    book.setCell(kDataRow + 3, 2, "исправлено");
    book.insertRows(kDataRow + 20);
    book.setCell(kDataRow + 20, 2, "вставлено");
    for (int i = 50; i < 80; ++i) {
        book.insertRows(kDataRow + 1 + i);
        writeRecord(book, kDataRow + 1 + i, i);
    }
    Workbook saved = Workbook::open(save(book, "touched.xlsx"));
    EXPECT_EQ(saved.cell(kDataRow + 3, 2), CellValue("исправлено"));
    EXPECT_EQ(saved.cell(kDataRow + 19, 1), CellValue(20.0));
    EXPECT_EQ(saved.cell(kDataRow + 20, 2), CellValue("вставлено"));
    EXPECT_EQ(saved.cell(kDataRow + 21, 1), CellValue(21.0));
    EXPECT_EQ(saved.cell(kDataRow + 80, 1), CellValue(80.0));
    EXPECT_EQ(saved.cell(kDataRow + 82, 4), CellValue("Итого:"));  // the total row under them all
    auto view = workbook_test::readWithOpenpyxl(save(book, "touched.xlsx"));
    EXPECT_EQ(view["cell Реестр!E" + std::to_string(kDataRow + 82)],
              "str =SUM(E4:E" + std::to_string(kDataRow + 81) + ") | #,##0.00 border=thin");
    EXPECT_EQ(view.merges("Реестр").count("B" + std::to_string(kDataRow + 40) + ":C" + std::to_string(kDataRow + 40)), 1u);
    // One per data row (81 inserted and the template's), the title's, the header's, the footer's.
    EXPECT_EQ(view.merges("Реестр").size(), 82u + 3u);
}

// A save killed part way (here by the file size limit, at a moment that does
// not depend on timing) leaves no file under the final name; its temporary
// file goes when abandoned saves are cleared, while a running save's stays.
TEST_F(StreamingTest, AKilledSaveLeavesNoFileUnderItsName) {
    Workbook book = filledInOrder(3000);
    std::filesystem::path target = dir.path() / "register.xlsx";
    pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        rlimit limit{16 * 1024, 16 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        book.save(target);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save was not cut off";
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    EXPECT_FALSE(std::filesystem::exists(target));
    std::filesystem::path leftOver = dir.path() / (".~register.xlsx." + std::to_string(child) + ".part");
    EXPECT_TRUE(std::filesystem::exists(leftOver));

    // A save of this process under way elsewhere in the folder is not abandoned.
    std::filesystem::path running = temporaryPathFor(dir.path() / "other.xlsx");
    std::filesystem::copy_file(leftOver, running);
    EXPECT_EQ(removeAbandonedSaves(dir.path()), 1);
    EXPECT_FALSE(std::filesystem::exists(leftOver));
    EXPECT_TRUE(std::filesystem::exists(running));
}

TEST_F(StreamingTest, ANewFileSaveNeverReplacesOne) {
    Workbook book = filledInOrder(5);
    std::filesystem::path target = save(book, "taken.xlsx");
    std::string before = sheetPart(target);
    Workbook other = filledInOrder(9);
    EXPECT_THROW(other.save(target, Workbook::SaveMode::NewFile), FileExistsError);
    EXPECT_EQ(sheetPart(target), before);
    for (const auto& f : std::filesystem::directory_iterator(dir.path()))
        EXPECT_NE(f.path().extension(), ".part") << f.path();
    other.save(dir.path() / "new.xlsx", Workbook::SaveMode::NewFile);
    EXPECT_EQ(Workbook::open(dir.path() / "new.xlsx").cell(kDataRow + 8, 1), CellValue(9.0));
}

}  // namespace
