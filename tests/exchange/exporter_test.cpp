// The export run over a fake database: what is written, what is stamped and
// when, and that a failure anywhere before the stamps stamps nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <utility>

#include "exchange/exporter.h"
#include "platform/text/cp1251.h"
#include "tests/exchange/test_rows.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using exchange::ExportPlan;
using exchange::StampStep;
using exchange_test::Columns;
using exchange_test::date;

// A linear search in which the first pair of that name wins. A column the row does not list gives
// a default db::Value, which the fake treats as NULL, so a row written without DATE_REP counts as
// never exported.
db::Value columnValue(const Columns& row, const std::string& column) {
    for (const auto& [name, value] : row)
        if (name == column) return value;
    return {};
}

// Changes the row in place, or appends the column when the row does not list it. Stamping relies
// on the second way: the COUNTRY row below lists ID_AURA alone and gains DATE_REP when it is
// stamped.
void setColumn(Columns& row, const std::string& column, const db::Value& value) {
    for (auto& [name, v] : row)
        if (name == column) {
            v = value;
            return;
        }
    row.emplace_back(column, value);
}

// Tables of rows with the selection and the stamp the database would apply.
// Columns a row does not list read as NULL.
class FakeDatabase : public exchange::ExportSource {
public:
    // Looked up with operator[], so a table no test filled comes into being empty: it yields no
    // rows and its stamp changes nothing. That lets a small scene run a whole plan.
    std::map<std::string, std::vector<Columns>> tables;
    std::vector<std::string> events;  // "rows SELL", "stamp SELL" in call order
    std::string failReading;          // a table whose rows cannot be read
    std::string failStamping;         // a table whose stamp fails
    // An optional hook that lets a test look at the disk between the writing of the files and the
    // first stamp.
    std::function<void()> beforeFirstStamp;

    // Applies the date selection itself, as the query would. The row handed to `visit` is a
    // temporary, valid for that call alone, so a visitor must copy what it wants to keep.
    void forEachRow(std::string_view table, const db::DateTime& exportDate,
                    const std::function<void(const exchange::SourceRow&)>& visit) override {
        // Recorded before the failure below is thrown, so a table that could not be read still
        // shows in the events.
        events.push_back("rows " + std::string(table));
        if (table == failReading) throw std::runtime_error("connection lost");
        for (const Columns& row : tables[std::string(table)]) {
            // A row goes out when its stamp is NULL or equals the export date exactly. Sale 3,
            // stamped 5 March without a time, matches because the exporter passes the bare date;
            // the 23:59:30 of kToday left in would drop it from the file.
            const db::Value stamp = columnValue(row, "DATE_REP");
            if (stamp.isNull() || stamp == db::Value(exportDate))
                visit(exchange_test::ColumnsRow(row, false));
        }
    }

    // Stamps rows straight in `tables`, with no transaction behind it: what earlier steps stamped
    // stays stamped when a later one throws.
    void stamp(const StampStep& step, const db::DateTime& exportDate) override {
        // std::exchange empties the member before the hook runs, so the hook fires once and later
        // stamps find nothing to call.
        if (beforeFirstStamp) std::exchange(beforeFirstStamp, nullptr)();
        // Comes before the throw, so a stamp that fails is counted by stampCount() as well.
        events.push_back("stamp " + std::string(step.table));
        if (step.table == failStamping) throw std::runtime_error("lock conflict");
        for (Columns& row : tables[std::string(step.table)]) {
            // A row that already has a stamp is passed over whole, including the closing below.
            // This is why sale 3, sent earlier today, stays open after a run that closes sale 1.
            if (!columnValue(row, "DATE_REP").isNull()) continue;
            setColumn(row, "DATE_REP", db::Value(exportDate));
            if (step.closesRows) setColumn(row, "CLOSED", db::Value(1));
        }
    }

    // Counts the stamp calls made, not the rows changed: a step over an empty table and a step
    // that throws each add one.
    int stampCount() const {
        int n = 0;
        // rfind with position 0 can match at the start alone, so this is a prefix test; its bool
        // adds 0 or 1.
        for (const std::string& e : events) n += e.rfind("stamp ", 0) == 0;
        return n;
    }
};

// Keeps status texts and log lines in two separate lists, each in call order. How the two
// interleave is not recorded.
class RecordingReporter : public exchange::ExportReporter {
public:
    std::vector<std::string> statuses;
    std::vector<std::string> logLines;
    void showStatus(const std::string& text) override { statuses.push_back(text); }
    void writeLog(const std::string& line) override { logLines.push_back(line); }
};

