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

void addCities(db::Transaction& work) {
    const char* codes[] = {"MOW", "LED", "AER"};
    db::Statement city(work, "insert into CITY (IDCITY, CITYNAME, CITYCODE) values (?, ?, ?)");
    for (int c = 1; c <= 3; ++c) {
        city.setParam(0, c);
        city.setParam(1, codes[c - 1]);
        city.setParam(2, codes[c - 1]);
        city.execute();
    }
}

void addCashiers(db::Transaction& work, int firstId, int count, int subAgentEvery) {
    db::Statement person(work, "insert into PERSON (IDPERSON, PERSONNAME, SUBMORVEL) values (?, ?, ?)");
    for (int k = 1; k <= count; ++k) {
        const int id = firstId + k - 1;
        person.setParam(0, id);
        person.setParam(1, "Кассир " + std::to_string(id));
        person.setParam(2, subAgentEvery > 0 && k % subAgentEvery == 0 ? db::Value(1) : db::Value());
        person.execute();
    }
}

void addFirms(db::Transaction& work, int count, std::optional<int> contractType) {
    db::Statement firm(work, "insert into FIRM (IDFIRM, FIRMNAME) values (?, ?)");
    db::Statement passenger(work,
                            "insert into PASSENGER (IDPASSENGER, IDFIRM, PASSENGERNAME, DOCUMENTSERIA, "
                            "DOCUMENTNUMBER) values (?, ?, ?, '45 01', '123456')");
    db::Statement contract(work, "insert into DOGOVOR (IDDOGOVOR, NUMBER, IDFIRM, DOGTYPE) values (?, '1', ?, ?)");
    for (int f = 1; f <= count; ++f) {
        firm.setParam(0, f);
        firm.setParam(1, "Фирма " + std::to_string(f));
        firm.execute();
        passenger.setParam(0, f);
        passenger.setParam(1, f);
        passenger.setParam(2, "Пассажир " + std::to_string(f));
        passenger.execute();
        if (!contractType) continue;
        contract.setParam(0, f);
        contract.setParam(1, f);
        contract.setParam(2, *contractType);
        contract.execute();
    }
}

}  // namespace bench
