#pragma once
// The statements a dataset posts with: insert, modify, delete and refresh.
//
// Each parameter takes the value of the dataset's field of the same name
// (case-insensitive); ":OLD_name" takes that field's value from before the
// edit; a parameter no field matches is sent as NULL. Posts reach the server
// at once, in the dataset's transaction; the refresh statement re-reads the
// posted row so values the database computes become visible.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/sql_builder.h"

namespace db {

class Dataset;
class Field;
class Statement;

enum class UpdateKind { Modify = 0, Insert = 1, Delete = 2, Refresh = 3 };

class UpdateSql {
public:
    UpdateSql();
    ~UpdateSql();
    UpdateSql(const UpdateSql&) = delete;
    UpdateSql& operator=(const UpdateSql&) = delete;

    SqlText& insertSql() { return m_sql[static_cast<int>(UpdateKind::Insert)]; }
    SqlText& modifySql() { return m_sql[static_cast<int>(UpdateKind::Modify)]; }
    SqlText& deleteSql() { return m_sql[static_cast<int>(UpdateKind::Delete)]; }
    SqlText& refreshSql() { return m_sql[static_cast<int>(UpdateKind::Refresh)]; }
    SqlText& sql(UpdateKind kind) { return m_sql[static_cast<int>(kind)]; }
    const SqlText& sql(UpdateKind kind) const { return m_sql[static_cast<int>(kind)]; }

    // Runs the statement of `kind` for the current row of `dataset`, in the
    // dataset's transaction. Throws Error (Usage) when that statement is
    // empty, Error from the server otherwise. The dataset calls this itself
    // when it posts and deletes.
    void apply(UpdateKind kind, Dataset& dataset);
    // Runs the refresh statement for the current row and copies the columns
    // of the row it returns into the fields of the same name. Returns false
    // when there is no refresh statement or it returns no row.
    bool refreshRow(Dataset& dataset);

    // The columns of the refresh statement, by the field of their name.
    using RowValues = std::vector<std::pair<Field*, Value>>;
    // The current row of an edit as the database holds it now: the refresh
    // statement run with the values from before the edit (the key the row
    // was read by) and the row locked against other transactions' writes
    // until this one ends (or a savepoint set before it is rolled back), so
    // nothing can be committed between this read and the post that follows it. A refresh statement the server cannot
    // lock (a view, a join) is run as it is, and is not offered the lock
    // again. Nothing when there is no refresh statement or no such row.
    // Throws Error; a row another transaction holds ends in LockConflict
    // once the lock wait runs out.
    std::optional<RowValues> readLocked(Dataset& dataset);
    // Whether the modify statement writes `field` (a parameter of the field's
    // name, not its OLD_ value): a column of the row itself. An edit is
    // checked against these alone: a name the refresh statement reads from
    // another table (the sale's cashier) is no change of the row, and the
    // modify never writes it back.
    bool writes(const Field& field);
    // Whether the database holds the row whose `keyField` is `key`: the
    // refresh statement run with `key` in the parameters of the field's name
    // (plain or OLD_), any other parameter taken as for the current row.
    // Nothing when there is no refresh statement. Throws Error.
    std::optional<bool> holdsRow(Dataset& dataset, const Field& keyField, const Value& key);

private:
    // A value given for the parameters of one field's name, in place of the field's.
    struct Given {
        std::string name;  // upper case, as parameter names are
        Value value;
    };
    Statement& prepared(UpdateKind kind, Dataset& dataset);
    Statement& preparedLock(Dataset& dataset);
    void bind(Statement& statement, Dataset& dataset, const SqlText& text, bool oldValues = false,
              const Given* given = nullptr);
    std::optional<RowValues> readRow(Statement& statement, Dataset& dataset);

    SqlText m_sql[4];
    std::unique_ptr<Statement> m_statements[4];
    std::unique_ptr<Statement> m_lockStatement;
    bool m_lockRefused = false;  // the server refused the refresh statement's lock form
    // The modify statement's parameters that write a field, upper case; read
    // from its text when first asked.
    std::optional<std::vector<std::string>> m_written;
};

}  // namespace db
