/*
 * Carries out an export plan in three passes: write all files under temporary names, rename them
 * into place, then stamp the rows. The order matters because a stamp marks a row as sent, so it
 * must not come before the file that carries the row. ExportRun keeps the state the passes share:
 * the finished but unplaced files, and the step in progress, which the failure line names. An
 * exception from any pass ends up in one handler, which turns it into a failed result.
 */
#include "exchange/exporter.h"

#include <memory>

#include "exchange/file_names.h"
#include "exchange/pending_file.h"

namespace exchange {

namespace fs = std::filesystem;

namespace {

// One run; `m_step` names what is in progress for the failure line.
class ExportRun {
public:
    ExportRun(const ExportPlan& plan, ExportSource& source, ExportReporter& reporter, fs::path folder,
              const db::DateTime& today)
        : m_plan(plan), m_source(source), m_reporter(reporter), m_folder(std::move(folder)),
          m_date(today.dateOnly()) {}

    ExportResult run() {
        ExportResult result;
        try {
            fs::create_directories(m_folder);
            writeFiles();
            placeFiles(result);
            m_reporter.showStatus(std::string(kFilesWrittenStatus));
            stampRows();
            m_reporter.showStatus(std::string(m_plan.doneStatus));
            m_reporter.writeLog(std::string(m_plan.doneLogLine));
            // Set last, so an exception from the stamps or from the closing reports still leaves
            // the result failed, and runDatabaseExport then rolls the stamps back.
            result.succeeded = true;
        } catch (const std::exception& e) {
            // Files already renamed stay in place and remain listed in result.files, even though
            // the run failed.
            m_pending.clear();  // removes the temporary files not yet in place
            result.failure = failureText(m_plan, m_step, e.what());
            m_reporter.showStatus(result.failure);
            m_reporter.writeLog(result.failure);
        }
        return result;
    }

private:
    void writeFiles() {
        for (const FileStep& step : m_plan.files) {
            const TableLayout& layout = *step.layout;
            // Set before any work on the table, so that an error in reading, encoding or writing
            // is reported under this word.
            m_step = layout.word;
            m_reporter.showStatus(fileStatusText(step));
            auto file = std::make_unique<PendingFile>(m_folder / exchangeFileName(layout.word, m_date.day));
            m_source.forEachRow(layout.table, m_date,
                                [&](const SourceRow& row) { file->append(encodeRecord(layout, row)); });
            file->finish();
            // Handed over only after finish(). If a row throws earlier, the local unique_ptr
            // destroys the unfinished file during unwinding.
            m_pending.push_back(std::move(file));
        }
    }

    // Only whole files replace the day's files, and only once all are written.
    void placeFiles(ExportResult& result) {
        // writeFiles() pushed one file per plan step in plan order, so index i means the same
        // table in both lists. If the third rename fails, the first two files are already replaced
        // and no stamp has been made.
        for (std::size_t i = 0; i < m_pending.size(); ++i) {
            m_step = m_plan.files[i].layout->word;
            m_pending[i]->place();
            result.files.push_back(m_pending[i]->target());
        }
    }

    void stampRows() {
        for (const StampStep& step : m_plan.stamps) {
            m_step = step.name;
            m_source.stamp(step, m_date);
        }
    }

    const ExportPlan& m_plan;
    ExportSource& m_source;
    ExportReporter& m_reporter;
    fs::path m_folder;
    db::DateTime m_date;
    std::string m_step;
    std::vector<std::unique_ptr<PendingFile>> m_pending;
};

}  // namespace

ExportResult runExport(const ExportPlan& plan, ExportSource& source, ExportReporter& reporter,
                       const fs::path& folder, const db::DateTime& today) {
    return ExportRun(plan, source, reporter, folder, today).run();
}

}  // namespace exchange
