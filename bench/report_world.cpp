#include "bench/report_world.h"

#include <unistd.h>

#include <vector>

#include "platform/log/error_log.h"
#include "reports/common/period.h"
#include "schema/builder.h"
#include "spreadsheet/mv_excel.h"

namespace bench {

ReportWorld::ReportWorld(const std::string& name, const std::function<void(db::Transaction&)>& fill)
    : m_folder(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(m_folder / "templates");
    for (const auto& f : std::filesystem::directory_iterator(MV_BENCH_REPORT_TEMPLATES))
        std::filesystem::copy_file(f.path(), m_folder / "templates" / f.path().filename());
    std::filesystem::current_path(m_folder);
    m_services = std::make_unique<ui::RecordingServices>();
    mvlog::errorLog().open((m_folder / "Error.log").string());
    mvExcel::setOpenReportsOnDesktop(false);
    std::string file = (m_folder / "bench.fdb").string();
    mvschema::BuildOptions options;
    options.adminPassword = "Bench-Passw0rd";
    mvschema::buildDatabase({file}, options);
    m_connection = std::make_unique<db::Connection>(db::ConnectionParams{file});
    db::Transaction work(*m_connection);
    work.start();
    fill(work);
    work.commit();
    refreshIndexStatistics();
}

ReportWorld::~ReportWorld() {
    m_connection.reset();
    m_services.reset();
    std::filesystem::current_path(m_previous);
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

void ReportWorld::refreshIndexStatistics() {
    std::vector<std::string> names;
    {
        db::Transaction read(*m_connection);
        read.start();
        db::Statement list(read, "select trim(RDB$INDEX_NAME) from RDB$INDICES where coalesce(RDB$SYSTEM_FLAG, 0) = 0");
        list.execute();
        while (list.fetch()) names.push_back(list.getString(0));
        read.commit();
    }
    db::Transaction work(*m_connection);
    work.start();
    // Dialect 1 has no quoted names; the catalog's names are plain identifiers.
    for (const std::string& name : names) db::Statement(work, "set statistics index " + name).execute();
    work.commit();
}

db::DateTime dayOf(int day, int minutes) {
    db::DateTime d = db::DateTime::date(2024, 1, 1);
    for (int k = 0; k < day; ++k) d = reports::nextDay(d);
    d.hour = minutes / 60 % 24;
    d.minute = minutes % 60;
    return d;
}

}  // namespace bench
