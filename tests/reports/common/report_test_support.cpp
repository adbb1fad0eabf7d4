/*
 * Gives each report test a private temp folder with the templates, a copy of the fixture database
 * and an open connection, then compares saved workbooks with expected cells. SetUp makes that
 * folder current, so savedReports, and through it onlyReport and TearDown, look for results in its
 * Reports subfolder. Rows added by exec, execAll and addOffice all pass through books->setUp on
 * the test's one connection, which must therefore be open first. TearDown closes that connection,
 * reads every saved file again and only then leaves the folder.
 */
#include "tests/reports/common/report_test_support.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/log/error_log.h"
#include "platform/workbook/cell_ref.h"
#include "reports/common/params.h"
#include "reports/common/report_run.h"
#include "schema/script_runner.h"
#include "spreadsheet/mv_excel.h"
#include "tests/platform/workbook/openpyxl_reader.h"
#include "tests/support/fixture_database.h"

namespace report_test {

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string describe(const workbook::CellValue& value) {
    return std::string(workbook::kindName(value.kind())) + " \"" + value.asText() + "\"";
}

// Integer, double and currency are all numbers once saved.
bool isNumber(const workbook::CellValue& v) {
    using K = workbook::CellValue::Kind;
    return v.kind() == K::Int32 || v.kind() == K::Double || v.kind() == K::Currency;
}
// Call only after isNumber: any kind other than Int32 and Currency is read as a double.
double numberOf(const workbook::CellValue& v) {
    using K = workbook::CellValue::Kind;
    if (v.kind() == K::Int32) return v.int32();
    if (v.kind() == K::Currency) return v.currency().toDouble();
    return v.number();
}

// The expected kind picks the comparison. An expected 300.5 matches a Double or a Currency cell
// within 1e-9, while an expected 0 does not match an empty cell, because isNumber(actual) fails
// before numberOf is reached.
bool sameCell(const workbook::CellValue& actual, const workbook::CellValue& expected) {
    if (isNumber(expected)) return isNumber(actual) && std::fabs(numberOf(actual) - numberOf(expected)) < 1e-9;
    return actual == expected;
}

}  // namespace

const std::string& fixtureDatabase() {
    return testing_support::builtOnce("reports.fdb", "Rep0rt-Fixture", [](db::Connection& connection) {
        mvschema::runScript(connection, readFile(MV_REPORT_FIXTURE_SQL));
    });
}

reports::Period march() { return days(1, 31); }

// Both ends are dates of 2024, so days(1, 30, 4) is 1 to 30 April 2024.
reports::Period days(int firstDay, int lastDay, int month) {
    return {db::DateTime::date(2024, month, firstDay), db::DateTime::date(2024, month, lastDay)};
}

reports::Params officeParams() {
    reports::Params params;
    params.set(reports::param::kShortName, "Агентство Морвел");
    params.set(reports::param::kDirector, "Директоров Д.Д.");
    params.set(reports::param::kBuhgalter, "Счетова С.С.");
    params.setFlag(reports::param::kFuel, false);
    params.setFlag(reports::param::kCarryTypeOff, false);
    params.set(reports::param::kCarriage, 0);
    return params;
}

void ReportTest::SetUp() {
    std::filesystem::create_directories(dir.path() / "templates");
    // A folder that does not exist is skipped. copy_file throws when the target exists, so a file
    // name may occur in only one of the two folders.
    for (const char* folder : {MV_REPORT_TEMPLATES, MV_REPORT_TEST_TEMPLATES})
        if (std::filesystem::exists(folder))
            for (const auto& f : std::filesystem::directory_iterator(folder))
                std::filesystem::copy_file(f.path(), dir.path() / "templates" / f.path().filename());
    // Tests commit their rows, so each works on its own copy and the shared file stays as built.
    std::filesystem::copy_file(fixtureDatabase(), dir.path() / "reports.fdb");
    books = std::make_unique<testing_support::BooksChecked>(
        db::ConnectionParams{dir.file("reports.fdb")}, fixtureDatabase());
    m_cwd = std::make_unique<testing_support::ScopedCurrentDir>(dir.path());
    mvlog::errorLog().open((dir.path() / "Error.log").string());
    mvExcel::setOpenReportsOnDesktop(false);
    // Opened after the copy is in place and before addOffice, which dereferences it.
    m_connection = std::make_unique<db::Connection>(db::ConnectionParams{dir.file("reports.fdb")});
    addOffice(testing_support::kEarlierKopecks, [](db::Connection& connection) {
        mvschema::runScript(connection, readFile(MV_REPORT_FIXTURE_KOPECKS_SQL));
    });
}

