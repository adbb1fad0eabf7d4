#include "exchange/export_source_db.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "exchange/layouts.h"
#include "platform/db/savepoint.h"

namespace exchange {
namespace {

bool exportedByAPlan(std::string_view table) {
    const std::vector<const TableLayout*> layouts = allLayouts();
    return std::any_of(layouts.begin(), layouts.end(),
                       [&](const TableLayout* layout) { return layout->table == table; });
}

bool stampedByAPlan(std::string_view table) {
    for (const ExportPlan* plan : {&operationalExportPlan(), &directoryExportPlan()})
        for (const StampStep& step : plan->stamps)
            if (step.table == table) return true;
    return false;
}

// A row of the open select, its columns looked up by name once per table.
class StatementRow : public SourceRow {
public:
    explicit StatementRow(const db::Statement& statement) : m_statement(statement) {
        for (size_t i = 0; i < statement.columnCount(); ++i) m_index.emplace(statement.column(i).name, i);
    }

    // The layouts name columns in upper case, as the server does.
    db::Value value(std::string_view column) const override {
        const auto it = m_index.find(std::string(column));
        if (it == m_index.end())
            throw std::out_of_range("в таблице нет поля " + std::string(column) + " (" + m_statement.sql() + ")");
        return m_statement.value(it->second);
    }

private:
    const db::Statement& m_statement;
    std::unordered_map<std::string, size_t> m_index;
};

}  // namespace

DatabaseExportSource::DatabaseExportSource(db::Transaction& transaction) : m_transaction(transaction) {}

void DatabaseExportSource::forEachRow(std::string_view table, const db::DateTime& exportDate,
                                      const std::function<void(const SourceRow&)>& visit) {
    if (!exportedByAPlan(table)) throw std::invalid_argument("таблица " + std::string(table) + " не выгружается");
    m_transaction.ensureActive();
    db::Statement select(m_transaction, "select * from " + std::string(table) +
                                            " where DATE_REP is null or DATE_REP = :EXPORTDATE");
    select.setParam("EXPORTDATE", db::Value(exportDate.dateOnly()));
    select.execute();
    const StatementRow row(select);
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
