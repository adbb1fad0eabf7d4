/*
 * Reads a table's column and key names from the Firebird system tables and makes from them the
 * texts that insert, modify, delete and refresh its rows. The select is built apart from these, in
 * prepareSelect(), which first has the write statements made if they are not there yet, then binds
 * the master's current values for a detail. Changing the table name drops both; changing the index
 * or master fields, or the transaction, drops the select alone. New rows of a detail get their
 * link fields from the same pairing of master and index names that the select uses.
 */
#include "platform/db/table.h"

#include "platform/db/database.h"
#include "platform/db/name_rules.h"
#include "platform/text/text_rules.h"

namespace db {
namespace {

// Names are joined into SQL text, where a parameter cannot stand for them, so each is checked
// before it is used there.
void requireIdentifiers(const std::vector<std::string>& names, const std::string& what) {
    for (const std::string& n : names)
        if (!detail::isIdentifier(n))
            throw Error(Error::Category::Usage, "Недопустимое имя " + what + ": " + n);
}

std::string join(const std::vector<std::string>& items, const std::string& separator) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) out += (i ? separator : "") + items[i];
    return out;
}

// The names a metadata query returns, without the blanks of their CHAR columns.
std::vector<std::string> readNames(Transaction& transaction, const std::string& sql,
                                   const std::string& table) {
    Statement s(transaction, sql);
    s.setParam(0, table);
    s.execute();
    std::vector<std::string> names;
    while (s.fetch()) names.push_back(detail::trimRight(s.getString(0)));
    return names;
}

}  // namespace

Table::Table(Transaction* transaction) : Dataset(transaction) { setUpdateObject(&m_update); }

// The rows are released here, while m_statement and m_update still exist; both are gone by the
// time the base destructor runs.
Table::~Table() { releaseRows(); }

void Table::setTableName(const std::string& table) {
    if (!detail::isIdentifier(table))
        throw Error(Error::Category::Usage, "Недопустимое имя таблицы: " + table);
    // The name is checked before this, so a refused one leaves the table open and unchanged.
    close();
    // The metadata queries compare the name as a value, and Firebird stores unquoted names in
    // upper case.
    m_table = text::upperAscii(table);
    m_statement.reset();
    m_built = false;
}

void Table::setIndexFieldNames(const std::string& fields) {
    requireIdentifiers(detail::splitNames(fields), "поля");
    close();
    m_indexFields = fields;
    m_statement.reset();
}

// These names are looked up through masterField() and do not enter the SQL text, as the index
// fields do.
void Table::setMasterFields(const std::string& fields) {
    close();
    m_masterFields = fields;
    m_statement.reset();
}

void Table::transactionChanged() { m_statement.reset(); }

// Insert, modify, delete and refresh made from the table's own columns (those
// it stores, not computed ones) and its primary key.
void Table::buildStatements() {
    Transaction& t = *transaction();
    const std::vector<std::string> columns = readNames(
        t,
        "select rf.rdb$field_name from rdb$relation_fields rf "
        "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
        "where rf.rdb$relation_name = ? and f.rdb$computed_blr is null "
        "order by rf.rdb$field_position",
        m_table);
    // A missing table is no error to the metadata query: it just returns no rows, and is
    // recognised by that.
    if (columns.empty()) throw Error(Error::Category::Usage, "Нет таблицы " + m_table);
    const std::vector<std::string> key = readNames(
        t,
        "select s.rdb$field_name from rdb$relation_constraints c "
        "join rdb$index_segments s on s.rdb$index_name = c.rdb$index_name "
        "where c.rdb$relation_name = ? and c.rdb$constraint_type = 'PRIMARY KEY' "
        "order by s.rdb$field_position",
        m_table);
    requireIdentifiers(columns, "поля");
    requireIdentifiers(key, "поля");

    std::vector<std::string> values, sets, whereOld, whereNew;
    for (const std::string& c : columns) {
        values.push_back(":" + c);
        sets.push_back(c + " = :" + c);
    }
    // The row to change is found by the key it was read with, the refreshed one by the key it has
    // after the post. If an edit turns ID from 5 into 7, the update runs with "where ID = 5" and
    // the refresh with "where ID = 7".
    for (const std::string& k : key) {
        whereOld.push_back(k + " = :OLD_" + k);
        whereNew.push_back(k + " = :" + k);
    }
    m_update.insertSql().clear();
    m_update.insertSql().add("insert into " + m_table + " (" + join(columns, ", ") + ")");
    m_update.insertSql().add("values (" + join(values, ", ") + ")");
    m_update.modifySql().clear();
    m_update.deleteSql().clear();
    m_update.refreshSql().clear();
    // Without a primary key these three texts stay empty: inserting still works, while
    // UpdateSql::apply() refuses to modify or delete and refreshRow() returns false.
    if (!key.empty()) {
        m_update.modifySql().add("update " + m_table + " set " + join(sets, ", "));
        m_update.modifySql().add("where " + join(whereOld, " and "));
        m_update.deleteSql().add("delete from " + m_table + " where " + join(whereOld, " and "));
        m_update.refreshSql().add("select * from " + m_table + " where " + join(whereNew, " and "));
    }
    m_built = true;
}

Statement& Table::prepareSelect() {
    requireTransaction();
    if (m_table.empty()) throw Error(Error::Category::Usage, name() + ": не задана таблица");
    if (!m_built) buildStatements();
    const std::vector<std::string> index = detail::splitNames(m_indexFields);
    const std::vector<std::string> master = detail::splitNames(m_masterFields);
    const bool detailed = dataSource() && !master.empty();
    // Master and index fields are paired by position, so the counts must agree before the loop
    // below binds one value for each "?".
    if (detailed && master.size() != index.size())
        throw Error(Error::Category::Usage, name() + ": число главных полей не совпадает с индексом");
    if (!m_statement || &m_statement->transaction() != transaction()) {
        // For a detail of table T with the index field IDSELL this gives "select * from T where
        // IDSELL = ? order by IDSELL".
        std::string sql = "select * from " + m_table;
        if (detailed) {
            std::vector<std::string> where;
            for (const std::string& f : index) where.push_back(f + " = ?");
            sql += " where " + join(where, " and ");
        }
        if (!index.empty()) sql += " order by " + join(index, ", ");
        m_statement = std::make_unique<Statement>(*transaction(), sql);
    }
    if (detailed) {
        for (size_t i = 0; i < master.size(); ++i) {
            Field* f = masterField(master[i]);
            // A master field that is not found binds NULL, and "= NULL" holds for no row, so the
            // detail comes out empty. The values are bound on each call, even when the statement
            // is reused.
            m_statement->setParam(i, f ? f->value() : Value());
        }
    }
    return *m_statement;
}

// A new row of a detail belongs to the master's current row.
void Table::onNewRecord() {
    const std::vector<std::string> index = detail::splitNames(m_indexFields);
    const std::vector<std::string> master = detail::splitNames(m_masterFields);
    // Here a mismatch in the counts just leaves the new row without link values; prepareSelect()
    // is the place that reports it.
    if (!dataSource() || master.size() != index.size()) return;
    for (size_t i = 0; i < master.size(); ++i) {
        Field* from = masterField(master[i]);
        Field* to = findField(index[i]);
        if (from && to) initField(*to, from->value());
    }
}

}  // namespace db
