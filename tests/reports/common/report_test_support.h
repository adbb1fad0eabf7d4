#pragma once
// The harness every letter and register test shares: a fixture database
// (the schema's builder plus report_fixture.sql, built once per test binary
// and copied per test), a current folder holding the report templates, the
// recorded user services with the desktop opener off, and the comparison
// of the saved workbook's cells with a table of expected cells.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/ui/recording_services.h"
#include "platform/workbook/cell_value.h"
#include "platform/workbook/workbook.h"
#include "reports/common/params.h"
#include "reports/common/period.h"
#include "reports/common/register_engine.h"
#include "tests/support/books_check.h"
#include "tests/support/temp_dir.h"

namespace report_test {

// The fixture database, built once per process.
const std::string& fixtureDatabase();

// March 2024, the fixture's working period.
reports::Period march();
reports::Period days(int firstDay, int lastDay, int month = 3);

// The office's texts and switches as a window passes them (all off).
reports::Params officeParams();

// An expected cell: its address ("C10") and value. Numbers are compared as
// numbers (an integer cell and a double cell are both numbers in the
// saved file), text as text, dates as dates; an empty value means the
// cell must be empty.
struct Cell {
    std::string address;
    workbook::CellValue value;
};

// A date of 2024, the year of the fixture's sales.
workbook::CellValue date(int day, int month, int hour = 0, int minute = 0);
// The cells of one sheet row: {"B", value}, ...
std::vector<Cell> row(int sheetRow, std::vector<std::pair<std::string, workbook::CellValue>> cells);
std::vector<Cell> join(std::initializer_list<std::vector<Cell>> parts);


class ReportTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    db::Connection& connection() { return *m_connection; }
    // A second desk on the same database.
    std::unique_ptr<db::Connection> secondDesk() const;
    // Runs one statement on the fixture copy and commits it: rows of the
    // office as it came (the start of its books).
    void exec(const std::string& sql);
    void execAll(const std::vector<std::string>& statements);
    // The same for rows of a shape an office comes by that breaks a promise
    // of the books (BooksChecked::setUp), `shape` naming it.
    void execAll(const std::string& shape, const std::vector<std::string>& statements);
    // Puts the office's rows in through the test's connection, the same way.
    void addOffice(const std::function<void(db::Connection&)>& rows);
    void addOffice(const std::string& shape, const std::function<void(db::Connection&)>& rows);

    // Runs the register over the period and checks the one workbook it saved.
    void expectRegister(const reports::RegisterLayout& layout, const reports::Period& period,
                        const reports::Params& params, const std::vector<Cell>& cells);

    // Every workbook saved so far, oldest first.
    std::vector<std::filesystem::path> savedReports() const;
    // The one workbook a run saved (fails the test unless exactly one).
    workbook::Workbook onlyReport() const;
    // The template as built, for comparing what a run left alone.
    workbook::Workbook templateBook(const std::string& fileName) const;

    // Each expected cell against the book's active sheet.
    static void expectCells(const workbook::Workbook& book, const std::vector<Cell>& cells);
    // Every cell of rows 1..rows, columns 1..columns equals the template's,
    // except the cells listed.
    static void expectSameAs(const workbook::Workbook& book, const workbook::Workbook& original,
                             int rows, int columns, const std::vector<std::string>& except);

    testing_support::TempDir dir;
    // The books of the fixture copy checked whole at the test's end
    // (tests/support/books_check.h), from the fixture as built with the
    // amounts an earlier version stored in fractions of a kopeck.
    std::unique_ptr<testing_support::BooksChecked> books;
    ui::RecordingServices services;

private:
    std::unique_ptr<testing_support::ScopedCurrentDir> m_cwd;
    std::unique_ptr<db::Connection> m_connection;
};

inline const std::string kNoShape;

// A table of cases over the fixture plus the documents the table adds: every
// case starts from the fixture with those documents committed, as the shape
// of an office `Shape` names where they break a promise of the books.
template <class Case, const std::vector<std::string>& Documents,
          const std::string& Shape = kNoShape>
class DocumentCases : public ReportTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        execAll(Shape, Documents);
    }
};


}  // namespace report_test
