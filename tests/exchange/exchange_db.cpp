/*
 * Gives an exchange test a database of its own: a copy of a template built once, with one
 * connection and one work transaction. Statements go through exec and rows, which bind values to
 * the "?" places by position; insert and value build on them. Other connections see the changes
 * only after commit, which starts the next transaction at once.
 */
#include "tests/exchange/exchange_db.h"

#include "exchange/layouts.h"
#include "tests/exchange/layout_fixtures.h"
#include "tests/support/fixture_database.h"

namespace exchange_test {

namespace fs = std::filesystem;

const fs::path& templateDatabase() {
    static const fs::path path = testing_support::builtOnce("exchange.fdb", kAdminPassword);
    return path;
}

TestDatabase::TestDatabase(const fs::path& file) {
    // The copy must exist before anything connects to it; a file left by an earlier run is
    // replaced.
    fs::copy_file(templateDatabase(), file, fs::copy_options::overwrite_existing);
    m_books = std::make_unique<testing_support::BooksChecked>(db::ConnectionParams{file.string()},
                                                              templateDatabase().string());
    m_connection = std::make_unique<db::Connection>(db::ConnectionParams{file.string()});
    m_work = std::make_unique<db::Transaction>(*m_connection);
    m_work->start();
}

TestDatabase::~TestDatabase() {
    // The transaction runs on the connection, so it goes first. m_books, declared first, is
    // destroyed last.
    m_work.reset();
    m_connection->close();
}

void TestDatabase::commit() {
    m_work->commit();
    m_work->start();
}

void TestDatabase::exec(const std::string& sql, const Row& params) {
    // A test can end the transaction itself through work(), so it is made active again here.
    m_work->ensureActive();
    db::Statement statement(*m_work, sql);
    for (size_t i = 0; i < params.size(); ++i) statement.setParam(i, params[i]);
    statement.execute();
}

std::vector<Row> TestDatabase::rows(const std::string& sql, const Row& params) {
    m_work->ensureActive();
    db::Statement statement(*m_work, sql);
    for (size_t i = 0; i < params.size(); ++i) statement.setParam(i, params[i]);
    statement.execute();
    std::vector<Row> result;
    while (statement.fetch()) {
        Row row;
        for (size_t i = 0; i < statement.columnCount(); ++i) row.push_back(statement.value(i));
        result.push_back(std::move(row));
    }
    return result;
}

db::Value TestDatabase::value(const std::string& sql, const Row& params) {
    const std::vector<Row> found = rows(sql, params);
    // No row and a NULL in the first column both give a null value.
    return found.empty() ? db::Value() : found.front().front();
}

void TestDatabase::insert(const std::string& table, const Columns& columns) {
    std::string names, places;
    Row values;
    // Columns A and B give "A, B" and "?, ?", with the values in the same order.
    for (const auto& [name, value] : columns) {
        names += (names.empty() ? "" : ", ") + name;
        places += places.empty() ? "?" : ", ?";
        values.push_back(value);
    }
    exec("insert into " + table + " (" + names + ") values (" + places + ")", values);
}

void TestDatabase::makeFixtureOffice() {
    m_books->setUp(
        "a peer's day of one row per table: keys of rows that never came, amounts below a kopeck",
        [&] {
            // All the tables are emptied before the first fixture row goes in.
            for (const exchange::TableLayout* layout : exchange::allLayouts())
                exec("delete from " + std::string(layout->table));
            for (const LayoutFixture& fixture : layoutFixtures())
                insert(std::string(exchange::findLayout(fixture.word)->table), fixture.row);
            commit();
        },
        m_connection.get());
}

}  // namespace exchange_test
