// The exports over a real database: the files of a fixture office byte for
// byte, the stamps before and after, and a failure anywhere leaving every
// row as it was.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "exchange/export_source_db.h"
#include "exchange/layouts.h"
#include "tests/exchange/exchange_db.h"
#include "tests/exchange/layout_fixtures.h"
#include "tests/support/child_test.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using exchange_test::date;
using exchange_test::Row;
using exchange_test::TestDatabase;

const db::DateTime kToday{2026, 3, 5, 14, 0, 0};
const db::Value kExportDate = date(2026, 3, 5);

class RecordingReporter : public exchange::ExportReporter {
public:
    std::vector<std::string> statuses;
    std::vector<std::string> logLines;
    void showStatus(const std::string& text) override { statuses.push_back(text); }
    void writeLog(const std::string& line) override { logLines.push_back(line); }
};

std::string fileContent(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Office {
    Office() : database(dir.path() / "office.fdb") { database.makeFixtureOffice(); }
    fs::path folder() const { return dir.path() / "Export"; }
    exchange::ExportResult run(const exchange::ExportPlan& plan, const fs::path& to) {
        return exchange::runDatabaseExport(plan, database.work(), reporter, to, kToday);
    }
    exchange::ExportResult run(const exchange::ExportPlan& plan) { return run(plan, folder()); }
    db::Value stampOf(const std::string& table, const std::string& key, long long id) {
        return database.value("select DATE_REP from " + table + " where " + key + " = ?", {id});
    }

    testing_support::TempDir dir;
    TestDatabase database;
    RecordingReporter reporter;
};

std::map<std::string, std::string> filesIn(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = fileContent(entry.path());
    return files;
}

// Every file holds the one row of its table exactly as the peer's format
// writes it. The directory export, run second, writes the firm again with
// the stamp the first export gave it that day.
TEST(DatabaseExport, TheFilesOfAFixtureOfficeByteForByte) {
    Office office;
    const fs::path operational = office.dir.path() / "operational";
    const fs::path directories = office.dir.path() / "directories";
    ASSERT_TRUE(office.run(exchange::operationalExportPlan(), operational).succeeded)
        << office.reporter.statuses.back();
    ASSERT_TRUE(office.run(exchange::directoryExportPlan(), directories).succeeded)
        << office.reporter.statuses.back();

    std::map<std::string, std::string> expectedOperational, expectedDirectories;
    for (const exchange::TableLayout* layout : exchange::operationalLayouts())
        for (const auto& fixture : exchange_test::layoutFixtures())
            if (fixture.word == layout->word) expectedOperational["export_" + fixture.word + "5.txt"] = fixture.bytes;
    for (const exchange::TableLayout* layout : exchange::directoryLayouts())
        for (const auto& fixture : exchange_test::layoutFixtures())
            if (fixture.word == layout->word) expectedDirectories["export_" + fixture.word + "5.txt"] = fixture.bytes;
    std::string& firm = expectedDirectories["export_Firm5.txt"];
    firm.replace(firm.rfind("\t\t0\t\n"), 6, "\t05.03.2026\t0\t\n");

    EXPECT_EQ(filesIn(operational), expectedOperational);
    EXPECT_EQ(filesIn(directories), expectedDirectories);
    EXPECT_EQ(expectedDirectories.size(), 22u);
}

TEST(DatabaseExport, StampsOnlyWhatItWroteAndClosesTheSales) {
    Office office;
    TestDatabase& db = office.database;
    // A sale that went out on an earlier day stays as it is and stays home.
    db.insert("SELL", {{"IDSELL", 1018}, {"DATE_REP", date(2026, 3, 4)}, {"CLOSED", 0}});
    db.commit();
    auto sale = [&](long long id) { return db.rows("select DATE_REP, CLOSED from SELL where IDSELL = ?", {id}); };
    ASSERT_EQ(sale(1017), (std::vector<Row>{{db::Value(), db::Value(0)}}));

    ASSERT_TRUE(office.run(exchange::operationalExportPlan()).succeeded);
    EXPECT_EQ(sale(1017), (std::vector<Row>{{kExportDate, db::Value(1)}}));
    EXPECT_EQ(sale(1018), (std::vector<Row>{{date(2026, 3, 4), db::Value(0)}}));
    EXPECT_EQ(fileContent(office.folder() / "export_Sell5.txt").find("1018\t"), std::string::npos);
    // Coupons are stamped but never closed by the export.
    EXPECT_EQ(db.value("select CLOSED from CUPON where CUPONID = 2001"), db::Value(1));
    EXPECT_EQ(office.stampOf("PASSENGER", "IDPASSENGER", 501), kExportDate);
    EXPECT_EQ(office.stampOf("TAXES", "IDTAXES", 801), kExportDate);
    EXPECT_EQ(office.reporter.logLines, std::vector<std::string>{"- экспорта данных кассира завершен"});

    // The directory export stamps COUNTRY (no file) and never PERSON.
    ASSERT_TRUE(office.run(exchange::directoryExportPlan()).succeeded);
    EXPECT_EQ(office.stampOf("COUNTRY", "ID_AURA", 643), kExportDate);
    EXPECT_EQ(office.stampOf("PERSON", "IDPERSON", 12), db::Value());
    EXPECT_EQ(office.stampOf("USERS", "IDUSERS", 1), kExportDate);
    // The files are out, so the stamps are committed: another transaction sees them.
    db::Transaction other(db.connection());
    other.start();
    db::Statement read(other, "select DATE_REP from SELL where IDSELL = 1017");
    read.execute();
    ASSERT_TRUE(read.fetch());
    EXPECT_EQ(read.value(0), kExportDate);
}

// The program killed right after an export: its files are out, and its
// stamps hold, so the next export does not send the same rows again as new.
TEST(DatabaseExport, ItsStampsSurviveTheProgramKilledAfterIt) {
    Office office;
    const fs::path database = office.dir.path() / "office.fdb";
    const pid_t pid =
        testing_support::startChildTest("ExportChild.ExportsAndIsKilled",
                                        {{"MORVEL_EXPORT_CHILD_DB", database.string()},
                                         {"MORVEL_EXPORT_CHILD_FOLDER", office.folder().string()}});
    ASSERT_GE(pid, 0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    EXPECT_TRUE(fs::exists(office.folder() / "export_Sell5.txt"));
    office.database.work().rollback();  // a snapshot taken after the child's work
    EXPECT_EQ(office.database.rows("select DATE_REP, CLOSED from SELL where IDSELL = 1017"),
              (std::vector<Row>{{kExportDate, db::Value(1)}}));
    EXPECT_EQ(office.stampOf("PASSENGER", "IDPASSENGER", 501), kExportDate);
}

TEST(ExportChild, ExportsAndIsKilled) {
    const char* database = std::getenv("MORVEL_EXPORT_CHILD_DB");
    const char* folder = std::getenv("MORVEL_EXPORT_CHILD_FOLDER");
    if (!database || !folder)
        GTEST_SKIP() << "runs only as the child of ItsStampsSurviveTheProgramKilledAfterIt";
    db::Connection connection({database});
    db::Transaction transaction(connection);
    RecordingReporter reporter;
    if (!exchange::runDatabaseExport(exchange::operationalExportPlan(), transaction, reporter,
                                     folder, kToday)
             .succeeded)
        ::_exit(3);
    ::raise(SIGKILL);  // no destructor, no commit at exit
}

// The fields of the one record of a file, as texts.
std::vector<std::string> fieldsOf(const std::string& record) {
    std::vector<std::string> fields;
    for (std::size_t start = 0, tab; (tab = record.find('\t', start)) != std::string::npos; start = tab + 1)
        fields.push_back(record.substr(start, tab - start));
    return fields;
}

// A sale's and a coupon's amounts the import stored otherwise than a peer
// gave them go out as given while the row still holds what was written
// from them; an amount changed here since goes out as it stands. A database
// keeping no amounts as given sends what it stores.
TEST(DatabaseExport, AmountsKeptAsGivenGoOutAsGiven) {
    struct Case {
        const char* word;
        const char* column;
        const char* kept;   // the GIVENAMOUNT row
        const char* text;   // the field in the file
    };
    const Case cases[] = {
        {"Sell", "PRICE", "'SELL', 1017, 'PRICE', 1499.995, 1500", "1499,995"},
        {"cupon", "ITOGO", "'CUPON', 2001, 'ITOGO', 1600.004, 1600", "1600,004"},
        {"Sell", "FUEL", "'SELL', 1017, 'FUEL', 299.996, 300.01", "300"},  // the row holds 300 since
    };
    Office office;
    for (const Case& c : cases) office.database.exec(std::string("insert into GIVENAMOUNT values (") + c.kept + ")");
    office.database.commit();
    ASSERT_TRUE(office.run(exchange::operationalExportPlan()).succeeded) << office.reporter.statuses.back();
    for (const auto& fixture : exchange_test::layoutFixtures()) {
        if (fixture.word != "Sell" && fixture.word != "cupon") continue;
        std::vector<std::string> expected = fieldsOf(fixture.bytes);
        for (const Case& c : cases)
            if (c.word == fixture.word) expected[exchange::findLayout(c.word)->indexOf(c.column)] = c.text;
        EXPECT_EQ(fieldsOf(fileContent(office.folder() / ("export_" + fixture.word + "5.txt"))), expected)
            << fixture.word;
    }

    Office older;
    older.database.exec("drop table GIVENAMOUNT");
    older.database.commit();
    ASSERT_TRUE(older.run(exchange::operationalExportPlan()).succeeded) << older.reporter.statuses.back();
    for (const auto& fixture : exchange_test::layoutFixtures()) {
        if (fixture.word != "Sell") continue;
        EXPECT_EQ(fileContent(older.folder() / "export_Sell5.txt"), fixture.bytes);
    }
}

// A failure while writing (nothing stamped yet) or while stamping (some
// tables stamped) leaves every row as it was; what the transaction held
// before the export stays.
TEST(DatabaseExport, AFailureLeavesNothingStamped) {
    struct Case {
        const char* name;
        bool failInStamps;
    };
    for (const Case c : {Case{"the folder cannot be made", false}, Case{"a stamp is refused", true}}) {
        SCOPED_TRACE(c.name);
        Office office;
        TestDatabase& db = office.database;
        fs::path target = office.folder();
        if (c.failInStamps) {
            // FIRM is stamped fifth, after the coupons and the sales.
            db.exec("create exception E_NO_STAMP 'firm rows are locked'");
            db.exec("create trigger FIRM_NO_STAMP for FIRM before update as begin exception E_NO_STAMP; end");
            db.commit();
        } else {
            std::ofstream(office.dir.path() / "plain") << "x";
            target = office.dir.path() / "plain" / "Export";
        }
        db.insert("CITY", {{"IDCITY", 900}, {"CITYNAME", "pending work"}});  // not committed

        const exchange::ExportResult result = office.run(exchange::operationalExportPlan(), target);
        EXPECT_FALSE(result.succeeded);
        EXPECT_EQ(result.failure.rfind("- сбой экспорта данных кассира ", 0), 0u) << result.failure;
        EXPECT_EQ(office.reporter.logLines, std::vector<std::string>{result.failure});
        for (const auto& [table, key, id] : {std::tuple{"SELL", "IDSELL", 1017}, {"PASSENGER", "IDPASSENGER", 501},
                                            {"FIRM", "IDFIRM", 55}, {"TAXES", "IDTAXES", 801}})
            EXPECT_EQ(office.stampOf(table, key, id), db::Value()) << table;
        EXPECT_EQ(db.value("select CLOSED from SELL where IDSELL = 1017"), db::Value(0));
        EXPECT_EQ(db.value("select CITYNAME from CITY where IDCITY = 900"), db::Value("pending work"));
        EXPECT_TRUE(db.work().active());
    }
}

}  // namespace