// Reads bytes as they are on disk, since the expected records are Windows-1251 with plain LF ends
// and text mode could alter them. A missing file reads as "" just like an empty one, so tests
// check that a file exists through namesIn().
std::string fileContent(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The folder must exist, or directory_iterator throws. Subfolders are listed along with files.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // Directory order is unspecified, hence the sort. It compares bytes, so capitals come first:
    // export_Sell5.txt stands before export_cupon5.txt in the expected lists.
    std::sort(names.begin(), names.end());
    return names;
}

// A record of `count` fields, empty but for the given 1-based positions.
std::string record(std::size_t count, const std::map<std::size_t, std::string>& texts) {
    std::string line;
    for (std::size_t i = 1; i <= count; ++i) {
        auto it = texts.find(i);
        // Every field is followed by a TAB, the last one too: record(3, {{2, "x"}}) gives
        // "\tx\t\t\n", three TABs for three fields.
        line += (it == texts.end() ? "" : it->second) + "\t";
    }
    // The texts are UTF-8 up to here and are converted once, as a whole line, so the result
    // compares directly with the bytes of a file.
    return text::fromUtf8(line + "\n");
}

const db::DateTime kToday{2026, 3, 5, 23, 59, 30};  // late in the day: only the date counts
const db::Value kExportDate = date(2026, 3, 5);

// A fresh folder and a small database: sale 1 was never exported, sale 2 went
// out on an earlier day, sale 3 went out earlier today and is still open.
struct Scene {
    Scene() {
        db.tables["SELL"] = {
            {{"IDSELL", 1}, {"NOTES", "первая"}, {"DATE_REP", nullptr}, {"CLOSED", 0}},
            {{"IDSELL", 2}, {"DATE_REP", date(2026, 3, 4)}, {"CLOSED", 1}},
            {{"IDSELL", 3}, {"DATE_REP", kExportDate}, {"CLOSED", 0}},
        };
        db.tables["CUPON"] = {{{"CUPONID", 10}, {"SELLID", 1}, {"DATE_REP", nullptr}, {"CLOSED", 0}}};
    }
    // The day is fixed by kToday, so every file name in these tests ends in 5.
    exchange::ExportResult run(const ExportPlan& plan, const fs::path& folder) {
        return exchange::runExport(plan, db, reporter, folder, kToday);
    }
    exchange::ExportResult run() { return run(exchange::operationalExportPlan(), folder()); }
    // The constructor does not create this folder. A test that puts files there first has to
    // create it.
    fs::path folder() const { return dir.path() / "Export"; }

    testing_support::TempDir dir;
    FakeDatabase db;
    RecordingReporter reporter;
};

