// Rows inserted one below the other, or written one below the other under
// every row the sheet holds, leave memory as they are finished and are
// joined into the saved sheet: the file is the one the same cells give when
// no row streams, also after streamed rows are touched again; a save killed
// on the way leaves no file under its name.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/workbook/package.h"
#include "platform/workbook/sheet.h"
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

// The register filled record by record in order, each row inserted under the
// last; with `readBackAt`, the first record's cell is read before that record
// goes in (the streamed rows are read back, and streaming starts anew).
Workbook filledInOrder(int records, int readBackAt = 0) {
    Workbook book = Workbook::open(kTemplates / "register.xltx");
    book.setCell(2, 2, "01.05.2024 - 31.05.2024");
    for (int i = 0; i < records; ++i) {
        if (i == readBackAt && i > 0) {
            EXPECT_EQ(book.cell(kDataRow, 1), CellValue(1.0));
        }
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

// The register's records written at `first`, `first`+1, ... without
// inserting (over the template's own rows from the data row on), then a
// totals row with a row left empty above it and a signature under it.
struct Written {
    std::int32_t row;
    int record;  // -1: the totals' cells
};

std::vector<Written> writtenDownward(int records, std::int32_t first) {
    std::vector<Written> rows;
    for (int i = 0; i < records; ++i) rows.push_back({first + i, i});
    rows.push_back({first + records + 1, -1});
    return rows;
}

// Numbers and text only: a date or an amount would add its format to the
// styles when first written, and the order of the writes differs below.
void write(Workbook& book, const Written& w) {
    if (w.record < 0) {
        book.setCell(w.row, 4, "Итого:");
        book.setCell(w.row, 5, 1234.5);
        book.setCell(w.row + 2, 1, "Подпись");
        return;
    }
    book.setCell(w.row, 1, static_cast<std::int32_t>(w.record + 1));
    book.setCell(w.row, 2, w.record % 3 ? "Пассажир " + std::to_string(w.record) : std::string(" <&> \"007\" "));
    book.setCell(w.row, 5, 0.25 * w.record);
}

Workbook filledByWriting(const std::vector<Written>& rows) {
    Workbook book = Workbook::open(kTemplates / "register.xltx");
    book.setCell(2, 2, "01.05.2024 - 31.05.2024");
    for (const Written& w : rows) write(book, w);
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

// Rows enough for the compressing thread to take many batches, with its
// queue full on the way; read back part way, the rows before the reading and
// those after it end up in their places alike.
TEST_F(StreamingTest, ARegisterOfManyBatchesSavesTheSheetOfOneThatDidNotStream) {
    constexpr int kRecords = 12000;  // about 2.5 MB of rows
    const std::string held = sheetPart(save(filledFromTheBottom(kRecords), "held.xlsx"));
    for (int readBackAt : {0, 7000}) {
        std::filesystem::path streamed = save(filledInOrder(kRecords, readBackAt), "streamed.xlsx");
        EXPECT_EQ(sheetPart(streamed), held) << readBackAt;
        Workbook saved = Workbook::open(streamed);
        for (int record : {0, 1, 2999, readBackAt, kRecords - 1})
            EXPECT_EQ(saved.cell(kDataRow + record, 1), CellValue(record + 1.0)) << readBackAt << " " << record;
        EXPECT_EQ(saved.cell(kDataRow + 3000, 2), CellValue(" <&> \"007\" ")) << readBackAt;
        EXPECT_EQ(saved.cell(kDataRow + kRecords + 1, 4), CellValue("Итого:")) << readBackAt;
    }
}

TEST_F(StreamingTest, ARegisterWrittenDownwardSavesTheSheetOfOneThatDidNotStream) {
    // From the data row the records overwrite the template's rows (its
    // merge, its total's formula, its signature) before they pass its end.
    for (std::int32_t first : {kDataRow, 20})
        for (int records : {1, 2, 700}) {
            std::vector<Written> rows = writtenDownward(records, first);
            std::filesystem::path streamed = save(filledByWriting(rows), "streamed.xlsx");
            // Written from the bottom up no row is ever finished.
            std::reverse(rows.begin(), rows.end());
            std::filesystem::path held = save(filledByWriting(rows), "held.xlsx");
            EXPECT_EQ(sheetPart(streamed), sheetPart(held)) << first << " " << records;
            EXPECT_NO_THROW(workbook_test::readWithOpenpyxl(streamed)) << first << " " << records;
        }
}

// Two lists of one register, the second standing above the first (a
// register of two carriage items): filled from the top, the upper list goes
// in first and the lower one under the template's rows between them, which
// the run passes over; filled from the bottom, nothing streams.
Workbook filledAsTwoLists(int upper, int lower, std::int32_t upperRow, std::int32_t lowerRow, bool fromTheTop) {
    Workbook book = Workbook::open(kTemplates / "register.xltx");
    auto add = [&](std::int32_t at, int record) {
        book.insertRows(at);
        write(book, {at, record});
    };
    if (fromTheTop) {
        for (int i = 0; i < upper; ++i) add(upperRow + i, i);
        for (int i = 0; i < lower; ++i) add(lowerRow + upper + i, 1000 + i);
    } else {
        for (int i = lower - 1; i >= 0; --i) add(lowerRow, 1000 + i);
        for (int i = upper - 1; i >= 0; --i) add(upperRow, i);
    }
    return book;
}

TEST_F(StreamingTest, TwoListsFilledFromTheTopSaveTheSheetOfOneThatDidNotStream) {
    // Between rows 2 and 5 the title's rows; between 5 and 8 the total's
    // formula, which ends the run: the lower list stays in memory.
    for (auto [upperRow, lowerRow] : {std::pair{2, 5}, std::pair{5, 8}})
        for (auto [upper, lower] : {std::pair{1, 1}, std::pair{300, 200}, std::pair{0, 3}}) {
            std::filesystem::path streamed =
                save(filledAsTwoLists(upper, lower, upperRow, lowerRow, true), "streamed.xlsx");
            std::filesystem::path held = save(filledAsTwoLists(upper, lower, upperRow, lowerRow, false), "held.xlsx");
            EXPECT_EQ(sheetPart(streamed), sheetPart(held)) << upperRow << " " << upper << " " << lower;
            EXPECT_NO_THROW(workbook_test::readWithOpenpyxl(streamed));
        }
}

TEST_F(StreamingTest, RowsWrittenDownwardAndTouchedAgainAreReadBackWhereTheyStand) {
    std::vector<Written> rows = writtenDownward(300, 20);
    Workbook book = filledByWriting(rows);
    EXPECT_EQ(book.cell(30, 1), CellValue(11.0));
    book.setCell(25, 2, "исправлено");
    // then the writing goes on below, and finishes rows again
    for (int i = 300; i < 400; ++i) write(book, {20 + i + 4, i});
    Workbook saved = Workbook::open(save(book, "touched.xlsx"));
    EXPECT_EQ(saved.cell(25, 2), CellValue("исправлено"));
    EXPECT_EQ(saved.cell(27, 2), CellValue("Пассажир 7"));
    EXPECT_EQ(saved.cell(321, 4), CellValue("Итого:"));
    EXPECT_EQ(saved.cell(323, 1), CellValue("Подпись"));
    EXPECT_EQ(saved.cell(324, 1), CellValue(301.0));
    EXPECT_EQ(saved.cell(423, 1), CellValue(400.0));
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

// Which rows a sheet streams as cells are written, row by row, without
// inserting: a row is finished when a cell of a later row is written while
// it is the last row the sheet holds (and a row left behind with it).
struct WriteOrderCase {
    const char* name;
    const char* rows;  // the sheet's rows as stored
    std::vector<std::int32_t> writes;
    std::vector<std::int32_t> streamed;
};

std::vector<std::int32_t> rowNumbers(const std::string& xml) {
    std::vector<std::int32_t> numbers;
    const std::string start = "<row r=\"";
    for (std::size_t at = xml.find(start); at != std::string::npos; at = xml.find(start, at + 1))
        numbers.push_back(std::stoi(xml.substr(at + start.size())));
    return numbers;
}

// The sheet's XML with the streamed rows put back, and those rows.
std::pair<std::string, std::vector<std::int32_t>> sheetAfter(const WriteOrderCase& c, bool reversed) {
    detail::Sheet sheet("Лист",
                        std::string("<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                                    "<sheetData>") + c.rows + "</sheetData></worksheet>");
    std::vector<std::int32_t> writes = c.writes;
    if (reversed) std::sort(writes.rbegin(), writes.rend());
    for (std::int32_t row : writes) sheet.setNumber(sheet.cellForWrite(row, 2), row);
    const detail::DeflatePiece* piece = nullptr;
    std::size_t at = 0;
    std::string text = sheet.xml(&piece, &at);
    if (!piece) return {text, {}};
    std::string rows = detail::inflateAll(*piece);
    return {text.substr(0, at) + rows + text.substr(at), rowNumbers(rows)};
}

TEST(SheetStreaming, RowsWrittenDownwardBelowWhatTheSheetHoldsStreamAsTheyAreFinished) {
    const char* kFirst = "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>";
    const char* kFifth = "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"5\"><c r=\"A5\"><v>5</v></c></row>";
    const char* kFormula = "<row r=\"1\"><c r=\"A1\"><f>B1*2</f></c></row><row r=\"3\"><c r=\"A3\"><f>B3*2</f></c></row>";
    const WriteOrderCase cases[] = {
        {"the last row stays", kFirst, {3, 4, 5, 6}, {3, 4, 5}},
        {"one row: nothing finished", kFirst, {3}, {}},
        {"a row written twice", kFirst, {3, 3, 4, 4, 5}, {3, 4}},
        {"an empty row joins the run", kFirst, {3, 5, 6}, {3, 5}},
        {"the sheet's own rows first", kFifth, {3, 4, 5, 6, 7}, {5, 6}},
        {"a row with a formula stays", kFormula, {3, 4, 5}, {4}},
        {"a row written back", kFirst, {3, 4, 5, 3, 6, 7}, {6}},
        {"a row left behind goes with the next", kFirst, {3, 4, 2, 5, 6}, {3, 4, 5}},

    };
    for (const WriteOrderCase& c : cases) {
        auto [streamed, rows] = sheetAfter(c, false);
        EXPECT_EQ(rows, c.streamed) << c.name;
        // Written from the bottom up no row is finished: the same sheet.
        EXPECT_EQ(streamed, sheetAfter(c, true).first) << c.name;
    }
}

// A save killed part way (here by the file size limit, at a moment that does
// not depend on timing) leaves no file under the final name; its temporary
// file goes when abandoned saves are cleared, while a running save's stays.
// The child fills the book itself: a book filled before the fork would have
// its compressing thread left behind in the parent, with the child waiting
// for it. The alarm turns any such wait into a failure rather than a hang.
TEST_F(StreamingTest, AKilledSaveLeavesNoFileUnderItsName) {
    std::filesystem::path target = dir.path() / "register.xlsx";
    pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        ::alarm(60);
        Workbook book = filledInOrder(3000);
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
