/*
 * Prepares and starts the program for tests that run the main window's menu tasks, and reads back
 * the reports they save. The constructor fills the test's template folder; a test then calls one
 * of the start methods, which load rows into a database copy, write settings, script the login and
 * start the program. Clicking an item needs that start to have succeeded, and the report helpers
 * need a task that has saved something. The setting that opens reports and the open workbook
 * belong to mvExcel rather than to the fixture, so the destructor puts them back for the next
 * test.
 */
#include "tests/core/task_fixture.h"

#include "core/mv_dm.h"
#include "core/mv_main.h"
#include "core/task_bindings.h"
#include "spreadsheet/mv_excel.h"

namespace core_test {

// The office: the cashiers 100 "Иванов И.И." and 101 "Петров П.П." of the
// core fixture; the city 1 "Москва" of the route points; one commission
// rule (5 % on SU blanks of airline SU, domestic); four sales:
//   1  15.12.2009        SU 5550000001  cashier 100, cash,     5.0 %  (as the rule)
//   2  01.01.2010        SU 5550000002  cashier 100, cash,     3.0 %
//   3  06.01.2010 10:30  SU 5550000003  cashier 101, transfer, 7.5 %
//   4  10.01.2010        ТКП 5550000004 cashier 101, cash,     9.0 %  (no rule)
// each with one coupon, one tax and one route point (keys = 10 x sale).
const std::vector<std::string>& officeStatements() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and later tests reuse the same list.
    static const std::vector<std::string> statements = [] {
        std::vector<std::string> sql = {
            "insert into CITY (IDCITY, CITYNAME, CITYCODE) values (1, 'Москва', 'MOW')",
            "insert into PERSENT (IDPERSENT, IDBSO, IDAIR, IDCARRY, PERSENT) values (1, 1, 1, 2, 5)"};
        // The percent is text because it goes into the SQL as it stands, without quotes, while day
        // and number are quoted there.
        const struct {
            int id, bso, person, pay;
            const char* day;
            const char* number;
            const char* percent;
        } sales[] = {
            {1, 1, 100, 1, "15.12.2009", "5550000001", "5.0"},
            {2, 1, 100, 1, "01.01.2010", "5550000002", "3.0"},
            {3, 1, 101, 2, "06.01.2010 10:30", "5550000003", "7.5"},
            {4, 2, 101, 1, "10.01.2010", "5550000004", "9.0"},
        };
        for (const auto& s : sales) {
            const std::string id = std::to_string(s.id);
            const std::string part = std::to_string(s.id * 10);
            // The payment number fills both IDPAYTYPE and PAYCODE. Sale 3 gives (3, 1, 3, 2, 2, 2,
            // 101, 1, 1, '06.01.2010 10:30', '5550000003', 7.5, 1000), and its coupon, tax and
            // route point then all get key 30. The sale goes in first because those rows refer to
            // it.
            sql.push_back("insert into SELL (IDSELL, IDBSO, IDTARIFF, IDCARRYTYPE, IDPAYTYPE, PAYCODE, "
                          "IDPERSON, IDOPERATIONTYPE, IDAIR, SELLDATE, BSONUMBER, PERSENT, PRICE) "
                          "values (" + id + ", " + std::to_string(s.bso) + ", 3, 2, " +
                          std::to_string(s.pay) + ", " + std::to_string(s.pay) + ", " +
                          std::to_string(s.person) + ", 1, 1, '" + s.day + "', '" + s.number +
                          "', " + s.percent + ", 1000)");
            sql.push_back("insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (" + part +
                          ", " + id + ", 1, 1000)");
            sql.push_back("insert into TAXES (IDTAXES, TAXCODE, TAXSUMMA, IDSELL) values (" + part +
                          ", 'YQ', 100, " + id + ")");
            sql.push_back("insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (" + part + ", 1, " +
                          id + ")");
        }
        return sql;
    }();
    return statements;
}

TaskTest::TaskTest() {
    const std::filesystem::path templates = m_dir.path() / "templates";
    std::filesystem::create_directories(templates);
    // copy_file does not create the target folder, hence the step above, and it throws when a
    // template is missing, so the test fails here and not later in a task.
    for (const char* name : {"коммиссия.xlsx", "Сбойные БСО.xlsx"})
        std::filesystem::copy_file(std::filesystem::path(MV_PROGRAM_TEMPLATES) / name, templates / name);
    mvExcel::setOpenReportsOnDesktop(false);
}

TaskTest::~TaskTest() {
    // A report that a failed test left open is closed here, while the inherited m_dir still
    // exists: base members are destroyed after this body.
    if (mvExcel::isOpen()) mvExcel::Disconnect();
    mvExcel::setOpenReportsOnDesktop(true);
}

bool TaskTest::startWith(const std::vector<std::string>& statements, const std::string& moreSettings,
                         const std::string& login, const std::string& password) {
    return startWithShape({}, statements, moreSettings, login, password);
}

bool TaskTest::startWithShape(const std::string& shape, const std::vector<std::string>& statements,
                              const std::string& moreSettings, const std::string& login,
                              const std::string& password) {
    // The order matters: the copy comes first, the caller's statements may refer to the office
    // rows, and the login has to be scripted before the start that uses it. The office goes in
    // without a shape, so the shape name covers the caller's rows alone.
    copyDatabase();
    execOffice(officeStatements());
    execOffice(statements, shape);
    writeStandardSettings(moreSettings);
    script({typeLogin(login, password)});
    return start(core::taskBindings());
}

bool TaskTest::click(const char* item) { return frmMain->mainMenu().byName(item)->click(); }

std::filesystem::path TaskTest::lastReport() const { return mvExcel::lastSavedReport(); }

workbook::Workbook TaskTest::openLastReport() const { return workbook::Workbook::open(lastReport()); }

std::filesystem::path TaskTest::templateFile(const std::string& name) const {
    return m_dir.path() / "templates" / name;
}

size_t TaskTest::savedReportCount() const {
    const std::filesystem::path reports = m_dir.path() / "Reports";
    // directory_iterator throws on a folder that does not exist, so no Reports folder yet counts
    // as zero. Each direct entry counts, whatever its type.
    if (!std::filesystem::exists(reports)) return 0;
    size_t count = 0;
    for ([[maybe_unused]] const auto& file : std::filesystem::directory_iterator(reports)) ++count;
    return count;
}

}  // namespace core_test
