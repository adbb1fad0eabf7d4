#pragma once
// A dataset over SQL text: the program's general and per-table queries.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/dataset.h"
#include "platform/db/sql_builder.h"

namespace db {

class Query : public Dataset {
public:
    explicit Query(Transaction* transaction = nullptr);
    ~Query() override;

    // The text, line by line. Any change of it closes the query (a pending
    // insert or edit is dropped) and forgets the prepared statement.
    SqlText& sql() { return m_sql; }
    const SqlText& sql() const { return m_sql; }

    // With parameter checking off the text goes to the server as written:
    // ":name" is not a parameter (only a bare "?" is). On by default.
    void setParamCheck(bool check);
    bool paramCheck() const { return m_paramCheck; }

    // Parameters of the current text, unique names in the order they stand
    // (upper case; "" for a bare "?"). A value set by name or position stays
    // until the query is given a text without that name; values of a master
    // (setDataSource) replace those of the same name at every open.
    size_t paramCount() const;
    const std::string& paramName(size_t index) const;
    // Each throws Error (Usage) when the text has no such parameter; an unset
    // parameter reads as NULL and is sent as NULL.
    void setParam(const std::string& name, const Value& value);
    void setParam(size_t index, const Value& value);
    Value param(const std::string& name) const;

    // Runs the text as a statement that returns no rows (insert, update,
    // delete, execute procedure) in the query's transaction; closes the query
    // first. Returns the rows changed. Throws Error.
    std::int64_t execSql();

protected:
    Statement& prepareSelect() override;
    void transactionChanged() override;

private:
    struct Param {
        std::string name;
        Value value;
        bool set = false;
    };
    void textChanged();
    void parseParams() const;
    Statement& prepared();
    void bindParams(Statement& statement);

    SqlText m_sql;
    bool m_paramCheck = true;
    mutable bool m_paramsParsed = false;
    mutable std::vector<Param> m_params;
    std::unique_ptr<Statement> m_statement;
};

}  // namespace db
