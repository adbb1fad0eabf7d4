#pragma once
// Shared by the schema tests: one database built per test binary, copied for
// each test, and a way to read query results as text.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/books_check.h"
#include "tests/support/db_rows.h"
#include "platform/db/database.h"
#include "tests/support/temp_dir.h"

namespace schema_test {

// The administrator password the template database is built with.
inline const std::string kTemplatePassword = "Templ4te-Pass";

// A database freshly built by the builder, made once per process.
const std::string& templateDatabase();

// A copy of the template in `dir`, `office` run on it (the rows a test
// starts from), opened. Its books are checked whole from there on, before
// the folder goes (tests/support/books_check.h); `shape` names how an office
// comes by the rows of `office` where they break a promise of the books.
std::unique_ptr<db::Connection> openCopy(testing_support::TempDir& dir,
                                         const std::function<void(db::Connection&)>& office = {},
                                         const std::string& shape = {});
// The same with no rows put in, the check handed to the test (`books`), so
// it marks the rows it writes itself as the office's (BooksChecked::setUp).
std::unique_ptr<db::Connection> openCopy(testing_support::TempDir& dir,
                                         testing_support::BooksChecked*& books);

// The text of a file of the tests' own folder (fixtures).
std::string readTestFile(const std::string& name);

// Every row of a select, each value as text; NULL reads as "<null>".
using Rows = testing_support::Rows;
Rows query(db::Connection& connection, const std::string& sql);

// Runs one statement in a committed transaction of its own.
void exec(db::Connection& connection, const std::string& sql);

}  // namespace schema_test