TEST(OperationalExport, WritesEveryFileThenStampsTheRowsItWrote) {
    Scene scene;
    std::vector<std::string> onDiskAtFirstStamp;
    // Captures the listing at the first stamp, which proves the order: every file must have its
    // final name before the database is touched.
    scene.db.beforeFirstStamp = [&] { onDiskAtFirstStamp = namesIn(scene.folder()); };

    const exchange::ExportResult result = scene.run();  // Export/ does not exist yet
    ASSERT_TRUE(result.succeeded) << result.failure;

    const std::vector<std::string> files = {
        "export_BSOLog5.txt", "export_BSOOrder5.txt", "export_Firm5.txt",  "export_Inkassa5.txt",
        "export_Passenger5.txt", "export_Sell5.txt",  "export_cupon5.txt", "export_taxes5.txt",
        "export_trace5.txt"};
    EXPECT_EQ(onDiskAtFirstStamp, files);  // all nine in place, no temporary left
    EXPECT_EQ(namesIn(scene.folder()), files);
    // The result lists files in the order of the plan, unlike the sorted listing above: cupon
    // comes first here and seventh there.
    ASSERT_EQ(result.files.size(), 9u);
    EXPECT_EQ(result.files.front(), scene.folder() / "export_cupon5.txt");
    EXPECT_EQ(result.files.back(), scene.folder() / "export_taxes5.txt");

    // The files hold the rows as they stood before the stamp.
    EXPECT_EQ(fileContent(scene.folder() / "export_Sell5.txt"),
              record(63, {{1, "1"}, {36, "первая"}, {59, "0"}}) +
                  record(63, {{1, "3"}, {58, "05.03.2026"}, {59, "0"}}));
    // The coupon's DATE_REP was NULL when written, so its field stays empty, while CLOSED in
    // position 41 is written as 0.
    EXPECT_EQ(fileContent(scene.folder() / "export_cupon5.txt"), record(41, {{1, "10"}, {2, "1"}, {41, "0"}}));
    EXPECT_EQ(fileContent(scene.folder() / "export_taxes5.txt"), "");  // no rows: an empty file

    // Only the rows without a stamp were stamped; only stamped sales closed.
    const auto& sales = scene.db.tables["SELL"];
    EXPECT_EQ(columnValue(sales[0], "DATE_REP"), kExportDate);
    EXPECT_EQ(columnValue(sales[0], "CLOSED"), db::Value(1));
    EXPECT_EQ(columnValue(sales[1], "DATE_REP"), date(2026, 3, 4));
    EXPECT_EQ(columnValue(sales[2], "CLOSED"), db::Value(0));
    EXPECT_EQ(columnValue(scene.db.tables["CUPON"][0], "DATE_REP"), kExportDate);
    // The coupon was stamped but not closed: closing belongs to the steps with closesRows set, and
    // the CUPON step is not one.
    EXPECT_EQ(columnValue(scene.db.tables["CUPON"][0], "CLOSED"), db::Value(0));

    const std::vector<std::string> events = {
        "rows CUPON",  "rows SELL",  "rows BSOORDER",  "rows BSOLOG",  "rows FIRM",
        "rows PASSENGER", "rows INKASSA", "rows TRACE", "rows TAXES",
        "stamp CUPON", "stamp SELL", "stamp BSOORDER", "stamp BSOLOG", "stamp FIRM",
        "stamp PASSENGER", "stamp INKASSA", "stamp TRACE", "stamp TAXES"};
    // All nine reads come before the first stamp, and the stamps follow the order of the reads.
    // Stamping each table right after its own file would break this list.
    EXPECT_EQ(scene.db.events, events);

    const std::vector<std::string> statuses = {
        "Выгружается Cupon",     "Выгружается Sell",    "Выгружается BSOOrder",
        "Выгружается BSOLog",    "Выгружается Firm",    "Выгружается Passenger",
        "Выгружается Inkassa",   "Выгружается Trace",   "Выгружается Taxes",
        "Успешно завершена выгрузка", "Данные обновлены"};
    // Nine table lines and two closing ones. The log gets a single line with a wording of its own.
    EXPECT_EQ(scene.reporter.statuses, statuses);
    EXPECT_EQ(scene.reporter.logLines, std::vector<std::string>{"- экспорта данных кассира завершен"});
}

// The first run stamped sale 1 with today's date, so the selection takes it again, now with field
// 58 filled and CLOSED 1. Sale 2 keeps its earlier date and stays out. The file holds two records,
// not four: it is replaced, not appended to.
TEST(OperationalExport, ASecondRunTheSameDayWritesTheDaysRowsAgain) {
    Scene scene;
    ASSERT_TRUE(scene.run().succeeded);
    ASSERT_TRUE(scene.run().succeeded);
    EXPECT_EQ(fileContent(scene.folder() / "export_Sell5.txt"),
              record(63, {{1, "1"}, {36, "первая"}, {58, "05.03.2026"}, {59, "1"}}) +
                  record(63, {{1, "3"}, {58, "05.03.2026"}, {59, "0"}}));
    // Nine steps in each of two runs. The second nine are still called though no row has an empty
    // stamp left.
    EXPECT_EQ(scene.db.stampCount(), 18);
}

// On Windows a peer's EXPORT_SELL5.TXT and ours are one file; here the old one goes.
TEST(OperationalExport, ReplacesTheDaysFileWhateverItsCase) {
    Scene scene;
    fs::create_directories(scene.folder());
    // The temporary stream closes at the end of the statement, so the old content is on disk
    // before the run starts.
    std::ofstream(scene.folder() / "EXPORT_SELL5.TXT") << "old";
    std::ofstream(scene.folder() / "export_cupon5.txt") << "old";
    ASSERT_TRUE(scene.run().succeeded);
    const std::vector<std::string> names = namesIn(scene.folder());
    EXPECT_EQ(std::count(names.begin(), names.end(), "EXPORT_SELL5.TXT"), 0);
    // Where names are case-sensitive, a leftover EXPORT_SELL5.TXT would make this ten.
    EXPECT_EQ(names.size(), 9u);
    EXPECT_NE(fileContent(scene.folder() / "export_cupon5.txt"), "old");
}

