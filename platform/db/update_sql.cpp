/*
 * Prepares the four statements of a dataset when they are first needed, binds their parameters
 * from the dataset's fields and runs them. A prepared statement is kept until its text changes or
 * the dataset moves to another transaction. Everything that reads a row goes through the refresh
 * text: as it stands for refreshRow() and holdsRow(), in a locking form for readLocked(). The
 * modify text is also parsed for its parameter names, which tell writes() what fields an edit can
 * change.
 */
#include "platform/db/update_sql.h"

#include <algorithm>

#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/name_rules.h"
#include "platform/db/sql_params.h"
#include "platform/text/text_rules.h"

namespace db {
namespace {
// Indexed by UpdateKind, so the order must follow the enum: modify, insert, delete, refresh.
const char* const kKindNames[] = {"изменения", "вставки", "удаления", "обновления"};
}

UpdateSql::UpdateSql() {
    for (int k = 0; k < 4; ++k) m_sql[k].setOnChange([this, k] { m_statements[k].reset(); });
    // This replaces the hook the loop has just set, so it has to drop the prepared statement
    // itself as well. A new text may be lockable where the old one was not, hence the refusal is
    // forgotten too.
    m_sql[static_cast<int>(UpdateKind::Refresh)].setOnChange([this] {
        m_statements[static_cast<int>(UpdateKind::Refresh)].reset();
        m_lockStatement.reset();
        m_lockRefused = false;
    });
    m_sql[static_cast<int>(UpdateKind::Modify)].setOnChange([this] {
        m_statements[static_cast<int>(UpdateKind::Modify)].reset();
        m_written.reset();
    });
}

// Defined here because the header only declares Statement, and destroying a unique_ptr needs the
// complete type.
UpdateSql::~UpdateSql() = default;

Statement& UpdateSql::prepared(UpdateKind kind, Dataset& dataset) {
    const int k = static_cast<int>(kind);
    if (m_sql[k].empty())
        throw Error(Error::Category::Usage,
                    dataset.name() + ": нет оператора " + kKindNames[k] + " в объекте обновления");
    Transaction* transaction = dataset.transaction();
    if (!transaction)
        throw Error(Error::Category::Usage, dataset.name() + ": набор данных не связан с транзакцией");
    // A statement is tied to the transaction it was made in; after a change of transaction it is
    // made anew from the same text.
    if (!m_statements[k] || &m_statements[k]->transaction() != transaction)
        m_statements[k] = std::make_unique<Statement>(*transaction, m_sql[k].text());
    return *m_statements[k];
}

// The lock form of the refresh statement. The server refuses it at prepare
// for a view or a join; such a statement is then read as it is.
Statement& UpdateSql::preparedLock(Dataset& dataset) {
    // Preparing the plain form first checks the text and the transaction, and gives the fallback
    // to return when the lock is refused.
    Statement& plain = prepared(UpdateKind::Refresh, dataset);
    if (m_lockRefused) return plain;
    if (!m_lockStatement || &m_lockStatement->transaction() != &plain.transaction()) {
        // Dropped before the attempt, so that a failure below leaves no statement of the earlier
        // transaction behind.
        m_lockStatement.reset();
        try {
            m_lockStatement = std::make_unique<Statement>(
                plain.transaction(), m_sql[static_cast<int>(UpdateKind::Refresh)].text() + "\nwith lock");
        } catch (const Error& e) {
            // A syntax error alone counts as a refusal to lock. Any other failure goes to the
            // caller, and the next call tries the lock again.
            if (e.category() != Error::Category::Syntax) throw;
            m_lockRefused = true;
            return plain;
        }
    }
    return *m_lockStatement;
}

// A parameter takes the field of its name, OLD_name the field's value from
// before the edit, the builder's own value, or NULL when nothing matches.
// With `oldValues` a plain name takes the value from before the edit too.
// A `given` value goes to the parameters of its name, plain or OLD_, alone.
void UpdateSql::bind(Statement& statement, Dataset& dataset, const SqlText& text, bool oldValues,
                     const Given* given) {
    const auto& bound = text.boundValues();
    for (size_t i = 0; i < statement.paramCount(); ++i) {
        const std::string& name = statement.paramName(i);
        Value value;
        auto b = std::find_if(bound.begin(), bound.end(), [&](const auto& p) { return p.first == name; });
        if (name.empty()) {
            // a bare "?" has no field: NULL
        } else if (given && (name == given->name || name == "OLD_" + given->name)) {
            value = given->value;
        } else if (b != bound.end()) {
            value = b->second;
        } else if (name.rfind("OLD_", 0) == 0) {
            // "OLD_IDSELL" takes the old value of the field IDSELL. When no such field exists,
            // value stays as created and NULL is sent.
            if (Field* f = dataset.findField(name.substr(4))) value = f->oldValue();
        } else if (Field* f = dataset.findField(name)) {
            value = oldValues ? f->oldValue() : f->value();
        }
        statement.setParam(i, value);
    }
}

void UpdateSql::apply(UpdateKind kind, Dataset& dataset) {
    Statement& statement = prepared(kind, dataset);
    bind(statement, dataset, m_sql[static_cast<int>(kind)]);
    statement.execute();
    statement.closeCursor();
}

bool UpdateSql::refreshRow(Dataset& dataset) {
    if (m_sql[static_cast<int>(UpdateKind::Refresh)].empty() || dataset.currentIndex() < 0) return false;
    Statement& statement = prepared(UpdateKind::Refresh, dataset);
    bind(statement, dataset, m_sql[static_cast<int>(UpdateKind::Refresh)]);
    // The row is read whole and the cursor closed before the first field is stored; when no row
    // comes back, the fields keep what they had.
    const std::optional<RowValues> values = readRow(statement, dataset);
    if (!values) return false;
    for (auto& [f, v] : *values) dataset.storeFetched(*f, v);
    return true;
}

std::optional<UpdateSql::RowValues> UpdateSql::readLocked(Dataset& dataset) {
    if (m_sql[static_cast<int>(UpdateKind::Refresh)].empty() || dataset.currentIndex() < 0)
        return std::nullopt;
    Statement& statement = preparedLock(dataset);
    // With old values a plain ":ID" also finds the row under the key it was read by, even when the
    // edit has already changed that key.
    bind(statement, dataset, m_sql[static_cast<int>(UpdateKind::Refresh)], true);
    return readRow(statement, dataset);
}

std::optional<bool> UpdateSql::holdsRow(Dataset& dataset, const Field& keyField, const Value& key) {
    if (m_sql[static_cast<int>(UpdateKind::Refresh)].empty()) return std::nullopt;
    Statement& statement = prepared(UpdateKind::Refresh, dataset);
    // The name is raised to upper case because parseSqlParams() does the same to parameter names,
    // and bind() compares them exactly.
    const Given given{text::upperAscii(keyField.name()), key};
    bind(statement, dataset, m_sql[static_cast<int>(UpdateKind::Refresh)], false, &given);
    statement.execute();
    const bool found = statement.fetch();
    statement.closeCursor();
    return found;
}

bool UpdateSql::writes(const Field& field) {
    if (!m_written) {
        m_written.emplace();
        // "update T set NAME = :NAME, PRICE = :_1 where ID = :OLD_ID" leaves just NAME: builder
        // places, old values and bare "?" write no field of their own name.
        for (std::string& name : parseSqlParams(m_sql[static_cast<int>(UpdateKind::Modify)].text()).params)
            if (!name.empty() && name[0] != '_' && name.rfind("OLD_", 0) != 0)
                m_written->push_back(std::move(name));
    }
    const std::string name = text::upperAscii(field.name());
    return std::find(m_written->begin(), m_written->end(), name) != m_written->end();
}

std::optional<UpdateSql::RowValues> UpdateSql::readRow(Statement& statement, Dataset& dataset) {
    statement.execute();
    if (!statement.fetch()) {
        statement.closeCursor();
        return std::nullopt;
    }
    RowValues values;
    for (size_t c = 0; c < statement.columnCount(); ++c) {
        Field* f = dataset.findField(statement.column(c).name);
        // Columns without a field in the dataset are passed over, and so are lookup fields.
        if (f && !f->isLookup()) values.emplace_back(f, statement.value(c));
    }
    statement.closeCursor();
    return values;
}

}  // namespace db
