/*
 * Gives each schema test a private copy of a template database, plus helpers that run SQL and read
 * test files. Both openCopy forms copy the template, open a connection and leave a BooksChecked
 * object in the caller's TempDir, so it lives as long as the directory does. The second form also
 * hands that object back to the test.
 */
#include "tests/schema/schema_test_support.h"
#include "tests/support/books_check.h"
#include "tests/support/db_rows.h"
#include "tests/support/fixture_database.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>


namespace schema_test {

const std::string& templateDatabase() { return testing_support::builtOnce("template.fdb", kTemplatePassword); }

std::unique_ptr<db::Connection> openCopy(testing_support::TempDir& dir,
                                         const std::function<void(db::Connection&)>& office,
                                         const std::string& shape) {
    // The name is fixed and copy_file throws if the target exists, so one TempDir serves one
    // openCopy call.
    const std::string copy = dir.file("copy.fdb");
    std::filesystem::copy_file(templateDatabase(), copy);
    auto connection = std::make_unique<db::Connection>(db::ConnectionParams{copy});
    // With office but no shape, office runs first and the checker is created afterwards, without
    // the template. Otherwise the checker comes first, with the template, and any office runs
    // inside its setUp.
    if (office && shape.empty()) {
        office(*connection);
        dir.keep(std::make_unique<testing_support::BooksChecked>(db::ConnectionParams{copy}));
    } else {
        auto& books = dir.keep(std::make_unique<testing_support::BooksChecked>(
            db::ConnectionParams{copy}, templateDatabase()));
        if (office) books.setUp(shape, [&] { office(*connection); }, connection.get());
    }
    return connection;
}

std::unique_ptr<db::Connection> openCopy(testing_support::TempDir& dir,
                                         testing_support::BooksChecked*& books) {
    const std::string copy = dir.file("copy.fdb");
    std::filesystem::copy_file(templateDatabase(), copy);
    // The pointer is borrowed: the TempDir owns the object, so it must not be deleted or used
    // after the directory is gone.
    books = &dir.keep(std::make_unique<testing_support::BooksChecked>(db::ConnectionParams{copy},
                                                                      templateDatabase()));
    return std::make_unique<db::Connection>(db::ConnectionParams{copy});
}

std::string readTestFile(const std::string& name) {
    std::ifstream in(std::string(MV_SCHEMA_TEST_DIR) + "/" + name, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the test file " + name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Rows query(db::Connection& connection, const std::string& sql) {
    db::Transaction transaction(connection);
    Rows rows = testing_support::fetchRows(transaction, sql);
    transaction.commit();
    return rows;
}

void exec(db::Connection& connection, const std::string& sql) { testing_support::execIn(connection, sql); }

}  // namespace schema_test
