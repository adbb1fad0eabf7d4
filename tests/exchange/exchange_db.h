#pragma once
// Databases for the exchange tests: a copy of one made by the builder, its
// connection and one work transaction, and the office of the layout
// fixtures (one row of every exchanged table) put into it.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "tests/exchange/test_rows.h"
#include "tests/support/books_check.h"

namespace exchange_test {

using Row = std::vector<db::Value>;

// A database made by the builder (administrator password kAdminPassword),
// once per test binary.
const std::filesystem::path& templateDatabase();
inline const std::string kAdminPassword = "Adm1n-Pass";

class TestDatabase {
public:
    // Copies the template to `file` and connects; the work transaction is
    // started. The books of the copy are checked whole once the database is
    // let go (tests/support/books_check.h).
    explicit TestDatabase(const std::filesystem::path& file);
    ~TestDatabase();

    db::Connection& connection() { return *m_connection; }
    db::Transaction& work() { return *m_work; }
    void commit();

    // Runs `sql` in the work transaction with `params` for its "?" places.
    void exec(const std::string& sql, const Row& params = {});
    // The rows of `sql` in the work transaction.
    std::vector<Row> rows(const std::string& sql, const Row& params = {});
    // One value: the first column of the first row (NULL when none).
    db::Value value(const std::string& sql, const Row& params = {});
    // Inserts a row of `table` from named columns.
    void insert(const std::string& table, const Columns& columns);

    // Empties every table an exchange file carries, then puts in the row of
    // each layout fixture, and commits: an office of one row per table, as
    // a peer's day brings it (BooksChecked::setUp), the start of its books.
    void makeFixtureOffice();
    // The database as it stands now is the start of its books: what a test
    // put in is the office as it came.
    void startBooksHere() { m_books->startHere(m_connection.get()); }

private:
    std::unique_ptr<testing_support::BooksChecked> m_books;  // ends after the connection
    std::unique_ptr<db::Connection> m_connection;
    std::unique_ptr<db::Transaction> m_work;
};

}  // namespace exchange_test
