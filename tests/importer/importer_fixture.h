#pragma once
// The importer tests' office: a database built by the schema's builder with
// a few directory rows the Amadeus codes resolve to, a blank and a sale that
// already carry ticket numbers of the workbook, and the sales workbook.
//
// Directories: cities KJA 201, OVB 202, DME 203; operation words TKTT (1),
// RFND (2), CANX (3); payment words CASH (1), INVOICE (2); airlines as the
// builder seeds them (SU 1, S7 5). Blank 900 holds number 8888888888, sale
// 900 ticket 9999999999. One IMPORT row, which a load empties.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/db/database.h"
#include "tests/schema/schema_test_support.h"
#include "tests/support/temp_dir.h"

namespace importer_test {

using schema_test::Rows;
using schema_test::exec;
using schema_test::query;

// A fresh copy of the office's database in `dir` (file "Morvel.fdb").
// Its books are checked whole before the folder goes (tests/support/books_check.h).
std::string copyOfficeDatabase(testing_support::TempDir& dir);
std::unique_ptr<db::Connection> openOfficeDatabase(testing_support::TempDir& dir);

// The sales workbook of the tests (see sales_fixture.cpp for its rows), or
// nothing when LibreOffice is missing.
std::optional<std::filesystem::path> salesWorkbook();
// A workbook whose third row has a departure date that is no date.
std::optional<std::filesystem::path> brokenWorkbook();
// The folder the test workbooks are made in.
std::filesystem::path workbookFolder();

// Writes Morvel.ini into `dir` with these lines under [Database] (none:
// a file without the section).
std::filesystem::path writeSettings(const testing_support::TempDir& dir, const std::string& databaseLines);

}  // namespace importer_test