// Every failure before the stamps leaves the rows unstamped, removes its
// temporary files, and says so on the status line and in the log.
TEST(OperationalExport, AFailureBeforeTheStampsStampsNothing) {
    struct Case {
        const char* name;
        std::function<fs::path(Scene&)> prepare;  // gives the folder to export to
        const char* mentions;
        bool daysFilesKept;  // whether the files of an earlier run stay untouched
    };
    const Case cases[] = {
        {"folder below a regular file",
         [](Scene& s) {
             // A regular file stands where a parent folder is needed, so creating Export below it
             // fails whatever the permissions are.
             std::ofstream(s.dir.path() / "plain") << "x";
             return s.dir.path() / "plain" / "Export";
         },
         "plain", true},
        {"a text holding a TAB",
         [](Scene& s) {
             // TAB separates the fields, so written as it is this text would shift every field
             // after it. The message has to lead to the value by table, key and field.
             setColumn(s.db.tables["SELL"][0], "NOTES", db::Value("a\tb"));
             return s.folder();
         },
         "таблица SELL, ключ 1, поле NOTES", true},
        {"a database error",
         [](Scene& s) {
             // PASSENGER is the sixth table read. That the earlier cupon file must survive shows
             // that no file is put in place until all tables have been read.
             s.db.failReading = "PASSENGER";
             return s.folder();
         },
         "connection lost", true},
        // Files before it are already in place; still nothing is stamped.
        {"a file that cannot be put in place",
         [](Scene& s) {
             // A folder takes the name of the target file. The folder inside keeps it from being
             // empty, so it can be neither replaced by a file nor removed by a plain remove.
             fs::create_directories(s.folder() / "export_BSOOrder5.txt" / "inside");
             return s.folder();
         },
         "export_BSOOrder5.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        fs::create_directories(scene.folder());
        std::ofstream(scene.folder() / "export_cupon5.txt") << "earlier run\t\n";
        // Runs after the earlier file is written, so a case can spoil a folder already in use. The
        // first case returns a different folder, which is why the run below gets its target
        // explicitly.
        const fs::path target = c.prepare(scene);

        const exchange::ExportResult result = scene.run(exchange::operationalExportPlan(), target);
        EXPECT_FALSE(result.succeeded);
        EXPECT_EQ(scene.db.stampCount(), 0);
        EXPECT_EQ(columnValue(scene.db.tables["SELL"][0], "DATE_REP"), db::Value());
        EXPECT_EQ(result.failure.rfind("- сбой экспорта данных кассира ", 0), 0u) << result.failure;
        EXPECT_NE(result.failure.find(c.mentions), std::string::npos) << result.failure;
        // Must be an ASSERT: calling back() on an empty vector is undefined.
        ASSERT_FALSE(scene.reporter.statuses.empty());
        EXPECT_EQ(scene.reporter.statuses.back(), result.failure);
        EXPECT_EQ(scene.reporter.logLines, std::vector<std::string>{result.failure});
        if (c.daysFilesKept) {
            EXPECT_EQ(fileContent(scene.folder() / "export_cupon5.txt"), "earlier run\t\n");
        }
        // A name with a leading dot is taken for a temporary file left behind. The listing works
        // in the first case too, because scene.folder() was created above even though the export
        // went elsewhere.
        for (const std::string& name : namesIn(scene.folder())) EXPECT_NE(name[0], '.') << name;
    }
}

// ------------------------------------------------------------- directories

TEST(DirectoryExport, WritesTwentyTwoFilesAndStampsItsOwnList) {
    Scene scene;
    scene.db.tables["USERS"] = {{{"IDUSERS", 1}, {"LOGIN", "admin"}, {"PASSWORD1", "$argon2id$hash"}}};
    // PERSON and COUNTRY are the two tables in which the lists differ: PERSON is written but never
    // stamped, COUNTRY is stamped but has no file. Both lists therefore have 22 entries, and a
    // change to one must not be copied blindly to the other.
    scene.db.tables["PERSON"] = {{{"IDPERSON", 12}}};
    scene.db.tables["COUNTRY"] = {{{"ID_AURA", 643}}};

    const exchange::ExportResult result = scene.run(exchange::directoryExportPlan(), scene.folder());
    ASSERT_TRUE(result.succeeded) << result.failure;

    std::vector<std::string> written;
    for (const fs::path& file : result.files) written.push_back(file.filename().string());
    const std::vector<std::string> expectedFiles = {
        "export_AIRCOMPANY5.txt", "export_BSO5.txt",         "export_CARRYTYPE5.txt",
        "export_CITY5.txt",       "export_CURRENCY5.txt",    "export_DOCUMENTTYPE5.txt",
        "export_INKASSACODE5.txt", "export_MENU5.txt",       "export_OPERATIONTYPE5.txt",
        "export_PAYTYPE5.txt",    "export_PERSENT5.txt",     "export_DOGOVOR5.txt",
        "export_DOGOVORTYPE5.txt", "export_PERSON5.txt",     "export_PKP5.txt",
        "export_PLACE5.txt",      "export_TARIFFTYPE5.txt",  "export_TRAIFF5.txt",
        "export_USERMENU5.txt",   "export_USERROLE5.txt",    "export_USERS5.txt",
        "export_Firm5.txt"};
    EXPECT_EQ(written, expectedFiles);
    // The users file carries what the table stores: the hash, nothing else.
    EXPECT_EQ(fileContent(scene.folder() / "export_USERS5.txt"),
              record(8, {{1, "1"}, {2, "admin"}, {5, "$argon2id$hash"}}));

    std::vector<std::string> stamps;
    // Takes the table names from the events, cutting the six characters of "stamp ". The order
    // matters as well: DOGOVOR is stamped before INKASSACODE but written after PERSENT.
    for (const std::string& e : scene.db.events)
        if (e.rfind("stamp ", 0) == 0) stamps.push_back(e.substr(6));
    const std::vector<std::string> expectedStamps = {
        "AIRCOMPANY", "BSO",     "CARRYTYPE", "CITY",     "COUNTRY",    "CURRENCY",
        "DOCUMENTTYPE", "DOGOVOR", "DOGOVORTYPE", "INKASSACODE", "MENU", "OPERATIONTYPE",
        "PAYTYPE",    "PERSENT", "PKP",       "PLACE",    "TARIFFTYPE", "TRAIFF",
        "USERMENU",   "USERROLE", "USERS",    "FIRM"};
    EXPECT_EQ(stamps, expectedStamps);
    EXPECT_EQ(columnValue(scene.db.tables["COUNTRY"][0], "DATE_REP"), kExportDate);
    EXPECT_EQ(columnValue(scene.db.tables["PERSON"][0], "DATE_REP"), db::Value());

    // 22 tables and two closing lines, so index 21 below is the last table. ASSERT guards the
    // indexing.
    ASSERT_EQ(scene.reporter.statuses.size(), 24u);
    EXPECT_EQ(scene.reporter.statuses.front(), "Выгружается AIRCOMPANY");
    EXPECT_EQ(scene.reporter.statuses[21], "Выгружается Firm");
    EXPECT_EQ(scene.reporter.statuses[22], "Успешно завершена выгрузка");
    EXPECT_EQ(scene.reporter.statuses[23], "Экспорт справочных данных завершен");
    EXPECT_EQ(scene.reporter.logLines, std::vector<std::string>{"Экспорт справочных данных завершен"});
}

// The failure line names the step: the table word while writing, the
// statement while stamping. (The x of "справочныx" is Latin.)
TEST(DirectoryExport, TheFailureLineNamesTheStep) {
    {
        Scene scene;
        // Firm is the last of the 22 files, so the failure comes after all the other tables were
        // read, and still nothing is stamped.
        scene.db.failReading = "FIRM";
        const auto result = scene.run(exchange::directoryExportPlan(), scene.folder());
        EXPECT_EQ(result.failure, "- сбой экспорта справочныx данных, таблица Firm connection lost");
        EXPECT_EQ(scene.db.stampCount(), 0);
    }
    {
        Scene scene;
        // By now the files are written. The message then carries the statement's words, "Update
        // DogovorType", in place of the bare table word.
        scene.db.failStamping = "DOGOVORTYPE";
        const auto result = scene.run(exchange::directoryExportPlan(), scene.folder());
        EXPECT_EQ(result.failure,
                  "- сбой экспорта справочныx данных, таблица Update DogovorType lock conflict");
        EXPECT_EQ(scene.db.stampCount(), 9);  // the eight before it, and the failing one
        EXPECT_EQ(scene.reporter.statuses.back(), result.failure);
        EXPECT_EQ(scene.reporter.logLines, std::vector<std::string>{result.failure});
    }
}

}  // namespace