void ReportTest::TearDown() {
    // A test that stopped midway may have left the workbook session open.
    if (mvExcel::isOpen()) mvExcel::Disconnect();
    mvExcel::setOpenReportsOnDesktop(true);
    // From here on exec and addOffice must not be called, since they dereference this pointer.
    m_connection.reset();
    // Every report a test produced must load in openpyxl as well.
    for (const auto& file : savedReports()) {
        // Caught per file, so one unreadable report is recorded as a failure and the remaining
        // files are still read.
        try {
            workbook_test::readWithOpenpyxl(file);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
    // Done before dir is destroyed, since Windows refuses to delete a process's current folder.
    m_cwd.reset();
}

std::unique_ptr<db::Connection> ReportTest::secondDesk() const {
    return std::make_unique<db::Connection>(db::ConnectionParams{dir.file("reports.fdb")});
}

void ReportTest::exec(const std::string& sql) { execAll({sql}); }

void ReportTest::addOffice(const std::function<void(db::Connection&)>& rows) { addOffice({}, rows); }

void ReportTest::addOffice(const std::string& shape,
                           const std::function<void(db::Connection&)>& rows) {
    // The rows go in while books->setUp runs; inserting straight through connection() would bypass
    // the checker.
    books->setUp(shape, [&] { rows(*m_connection); }, m_connection.get());
}

void ReportTest::execAll(const std::vector<std::string>& statements) { execAll({}, statements); }

void ReportTest::execAll(const std::string& shape, const std::vector<std::string>& statements) {
    books->setUp(
        shape,
        [&] {
            for (const std::string& sql : statements) {
                // One transaction per statement: if the third of three throws, the first two stay
                // committed.
                db::Transaction transaction(*m_connection);
                transaction.start();
                {
                    // The inner block destroys the statement before its transaction commits.
                    db::Statement statement(transaction, sql);
                    statement.execute();
                }
                transaction.commit();
            }
        },
        m_connection.get());
}

void ReportTest::expectRegister(const reports::RegisterLayout& layout, const reports::Period& period,
                                const reports::Params& params, const std::vector<Cell>& cells) {
    reports::ReportRun run(connection(), period, params);
    // A failed ASSERT leaves only this helper, so the calling test body continues.
    ASSERT_TRUE(reports::produce(reports::registerJob(layout), run));
    expectCells(onlyReport(), cells);
}

std::vector<std::filesystem::path> ReportTest::savedReports() const {
    std::vector<std::filesystem::path> files;
    // Without a Reports folder the list is empty, which lets TearDown pass for tests that save
    // nothing.
    if (std::filesystem::exists(dir.path() / "Reports"))
        for (const auto& f : std::filesystem::directory_iterator(dir.path() / "Reports")) files.push_back(f.path());
    // Directory iteration has no defined order, hence the sort; files with equal write times may
    // come in either order.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        return std::filesystem::last_write_time(a) < std::filesystem::last_write_time(b);
    });
    return files;
}

workbook::Workbook ReportTest::onlyReport() const {
    auto files = savedReports();
    // Throws because ASSERT macros cannot be used in a function that returns a value; GoogleTest
    // reports the exception as a failure.
    if (files.size() != 1)
        throw std::runtime_error("expected one saved report, found " + std::to_string(files.size()));
    return workbook::Workbook::open(files.front());
}

workbook::Workbook ReportTest::templateBook(const std::string& fileName) const {
    return workbook::Workbook::open(dir.path() / "templates" / fileName);
}

void ReportTest::expectCells(const workbook::Workbook& book, const std::vector<Cell>& cells) {
    for (const Cell& expected : cells) {
        auto address = workbook::parseCell(expected.address);
        // An address that does not parse ends the check, whereas a wrong value below is reported
        // and the loop goes on.
        ASSERT_TRUE(address) << expected.address;
        workbook::CellValue actual = book.cell(address->row, address->column);
        EXPECT_TRUE(sameCell(actual, expected.value))
            << expected.address << ": " << describe(actual) << ", expected " << describe(expected.value);
    }
}

// Uses CellValue's own equality, without sameCell's tolerance across number kinds. Rows and
// columns count from 1.
void ReportTest::expectSameAs(const workbook::Workbook& book, const workbook::Workbook& original, int rows,
                              int columns, const std::vector<std::string>& except) {
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= columns; ++c) {
            std::string name = workbook::cellName(r, c);
            // Exceptions match as exact strings, so an address spelled otherwise than cellName
            // spells it excludes nothing.
            if (std::find(except.begin(), except.end(), name) != except.end()) continue;
            EXPECT_EQ(book.cell(r, c), original.cell(r, c)) << name << " changed";
        }
}

workbook::CellValue date(int day, int month, int hour, int minute) {
    return workbook::CellValue::date(2024, static_cast<unsigned>(month), static_cast<unsigned>(day), hour, minute);
}

// For example, row(14, {{"B", 2}, {"C", 300.5}}) gives the cells B14 and C14.
std::vector<Cell> row(int sheetRow, std::vector<std::pair<std::string, workbook::CellValue>> cells) {
    std::vector<Cell> result;
    for (auto& [column, value] : cells) result.push_back({column + std::to_string(sheetRow), std::move(value)});
    return result;
}

// Keeps the order of the parts and any repeated address; expectCells then checks each entry.
std::vector<Cell> join(std::initializer_list<std::vector<Cell>> parts) {
    std::vector<Cell> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

}  // namespace report_test
