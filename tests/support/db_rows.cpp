/*
 * Reads a query's whole result into strings: queryRows opens a connection and a transaction around
 * fetchRows, which does the reading.
 */
#include "tests/support/db_rows.h"

namespace testing_support {

Rows fetchRows(db::Transaction& transaction, const std::string& sql) {
    db::Statement statement(transaction, sql);
    statement.execute();
    Rows rows;
    while (statement.fetch()) {
        std::vector<std::string> row;
        for (size_t i = 0; i < statement.columnCount(); ++i)
            row.push_back(statement.isNull(i) ? "<null>" : statement.getString(i));
        rows.push_back(std::move(row));
    }
    return rows;
}

Rows queryRows(const std::string& databaseFile, const std::string& sql) {
    db::Connection connection({databaseFile});
    Rows rows;
    {
        // The inner scope destroys the transaction before the connection it was made on is closed.
        db::Transaction transaction(connection);
        rows = fetchRows(transaction, sql);
        transaction.commit();
    }
    connection.close();
    return rows;
}

}  // namespace testing_support
