#pragma once
// Running an export: write every file of the plan, and only when all of
// them are complete and on disk, stamp the exported rows in the database.
//
// The database side is two calls behind ExportSource, so this runs the same
// over the program's datasets and over a test's fake. Progress and outcome
// go to an ExportReporter (the main window's status line and Error.log).

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/export_plan.h"
#include "exchange/records.h"
#include "platform/db/value.h"

namespace exchange {

class ExportSource {
public:
    virtual ~ExportSource() = default;
    // Calls `visit` once for every row of `table` to export on `exportDate`
    // (a date at midnight): the rows whose DATE_REP is null or equals it, in
    // the order the server gives them. The row passed is valid only during
    // its call. Throws (a database error) when the rows cannot be read.
    virtual void forEachRow(std::string_view table, const db::DateTime& exportDate,
                            const std::function<void(const SourceRow&)>& visit) = 0;
    // Sets DATE_REP to `exportDate` on every row of step.table whose DATE_REP
    // is null, and CLOSED to 1 on those same rows when step.closesRows.
    // Throws (a database error) when the statement fails.
    virtual void stamp(const StampStep& step, const db::DateTime& exportDate) = 0;
};

class ExportReporter {
public:
    virtual ~ExportReporter() = default;
    // Shows a text on the program's status line.
    virtual void showStatus(const std::string& text) = 0;
    // Appends a line to Error.log; `line` carries no line end of its own.
    virtual void writeLog(const std::string& line) = 0;
};

struct ExportResult {
    bool succeeded = false;
    std::string failure;                       // the failure line, when !succeeded
    std::vector<std::filesystem::path> files;  // the files put in place, in order
};

// Runs `plan` for the day of `today` (its time of day is ignored):
// 1. creates `folder` when missing;
// 2. for each file step: shows "Выгружается <word>", writes every row that
//    `source` gives into a hidden temporary file beside
//    folder/"export_<word><day>.txt", and forces it to disk;
// 3. renames every finished file over its name (replacing the file of the
//    same day) and shows "Успешно завершена выгрузка";
// 4. stamps the plan's tables in the plan's order;
// 5. shows the plan's done status and logs its done line.
// Any failure (a folder or file that cannot be made or written, a value that
// cannot travel, a database error) ends the run where it happens: the
// temporary files are removed, the status line and Error.log get
// failureText(plan, step, message), and the result says so. A failure before
// step 4 stamps nothing. Nothing is thrown for a std::exception.
ExportResult runExport(const ExportPlan& plan, ExportSource& source, ExportReporter& reporter,
                       const std::filesystem::path& folder, const db::DateTime& today);

}  // namespace exchange
