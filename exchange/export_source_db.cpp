#include "exchange/export_source_db.h"

#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "exchange/layouts.h"
#include "platform/db/savepoint.h"
#include "schema/given_amounts.h"

namespace exchange {
namespace {

bool stampedByAPlan(std::string_view table) {
    for (const ExportPlan* plan : {&operationalExportPlan(), &directoryExportPlan()})
        for (const StampStep& step : plan->stamps)
            if (step.table == table) return true;
    return false;
}

const TableLayout& exportedLayout(std::string_view table) {
    for (const TableLayout* layout : allLayouts())
        if (layout->table == table) return *layout;
    throw std::invalid_argument("таблица " + std::string(table) + " не выгружается");
}

// The amounts the import keeps as given beside the rows of a table to export,
// by row key. An office passes on a peer's sales and coupons as it received
// them: the office after it then decides them from the same amounts, as one
// day's files of the peer would have them decided.
class GivenAmountsToExport {
public:
    GivenAmountsToExport(db::Transaction& transaction, const TableLayout& layout, const db::DateTime& exportDate) {
        if (!mvschema::keepsGivenAmountsOf(layout.table) || !mvschema::keepsGivenAmounts(transaction)) return;
        const std::string key(layout.key().column);
        db::Statement select(transaction, "select r." + key + ", g.COLUMNNAME, g.GIVEN, g.STORED from " +
                                              std::string(layout.table) + " r join " +
                                              mvschema::kGivenAmountTable +
                                              " g on g.TABLENAME = :TABLENAME and g.ROWKEY = r." + key +
                                              " where r.DATE_REP is null or r.DATE_REP = :EXPORTDATE");
        select.setParam("TABLENAME", db::Value(std::string(layout.table)));
        select.setParam("EXPORTDATE", db::Value(exportDate.dateOnly()));
        select.execute();
        while (select.fetch())
            m_rows[select.getInt64(0)].push_back({select.getString(1), select.getDouble(2), select.getDouble(3)});
    }

    bool empty() const { return m_rows.empty(); }

    // `value` of `column` of the row `key` as it was given.
    db::Value asGiven(const db::Value& key, std::string_view column, db::Value value) const {
        if (key.kind() != db::Value::Kind::Integer) return value;
        const auto row = m_rows.find(key.integer());
        if (row == m_rows.end()) return value;
        for (const mvschema::KeptAmount& kept : row->second)
            if (kept.column == column) return mvschema::asGiven(value, kept);
        return value;
    }

private:
    std::unordered_map<std::int64_t, std::vector<mvschema::KeptAmount>> m_rows;
};

// A row of the open select, its columns looked up by name once per table,
// its amounts as given where the import keeps them.
class StatementRow : public SourceRow {
public:
    StatementRow(const db::Statement& statement, const TableLayout& layout, const GivenAmountsToExport& given)
        : m_statement(statement), m_given(given) {
        for (size_t i = 0; i < statement.columnCount(); ++i) m_index.emplace(statement.column(i).name, i);
        if (!given.empty()) m_key = m_index.at(std::string(layout.key().column));
    }

    // The layouts name columns in upper case, as the server does.
    db::Value value(std::string_view column) const override {
        const auto it = m_index.find(std::string(column));
        if (it == m_index.end())
            throw std::out_of_range("в таблице нет поля " + std::string(column) + " (" + m_statement.sql() + ")");
        db::Value value = m_statement.value(it->second);
        if (m_given.empty()) return value;
        return m_given.asGiven(m_statement.value(m_key), column, std::move(value));
    }

private:
    const db::Statement& m_statement;
    const GivenAmountsToExport& m_given;
    std::unordered_map<std::string, size_t> m_index;
    size_t m_key = 0;
};

}  // namespace

DatabaseExportSource::DatabaseExportSource(db::Transaction& transaction) : m_transaction(transaction) {}

void DatabaseExportSource::forEachRow(std::string_view table, const db::DateTime& exportDate,
                                      const std::function<void(const SourceRow&)>& visit) {
    const TableLayout& layout = exportedLayout(table);
    m_transaction.ensureActive();
    const GivenAmountsToExport given(m_transaction, layout, exportDate);
    db::Statement select(m_transaction, "select * from " + std::string(table) +
                                            " where DATE_REP is null or DATE_REP = :EXPORTDATE");
    select.setParam("EXPORTDATE", db::Value(exportDate.dateOnly()));
    select.execute();
    const StatementRow row(select, layout, given);
    while (select.fetch()) visit(row);
}

void DatabaseExportSource::stamp(const StampStep& step, const db::DateTime& exportDate) {
    if (!stampedByAPlan(step.table))
        throw std::invalid_argument("таблица " + std::string(step.table) + " не отмечается выгрузкой");
    m_transaction.ensureActive();
    db::Statement update(m_transaction, "update " + std::string(step.table) + " set DATE_REP = :EXPORTDATE" +
                                            (step.closesRows ? ", CLOSED = 1" : "") + " where DATE_REP is null");
    update.setParam("EXPORTDATE", db::Value(exportDate.dateOnly()));
    update.execute();
}

ExportResult runDatabaseExport(const ExportPlan& plan, db::Transaction& transaction, ExportReporter& reporter,
                               const std::filesystem::path& folder, const db::DateTime& today,
                               const std::function<void(db::Savepoint&)>& commitStep) {
    db::Savepoint stamps(transaction);
    DatabaseExportSource source(transaction);
    ExportResult result = runExport(plan, source, reporter, folder, today);
    if (result.succeeded) {
        // The files are out: their stamps hold from now on, whatever becomes
        // of the program; a commit refused undoes them (the savepoint's end).
        if (commitStep) {
            commitStep(stamps);
        } else {
            stamps.commitRetaining();
        }
    } else {
        stamps.rollback();
    }
    return result;
}

}  // namespace exchange
