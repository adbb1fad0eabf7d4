#pragma once
// The database side of the exports: the rows to export and their stamps,
// read and written in one transaction of the program (the shared one), and
// an export run whose stamps are all kept or all undone.

#include <filesystem>
#include <functional>
#include <string_view>

#include "exchange/exporter.h"
#include "platform/db/database.h"
#include "platform/db/savepoint.h"

namespace exchange {

// ExportSource over a database transaction. Table names come only from the
// export plans' own lists: any other name is refused before any SQL is made.
class DatabaseExportSource : public ExportSource {
public:
    // `transaction` must outlive the source; it is started when not active.
    explicit DatabaseExportSource(db::Transaction& transaction);

    // "select * from <table> where DATE_REP is null or DATE_REP = :date", the
    // date bound. An amount of a sale or coupon that the import keeps as
    // given (schema/given_amounts.h) goes out as its record gave it, while
    // the row still holds what was written from it. Throws
    // std::invalid_argument for a table no plan exports, db::Error when the
    // rows cannot be read.
    void forEachRow(std::string_view table, const db::DateTime& exportDate,
                    const std::function<void(const SourceRow&)>& visit) override;
    // "update <table> set DATE_REP = :date [, CLOSED = 1] where DATE_REP is
    // null", the date bound. Throws std::invalid_argument for a table no plan
    // stamps, db::Error when the statement fails.
    void stamp(const StampStep& step, const db::DateTime& exportDate) override;

private:
    db::Transaction& m_transaction;
};

// runExport over `transaction` inside a savepoint: when the run fails at any
// step, every stamp it made is rolled back to the savepoint, so the export
// either stamps all the rows it wrote or none; what the transaction held
// before is kept either way. When the run succeeds, its files are out, so
// its stamps are committed at once inside their savepoint by `commitStep`
// (the program's commit rule; when empty the savepoint commits the
// transaction itself, retaining it), with them whatever the transaction held
// before: a crash afterwards cannot send the same rows again as new. A
// failed run commits nothing, and so does a refused commit: the stamps are
// undone. Throws db::Error when the savepoint cannot be set or undone, and
// whatever `commitStep` throws; every other failure is in the result.
ExportResult runDatabaseExport(const ExportPlan& plan, db::Transaction& transaction, ExportReporter& reporter,
                               const std::filesystem::path& folder, const db::DateTime& today,
                               const std::function<void(db::Savepoint&)>& commitStep = {});

}  // namespace exchange
