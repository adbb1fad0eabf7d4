#pragma once
// A dataset over one table by name, writing through statements it makes
// from the table's columns and primary key. With a master data source it is
// a detail: it holds the rows whose index fields equal the master fields of
// the master's current row, and a new row takes those values.

#include <memory>
#include <string>

#include "platform/db/dataset.h"
#include "platform/db/update_sql.h"

namespace db {

class Table : public Dataset {
public:
    explicit Table(Transaction* transaction = nullptr);
    ~Table() override;

    // A plain identifier from the program's own lists; closes the table.
    // Throws Error (Usage) for anything else.
    void setTableName(const std::string& table);
    const std::string& tableName() const { return m_table; }
    // The fields of this table that follow the master, ';'-separated; the
    // rows are ordered by them.
    void setIndexFieldNames(const std::string& fields);
    // The master's fields, ';'-separated, matched by position with the
    // index fields.
    void setMasterFields(const std::string& fields);

protected:
    Statement& prepareSelect() override;
    void onNewRecord() override;
    void transactionChanged() override;

private:
    void buildStatements();

    std::string m_table;
    std::string m_indexFields;
    std::string m_masterFields;
    std::unique_ptr<Statement> m_statement;
    UpdateSql m_update;
    bool m_built = false;
};

}  // namespace db
