/*
 * Ties an editable SQL text to a prepared statement, both made ready only when needed. A change of
 * text drops the statement and marks the parameter list stale; the list is parsed again at its
 * next use, and the statement is prepared again at the next open or execution. Both of those go
 * through prepared() and then bindParams(), so values set in between are picked up without a new
 * prepare.
 */
#include "platform/db/query.h"

#include <algorithm>

#include "platform/db/database.h"
#include "platform/db/name_rules.h"
#include "platform/db/sql_params.h"
#include "platform/text/text_rules.h"

namespace db {

Query::Query(Transaction* transaction) : Dataset(transaction) {
    m_sql.setOnChange([this] { textChanged(); });
}

// The statement the base class reads from dies with this object: close first.
Query::~Query() { releaseRows(); }

void Query::textChanged() {
    // Closing comes first because open rows are still read from the statement dropped next.
    // m_params is left alone, as the next parse takes the old values from it.
    close();
    m_statement.reset();
    m_paramsParsed = false;
}

void Query::setParamCheck(bool check) {
    // Setting the same value again must not close an open query.
    if (check == m_paramCheck) return;
    m_paramCheck = check;
    textChanged();
}

// A statement belongs to the transaction it was prepared in, so it cannot serve another.
void Query::transactionChanged() { m_statement.reset(); }

// The parameter list as the low level will see it: unique names in the order
// they stand, each bare "?" its own. Values already set carry over by name.
void Query::parseParams() const {
    // Const readers parse on demand too, which is why the list and its flag are mutable.
    if (m_paramsParsed) return;
    const ParsedSql parsed = parseSqlParams(m_sql.text(), m_paramCheck);
    std::vector<Param> params;
    // ":A, :B, :A" gives A and B, while "?, ?" gives two nameless entries. Nameless ones have
    // nothing to be matched by, so they start unset after every parse.
    for (const std::string& name : parsed.params) {
        if (!name.empty() &&
            std::any_of(params.begin(), params.end(), [&](const Param& p) { return p.name == name; }))
            continue;
        Param p{name, Value(), false};
        if (!name.empty()) {
            auto old = std::find_if(m_params.begin(), m_params.end(),
                                    [&](const Param& q) { return q.name == name; });
            if (old != m_params.end()) p = *old;
        }
        params.push_back(std::move(p));
    }
    m_params = std::move(params);
    m_paramsParsed = true;
}

size_t Query::paramCount() const {
    parseParams();
    return m_params.size();
}

const std::string& Query::paramName(size_t index) const {
    parseParams();
    if (index >= m_params.size())
        throw Error(Error::Category::Usage, name() + ": нет параметра с номером " + std::to_string(index));
    return m_params[index].name;
}

void Query::setParam(const std::string& paramName, const Value& value) {
    parseParams();
    // Parsed names are in upper case, so the key is folded to match. An empty key finds nothing: a
    // bare "?" can be set only by its index.
    const std::string key = text::upperAscii(paramName);
    auto it = std::find_if(m_params.begin(), m_params.end(),
                           [&](const Param& p) { return !key.empty() && p.name == key; });
    if (it == m_params.end())
        throw Error(Error::Category::Usage, name() + ": нет параметра " + paramName, 0, 0, m_sql.text());
    it->value = value;
    it->set = true;
}

void Query::setParam(size_t index, const Value& value) {
    parseParams();
    if (index >= m_params.size())
        throw Error(Error::Category::Usage, name() + ": нет параметра с номером " + std::to_string(index),
                    0, 0, m_sql.text());
    m_params[index].value = value;
    m_params[index].set = true;
}

Value Query::param(const std::string& paramName) const {
    parseParams();
    const std::string key = text::upperAscii(paramName);
    for (const Param& p : m_params)
        if (!key.empty() && p.name == key) return p.value;
    throw Error(Error::Category::Usage, name() + ": нет параметра " + paramName, 0, 0, m_sql.text());
}

Statement& Query::prepared() {
    requireTransaction();
    // Bound values are matched by parameter name, and with checking off the names in the text are
    // not parsed.
    if (!m_paramCheck && !m_sql.boundValues().empty())
        throw Error(Error::Category::Usage,
                    name() + ": значения в тексте запроса требуют проверки параметров", 0, 0,
                    m_sql.text());
    // Reused while the transaction is the same; the text and the check flag need no test, since
    // changing either resets the statement.
    if (!m_statement || &m_statement->transaction() != transaction())
        m_statement = std::make_unique<Statement>(*transaction(), m_sql.text(), m_paramCheck);
    return *m_statement;
}

// Every place gets a value: the builder's own, the master's field of the same
// name, what the program set, or NULL.
void Query::bindParams(Statement& statement) {
    // The statement was prepared from the same text and check flag, so index i means the same
    // parameter in it and in m_params.
    parseParams();
    const auto& bound = m_sql.boundValues();
    for (size_t i = 0; i < statement.paramCount(); ++i) {
        const std::string& name = statement.paramName(i);
        Value value;
        auto b = std::find_if(bound.begin(), bound.end(), [&](const auto& p) { return p.first == name; });
        if (!name.empty() && b != bound.end()) {
            value = b->second;
        } else if (Field* master = name.empty() ? nullptr : masterField(name)) {
            // Goes only to the statement: m_params is not touched, so param() still returns what
            // the program set.
            value = master->value();
        } else if (i < m_params.size() && m_params[i].set) {
            value = m_params[i].value;
        }
        statement.setParam(i, value);
    }
}

Statement& Query::prepareSelect() {
    Statement& statement = prepared();
    bindParams(statement);
    return statement;
}

std::int64_t Query::execSql() {
    // The statement may be the one open rows are read from, so they are closed before it runs
    // again.
    close();
    Statement& statement = prepared();
    bindParams(statement);
    statement.execute();
    // The count is read before the cursor is closed; the statement stays prepared for the next
    // run.
    const std::int64_t changed = statement.rowsAffected();
    statement.closeCursor();
    return changed;
}

}  // namespace db
