// The imports over real databases: a round trip between two offices, files
// a Windows peer writes, a broken day, the rules of overwriting and the
// special fields, and the right to change users and rights.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <tuple>

#include "exchange/export_source_db.h"
#include "exchange/importer_db.h"
#include "exchange/layouts.h"
#include "platform/text/cp1251.h"
#include "schema/money_columns.h"
#include "schema/password_hash.h"
#include "schema/upgrade.h"
#include "tests/exchange/exchange_db.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using exchange::ImportResult;
using exchange_test::date;
using exchange_test::Row;
using exchange_test::TestDatabase;
using Outcome = exchange::ImportResult::Outcome;
using ::testing::HasSubstr;

class SilentExport : public exchange::ExportReporter {
public:
    void showStatus(const std::string&) override {}
    void writeLog(const std::string&) override {}
};

class RecordingProgress : public exchange::ImportReporter {
public:
    std::vector<std::string> statuses;
    int filesStarted = 0;
    int progressCalls = 0;
    void showStatus(const std::string& text) override { statuses.push_back(text); }
    void fileStarted(std::size_t, std::size_t) override { ++filesStarted; }
    void progress(std::size_t, std::size_t) override { ++progressCalls; }
};

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    if (!fs::is_directory(folder)) return names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A record of `count` fields in Windows-1251, empty but for the given
// 1-based positions, ended as `end` says.
std::string record(std::size_t count, const std::map<std::size_t, std::string>& texts,
                   const std::string& end = "\n") {
    std::string line;
    for (std::size_t i = 1; i <= count; ++i) {
        auto it = texts.find(i);
        line += (it == texts.end() ? "" : it->second) + "\t";
    }
    return text::fromUtf8(line) + end;
}

void writeFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// Every table a file carries both ways (COUNTRY has no export).
std::vector<const exchange::TableLayout*> travellingTables() {
    std::vector<const exchange::TableLayout*> tables;
    for (const exchange::TableLayout* layout : exchange::allLayouts())
        if (layout->table != "COUNTRY") tables.push_back(layout);
    return tables;
}

std::vector<Row> tableRows(TestDatabase& db, const exchange::TableLayout& layout, bool onlyToExport) {
    const std::string table(layout.table);
    const std::string key(layout.key().column);
    std::string columns;
    for (const exchange::FieldSpec& field : layout.fields)
        columns += (columns.empty() ? "" : ", ") + std::string(field.column);
    return db.rows("select " + columns + " from " + table +
                   (onlyToExport ? " where DATE_REP is null or DATE_REP = '5.3.2026'" : "") + " order by " + key);
}

// Rows of tableRows() as the import stores them: amounts in whole kopecks.
std::vector<Row> amountsInKopecks(const exchange::TableLayout& layout, std::vector<Row> rows) {
    for (Row& row : rows)
        for (std::size_t i = 0; i < row.size(); ++i)
            row[i] = mvschema::moneyInKopecks(layout.table, layout.fields[i].column, row[i]);
    return rows;
}

// A folder of exchange files and a database to import them into, with the
// tables the files carry emptied.
struct Receiver {
    Receiver() : database(dir.path() / "receiver.fdb") {
        for (const exchange::TableLayout* layout : exchange::allLayouts())
            database.exec("delete from " + std::string(layout->table));
        database.commit();
        database.startBooksHere();
    }
    fs::path folder() const { return dir.path() / "Export"; }
    ImportResult run(const exchange::ImportPlan& plan, std::string_view day, exchange::ImportOptions options = {}) {
        return exchange::runImport(plan, database.work(), folder(), day, options, progress);
    }

    testing_support::TempDir dir;
    TestDatabase database;
    RecordingProgress progress;
};

// A record of `layout` holding the texts of the named columns.
std::string recordOf(const exchange::TableLayout& layout, const std::map<std::string, std::string>& columns) {
    std::map<std::size_t, std::string> texts;
    for (const auto& [column, text] : columns) texts[layout.indexOf(column) + 1] = text;
    return record(layout.fields.size(), texts);
}

exchange::ImportOptions administrator(bool allowOverwrite = false) {
    exchange::ImportOptions options;
    options.allowOverwrite = allowOverwrite;
    options.mayChangeAccess = true;
    return options;
}

// ------------------------------------------------------------ round trip

// One office exports everything of the day; another imports the files into
// an empty database and then holds every row exactly as the first had it
// when it wrote them.
TEST(ImportRoundTrip, EveryTableArrivesRowByRow) {
    Receiver receiver;
    TestDatabase sender(receiver.dir.path() / "sender.fdb");
    sender.makeFixtureOffice();
    // A second sale of two coupons with its route, tax and passenger, and a
    // sale exported on an earlier day, which does not travel again.
    sender.insert("SELL", {{"IDSELL", 1019}, {"IDBSO", 2}, {"IDOPERATIONTYPE", 2}, {"PASSENGER", 502},
                           {"SELLDATE", date(2026, 3, 5, 16, 20, 0)}, {"PRICE", -800.0}, {"CLOSED", 0}});
    sender.insert("CUPON", {{"CUPONID", 2002}, {"SELLID", 1019}, {"CUPONNUMBER", 1}, {"VSEGOSPASS", -400.5}});
    sender.insert("CUPON", {{"CUPONID", 2003}, {"SELLID", 1019}, {"CUPONNUMBER", 2}, {"VSEGOSPASS", -399.5}});
    sender.insert("TRACE", {{"IDTRACE", 702}, {"CITYFROM", 44}, {"IDSELL", 1019}});
    sender.insert("TAXES", {{"IDTAXES", 802}, {"TAXCODE", "RU"}, {"TAXSUMMA", 0.1}, {"IDSELL", 1019}});
    sender.insert("PASSENGER", {{"IDPASSENGER", 502}, {"IDDOCUMENTTYPE", 1}, {"PASSENGERNAME", "Сидоров С.С."},
                                {"DOCUMENTNUMBER", "654321"}});
    sender.insert("INKASSA", {{"IDINKASSA", 602}, {"IDPERSON", 12}, {"SUMMA", 100.0}, {"CODE", 3}});
    sender.insert("SELL", {{"IDSELL", 1000}, {"DATE_REP", date(2026, 3, 4)}, {"CLOSED", 1}});
    sender.commit();

    // Each table as it stands when its export writes it.
    std::map<std::string, std::vector<Row>> sent;
    SilentExport silent;
    for (const exchange::TableLayout* layout : exchange::directoryLayouts())
        sent[std::string(layout->table)] = tableRows(sender, *layout, true);
    ASSERT_TRUE(exchange::runDatabaseExport(exchange::directoryExportPlan(), sender.work(), silent,
                                            receiver.folder(), {2026, 3, 5})
                    .succeeded);
    for (const exchange::TableLayout* layout : exchange::operationalLayouts())
        sent[std::string(layout->table)] = tableRows(sender, *layout, true);
    ASSERT_TRUE(exchange::runDatabaseExport(exchange::operationalExportPlan(), sender.work(), silent,
                                            receiver.folder(), {2026, 3, 5})
                    .succeeded);

    const ImportResult directories = receiver.run(exchange::directoryImportPlan(), "5", administrator());
    ASSERT_EQ(directories.outcome, Outcome::Applied) << directories.message;
    EXPECT_EQ(directories.summary, "");
    const ImportResult operational = receiver.run(exchange::operationalImportPlan(), "5", administrator());
    ASSERT_EQ(operational.outcome, Outcome::Applied) << operational.message;
    EXPECT_EQ(operational.summary, "+ Импорт данных. добавлено: 2, перезаписано: 0");

    for (const exchange::TableLayout* layout : travellingTables()) {
        const std::string table(layout->table);
        ASSERT_FALSE(sent[table].empty()) << table;
        EXPECT_EQ(tableRows(receiver.database, *layout, false), amountsInKopecks(*layout, sent[table])) << table;
    }
    // Every file read went to the archive; the firm file once, with the first import.
    EXPECT_EQ(namesIn(receiver.folder()), std::vector<std::string>{});
    EXPECT_EQ(namesIn(exchange::archiveFolder(receiver.folder())).size(), 30u);
    EXPECT_EQ(operational.archived.size(), 8u);
}

// ------------------------------------------------------ offices trading days

// Two offices trading one day back and forth with overwriting on. Each
// export closes the sales it sends, so whatever a peer sends back arrives
// over closed rows, and the import must overwrite them as sent.
class TradingOffices : public ::testing::Test {
protected:
    using Sent = std::map<std::string, std::vector<Row>>;

    TradingOffices() : a(dir.path() / "a.fdb"), b(dir.path() / "b.fdb") {
        a.makeFixtureOffice();
        // 0.1 + 0.2 travels as "0,3": the echo of this sale differs from it.
        a.insert("SELL", {{"IDSELL", 1019}, {"IDBSO", 2}, {"IDOPERATIONTYPE", 1}, {"IDPERSON", 12},
                          {"BSONUMBER", "0012346"}, {"SELLDATE", date(2026, 3, 5, 16, 20, 0)},
                          {"PRICE", 0.1 + 0.2}, {"CLOSED", 0}});
        a.insert("BSOORDER", {{"IDBSOORDER", 302}, {"IDBSO", 2}, {"NUMBER", "0012346"}, {"IDPERSON", 12},
                              {"IDSELL", 1019}, {"BSODATAOUT", date(2026, 3, 5)}, {"CLOSED", 0}});
        a.commit();
        for (const exchange::TableLayout* layout : exchange::allLayouts())
            b.exec("delete from " + std::string(layout->table));
        b.commit();
        a.startBooksHere();
        b.startBooksHere();
    }

    fs::path inboxOf(const TestDatabase& office) const {
        return dir.path() / (&office == &a ? "a" : "b");
    }

    // Both exports of day 5 from `office` into the inbox of `to`; gives each
    // table as it stood when its file was written.
    Sent exportDay(TestDatabase& office, const TestDatabase& to) {
        Sent sent;
        SilentExport silent;
        for (const exchange::ExportPlan* plan :
             {&exchange::directoryExportPlan(), &exchange::operationalExportPlan()}) {
            for (const exchange::TableLayout* layout : plan == &exchange::directoryExportPlan()
                                                           ? exchange::directoryLayouts()
                                                           : exchange::operationalLayouts())
                sent[std::string(layout->table)] = tableRows(office, *layout, true);
            const exchange::ExportResult result = exchange::runDatabaseExport(
                *plan, office.work(), silent, inboxOf(to), {2026, 3, 5, 18, 0, 0});
            EXPECT_TRUE(result.succeeded) << result.failure;
        }
        return sent;
    }

    // Both imports of day 5 from the inbox of `office`, overwriting; gives
    // the operational import's result.
    ImportResult importDay(TestDatabase& office) {
        RecordingProgress progress;
        const ImportResult directories =
            exchange::runImport(exchange::directoryImportPlan(), office.work(), inboxOf(office),
                                "5", administrator(true), progress);
        EXPECT_EQ(directories.outcome, Outcome::Applied) << directories.message;
        return exchange::runImport(exchange::operationalImportPlan(), office.work(),
                                   inboxOf(office), "5", administrator(true), progress);
    }

    // What the server says to a change made outside the import, "" when done.
    static std::string refusal(TestDatabase& office, const std::string& sql) {
        try {
            office.exec(sql);
            return "";
        } catch (const db::Error& e) {
            return e.what();
        }
    }

    testing_support::TempDir dir;
    TestDatabase a;
    TestDatabase b;
};

TEST_F(TradingOffices, TheEchoOfADayArrivesWholeOverClosedRows) {
    exportDay(a, b);
    const ImportResult atB = importDay(b);
    ASSERT_EQ(atB.outcome, Outcome::Applied) << atB.message;
    Sent sentByB = exportDay(b, a);

    // A's export closed its sales; the echo's amount is the 15-digit one.
    ASSERT_EQ(a.rows("select IDSELL, CLOSED from SELL order by IDSELL"),
              (std::vector<Row>{{db::Value(1017), db::Value(1)}, {db::Value(1019), db::Value(1)}}));
    ASSERT_NE(a.value("select PRICE from SELL where IDSELL = 1019"), db::Value(0.3));

    const ImportResult atA = importDay(a);
    ASSERT_EQ(atA.outcome, Outcome::Applied) << atA.message;
    EXPECT_EQ(atA.summary, "+ Импорт данных. добавлено: 0, перезаписано: 2");
    // Every row is A's again exactly as B sent it: the sales open, the
    // amount as the file wrote it.
    for (const exchange::TableLayout* layout : travellingTables()) {
        const std::string table(layout->table);
        ASSERT_FALSE(sentByB[table].empty()) << table;
        EXPECT_EQ(tableRows(a, *layout, false), sentByB[table]) << table;
    }
    EXPECT_EQ(a.rows("select IDSELL, CLOSED, PRICE from SELL order by IDSELL"),
              (std::vector<Row>{{db::Value(1017), db::Value(0), db::Value(1500.0)},
                                {db::Value(1019), db::Value(0), db::Value(0.3)}}));
}

TEST_F(TradingOffices, APeersCorrectionOverwritesAClosedSaleAndBlank) {
    exportDay(a, b);
    ASSERT_EQ(importDay(b).outcome, Outcome::Applied);
    // B closes the period over what it received.
    b.exec("update SELL set CLOSED = 1");
    b.exec("update BSOORDER set CLOSED = 1");
    b.commit();
    ASSERT_THAT(refusal(b, "update SELL set NOTES = 'local' where IDSELL = 1017"),
                HasSubstr("откройте период"));
    ASSERT_THAT(refusal(b, "update BSOORDER set IDPERSON = 13 where IDBSOORDER = 302"),
                HasSubstr("откройте период"));
    b.work().rollback();

    // A opens the sale its export closed, corrects it and hands the blank
    // on; both travel again that day.
    a.exec("update SELL set CLOSED = 0 where IDSELL = 1017");
    a.exec("update SELL set NOTES = 'исправлено', PRICE = 1600 where IDSELL = 1017");
    a.exec("update BSOORDER set IDPERSON = 13 where IDBSOORDER = 302");
    a.commit();
    exportDay(a, b);
    const ImportResult atB = importDay(b);
    ASSERT_EQ(atB.outcome, Outcome::Applied) << atB.message;
    EXPECT_EQ(atB.overwritten, 2);
    EXPECT_EQ(b.rows("select NOTES, PRICE, CLOSED from SELL where IDSELL = 1017"),
              (std::vector<Row>{{db::Value("исправлено"), db::Value(1600.0), db::Value(0)}}));
    EXPECT_EQ(b.rows("select IDPERSON, CLOSED from BSOORDER where IDBSOORDER = 302"),
              (std::vector<Row>{{db::Value(13), db::Value(0)}}));

    // The import's leave ended with its step, the transaction going on:
    // closed again, the rows refuse every other change made in it.
    b.exec("update SELL set CLOSED = 1 where IDSELL = 1017");
    b.exec("update BSOORDER set CLOSED = 1 where IDBSOORDER = 302");
    EXPECT_THAT(refusal(b, "update SELL set NOTES = 'local' where IDSELL = 1017"),
                HasSubstr("откройте период"));
    EXPECT_THAT(refusal(b, "update BSOORDER set IDPERSON = 12 where IDBSOORDER = 302"),
                HasSubstr("откройте период"));
}

// A peer's old directory may keep a pay kind under a key other than its
// code; it is stored as sent.
TEST(ImportDirectories, APayKindWhoseCodeIsNotItsKeyIsStoredAsSent) {
    Receiver receiver;
    writeFile(receiver.folder() / "export_PAYTYPE5.txt",
              record(6, {{1, "20"}, {2, "Чек"}, {3, "2"}}) +
                  record(7, {{1, "21"}, {2, "Карта"}, {3, "1"}, {7, "CARD"}}));
    const ImportResult result = receiver.run(exchange::directoryImportPlan(), "5");
    ASSERT_EQ(result.outcome, Outcome::Applied) << result.message;
    EXPECT_EQ(
        receiver.database.rows(
            "select IDPAYTYPE, PAYTYPENAME, PAYCODE, ENGNAME from PAYTYPE order by 1"),
        (std::vector<Row>{{db::Value(20), db::Value("Чек"), db::Value(2), db::Value()},
                          {db::Value(21), db::Value("Карта"), db::Value(1), db::Value("CARD")}}));
}

// ------------------------------------------------------- files of a peer

// An office on Windows names its files in any case and may end its lines
// with CR LF; both read as the format's own.
TEST(ImportPeerFiles, NamesInAnyCaseAndCrLfLineEnds) {
    Receiver receiver;
    writeFile(receiver.folder() / "EXPORT_SELL7.TXT",
              record(63, {{1, "3001"}, {11, "07.03.2026"}, {29, "1500,5"}, {36, "Заметка"}, {59, "1"}}, "\r\n") +
                  record(63, {{1, "3002"}, {19, "12,5"}}, "\r\n"));
    writeFile(receiver.folder() / "export_CUPON7.txt",
              record(41, {{1, "4001"}, {2, "3001"}, {4, "1"}, {36, "08.03.2026 6:30:00"}}, "\r\n"));
    writeFile(receiver.folder() / "Export_Trace7.Txt", record(6, {{1, "5001"}, {2, "44"}, {3, "3001"}}, "\r\n"));

    const ImportResult result = receiver.run(exchange::operationalImportPlan(), "7");
    ASSERT_EQ(result.outcome, Outcome::Applied) << result.message;
    TestDatabase& db = receiver.database;
    EXPECT_EQ(db.rows("select IDSELL, SELLDATE, PRICE, NOTES, CLOSED, PERSENT from SELL order by IDSELL"),
              (std::vector<Row>{
                  {db::Value(3001), date(2026, 3, 7), db::Value(1500.5), db::Value("Заметка"), db::Value(0), db::Value()},
                  {db::Value(3002), db::Value(), db::Value(), db::Value(), db::Value(0), db::Value::numeric(125, 1)}}));
    EXPECT_EQ(db.rows("select SELLID, DATEDEPART from CUPON"),
              (std::vector<Row>{{db::Value(3001), date(2026, 3, 8, 6, 30, 0)}}));
    EXPECT_EQ(db.value("select IDSELL from TRACE where IDTRACE = 5001"), db::Value(3001));
    EXPECT_EQ(namesIn(exchange::archiveFolder(receiver.folder())),
              (std::vector<std::string>{"EXPORT_SELL7.TXT", "Export_Trace7.Txt", "export_CUPON7.txt"}));
}

// --------------------------------------------------------- a broken day

// A broken record anywhere in the day: nothing of the day is applied, the
// files stay, the failure line names the file, the word and the key, and
// the transaction works on.
TEST(ImportBrokenDay, NothingOfTheDayIsApplied) {
    struct Case {
        const char* name;
        std::string passengers;  // the day's passenger file
        const char* mentions;
        const char* key;
    };
    const Case cases[] = {
        {"a date that is no date", record(12, {{1, "501"}}) + record(12, {{1, "502"}, {11, "31.02.2026"}}),
         "export_Passenger9.txt, строка 2", "502"},
        {"a record that lacks fields", record(12, {{1, "501"}}) + text::fromUtf8("503\t\t1\t\n"),
         "ключ 503", "503"},
        {"a key that is no number", record(12, {{1, "501"}}) + record(12, {{1, "5x4"}}), "строка 2", "5x4"},
        // Saved by an editor in UTF-8: refused whole, naming the encoding.
        {"a file in UTF-8", text::toUtf8(record(12, {{1, "501"}}) + record(12, {{1, "504"}, {5, "Иванов"}})),
         "export_Passenger9.txt, строка 2: текст в кодировке UTF-8", "504"},
        {"UTF-8 lines with one Windows-1251 line",
         text::toUtf8(record(12, {{1, "501"}, {4, "ООО Ромашка"}})) + record(12, {{1, "504"}, {5, "Иванов"}}),
         "export_Passenger9.txt, строка 1: текст в кодировке UTF-8", "501"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Receiver receiver;
        receiver.database.insert("SELL", {{"IDSELL", 1}, {"NOTES", "before"}});
        receiver.database.commit();
        writeFile(receiver.folder() / "export_Sell9.txt", record(63, {{1, "3001"}}) + record(63, {{1, "3002"}}));
        writeFile(receiver.folder() / "export_cupon9.txt", record(41, {{1, "4001"}, {2, "3001"}}));
        writeFile(receiver.folder() / "export_Passenger9.txt", c.passengers);
        const std::vector<std::string> files = namesIn(receiver.folder());

        const ImportResult result = receiver.run(exchange::operationalImportPlan(), "9");
        ASSERT_EQ(result.outcome, Outcome::Failed);
        EXPECT_EQ(result.message.rfind("- Ошибка импорта данных ", 0), 0u) << result.message;
        EXPECT_NE(result.message.find(c.mentions), std::string::npos) << result.message;
        EXPECT_NE(result.message.find(std::string(", passenger, ID = ") + c.key), std::string::npos)
            << result.message;
        TestDatabase& db = receiver.database;
        EXPECT_EQ(db.value("select count(*) from SELL"), db::Value(1));
        EXPECT_EQ(db.value("select count(*) from CUPON"), db::Value(0));
        EXPECT_EQ(db.value("select count(*) from PASSENGER"), db::Value(0));
        EXPECT_EQ(namesIn(receiver.folder()), files);
        EXPECT_FALSE(fs::exists(exchange::archiveFolder(receiver.folder())));
        ASSERT_TRUE(db.work().active());
        db.exec("update SELL set NOTES = 'after' where IDSELL = 1");
        EXPECT_EQ(db.value("select NOTES from SELL where IDSELL = 1"), db::Value("after"));
    }
}

TEST(ImportBrokenDay, ARowTheDatabaseRefusesNamesItsFileAndKey) {
    Receiver receiver;
    writeFile(receiver.folder() / "export_Sell3.txt", record(63, {{1, "3001"}}));
    // A route point must belong to a sale.
    writeFile(
        receiver.folder() / "export_trace3.txt",
        record(6, {{1, "5000"}, {2, "44"}, {3, "3001"}}) + record(6, {{1, "5001"}, {2, "44"}}));
    const std::vector<std::string> files = namesIn(receiver.folder());
    const ImportResult operational = receiver.run(exchange::operationalImportPlan(), "3");
    ASSERT_EQ(operational.outcome, Outcome::Failed);
    EXPECT_NE(operational.message.find("файл export_trace3.txt, строка 2, ключ 5001"),
              std::string::npos)
        << operational.message;
    EXPECT_NE(operational.message.find(", trace, ID = 5001"), std::string::npos) << operational.message;
    // The day is rolled back whole and its files wait where they were.
    EXPECT_EQ(receiver.database.value("select count(*) from SELL"), db::Value(0));
    EXPECT_EQ(receiver.database.value("select count(*) from TRACE"), db::Value(0));
    EXPECT_EQ(namesIn(receiver.folder()), files);
}

// A text longer than its column (counted in characters, trailing blanks
// aside, as an edit counts it) fails the day with the words an edit gets,
// naming the file, the line, the key and the field; nothing of the day is
// stored and its files wait.
TEST(ImportBrokenDay, ATextLongerThanItsColumnNamesTheField) {
    const std::string thirty = "ООО Ромашка и партнёры по делу";  // SELL.FIRM holds 30
    ASSERT_EQ(text::fromUtf8(thirty).size(), 30u);
    std::string long284;
    for (int i = 0; i < 284; ++i) long284 += "Ж";
    const struct {
        const char* name;
        std::string firm;
        const char* mentions;  // nullptr: the day is applied
    } cases[] = {
        {"as long as its column", thirty, nullptr},
        {"trailing blanks beyond it", thirty + "   ", nullptr},
        {"one character more", thirty + "!",
         "файл export_Sell9.txt, строка 2, ключ 3002: \"ООО Ромашка и партнёры по делу!\" не умещается: длина "
         "больше 30 (поле FIRM), sell, ID = 3002"},
        {"284 characters", long284,
         "файл export_Sell9.txt, строка 2, ключ 3002: \"ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ… (обрезано, "
         "всего знаков: 284)\" не умещается: длина больше 30 (поле FIRM)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Receiver receiver;
        writeFile(receiver.folder() / "export_Sell9.txt",
                  record(63, {{1, "3001"}}) + record(63, {{1, "3002"}, {14, c.firm}}));
        writeFile(receiver.folder() / "export_cupon9.txt", record(41, {{1, "4001"}, {2, "3001"}}));
        const std::vector<std::string> files = namesIn(receiver.folder());
        const ImportResult result = receiver.run(exchange::operationalImportPlan(), "9");
        TestDatabase& db = receiver.database;
        if (!c.mentions) {
            ASSERT_EQ(result.outcome, Outcome::Applied) << result.message;
            EXPECT_EQ(db.value("select FIRM from SELL where IDSELL = 3002"), db::Value(thirty));
            continue;
        }
        ASSERT_EQ(result.outcome, Outcome::Failed);
        EXPECT_THAT(result.message, HasSubstr(c.mentions));
        EXPECT_EQ(db.value("select count(*) from SELL"), db::Value(0));
        EXPECT_EQ(db.value("select count(*) from CUPON"), db::Value(0));
        EXPECT_EQ(namesIn(receiver.folder()), files);
    }
}

// A line of 50 MB (a damaged or crafted file) gives a short failure line
// naming the file, the line and the start of the key.
TEST(ImportBrokenDay, AHugeLineGivesAShortMessage) {
    constexpr std::size_t kHuge = 50'000'000;
    const struct {
        const char* name;
        std::string line;
        std::string keyStart;
    } cases[] = {
        {"a key of 50 MB", std::string(kHuge, '7') + std::string(63, '\t') + "\n",
         std::string(40, '7')},
        {"a line of 50 MB without a TAB", "3001" + std::string(kHuge, '\x01') + "\n",
         "3001\\x01\\x01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Receiver receiver;
        writeFile(receiver.folder() / "export_Sell9.txt", c.line);
        const ImportResult result = receiver.run(exchange::operationalImportPlan(), "9");
        ASSERT_EQ(result.outcome, Outcome::Failed);
        EXPECT_LT(result.message.size(), 600u) << result.message.substr(0, 600);
        EXPECT_THAT(result.message, HasSubstr("export_Sell9.txt, строка 1"));
        EXPECT_THAT(result.message, HasSubstr(", sell, ID = " + c.keyStart));
        EXPECT_THAT(result.message, HasSubstr("… (обрезано, всего знаков: "));
    }
}

TEST(ImportBrokenDay, ADayThatIsNoDayIsRefused) {
    Receiver receiver;
    writeFile(receiver.folder() / "export_Sell5.txt", record(63, {{1, "3001"}}));
    for (const char* day : {"", "05", "32", "0", "../5", "5 "}) {
        const ImportResult result = receiver.run(exchange::operationalImportPlan(), day);
        EXPECT_EQ(result.outcome, Outcome::Refused) << day;
        EXPECT_NE(result.message.find("от 1 до 31"), std::string::npos) << result.message;
    }
    EXPECT_EQ(receiver.database.value("select count(*) from SELL"), db::Value(0));
}

// ------------------------------------------------------------ the rules

struct RulesCase {
    const char* name;
    bool allowOverwrite;
    const char* saleNotes;  // of the sale that existed
    const char* firmName;   // of the firm that existed
    long overwritten;
};

class ImportRules : public ::testing::TestWithParam<RulesCase> {};

// Existing operational rows and firms follow the office's setting; directory
// rows are always overwritten; an imported sale is open; an empty sale of a
// coupon keeps the coupon's; a passenger gets document type and number 1.
TEST_P(ImportRules, OverwritingAndTheFieldsThisOfficeSets) {
    const RulesCase& c = GetParam();
    Receiver receiver;
    TestDatabase& db = receiver.database;
    db.insert("SELL", {{"IDSELL", 1017}, {"NOTES", "local"}, {"CLOSED", 0}});
    db.insert("CUPON", {{"CUPONID", 2005}, {"SELLID", 1017}, {"PRICE", 1.0}});
    db.insert("FIRM", {{"IDFIRM", 55}, {"FIRMNAME", "Local firm"}});
    db.insert("AIRCOMPANY", {{"IDAIRCOMPANY", 7}, {"AIRCOMPANYNAME", "Local air"}});
    db.commit();
    writeFile(receiver.folder() / "export_AIRCOMPANY4.txt", record(7, {{1, "7"}, {2, "Remote air"}}));
    writeFile(receiver.folder() / "export_Firm4.txt", record(6, {{1, "55"}, {2, "Remote firm"}}));
    writeFile(receiver.folder() / "export_Sell4.txt",
              record(63, {{1, "1017"}, {36, "remote"}, {59, "1"}}) + record(63, {{1, "1020"}, {59, "1"}}));
    writeFile(receiver.folder() / "export_cupon4.txt", record(41, {{1, "2005"}, {15, "2"}}));
    writeFile(receiver.folder() / "export_Passenger4.txt", record(12, {{1, "505"}, {5, "Петрова"}}));

    ASSERT_EQ(receiver.run(exchange::directoryImportPlan(), "4", administrator(c.allowOverwrite)).outcome,
              Outcome::Applied);
    const ImportResult result = receiver.run(exchange::operationalImportPlan(), "4", administrator(c.allowOverwrite));
    ASSERT_EQ(result.outcome, Outcome::Applied) << result.message;
    EXPECT_EQ(result.added, 1);
    EXPECT_EQ(result.overwritten, c.overwritten);

    EXPECT_EQ(db.value("select AIRCOMPANYNAME from AIRCOMPANY where IDAIRCOMPANY = 7"), db::Value("Remote air"));
    EXPECT_EQ(db.value("select FIRMNAME from FIRM where IDFIRM = 55"), db::Value(c.firmName));
    EXPECT_EQ(db.rows("select IDSELL, NOTES, CLOSED from SELL order by IDSELL"),
              (std::vector<Row>{{db::Value(1017), db::Value(c.saleNotes), db::Value(0)},
                                {db::Value(1020), db::Value(), db::Value(0)}}));
    EXPECT_EQ(db.rows("select SELLID, PRICE from CUPON"),
              (std::vector<Row>{{db::Value(1017), db::Value(c.allowOverwrite ? 2.0 : 1.0)}}));
    EXPECT_EQ(db.rows("select IDDOCUMENTTYPE, DOCUMENTNUMBER, PASSENGERNAME from PASSENGER"),
              (std::vector<Row>{{db::Value(1), db::Value("1"), db::Value("Петрова")}}));
}

INSTANTIATE_TEST_SUITE_P(
    Setting, ImportRules,
    ::testing::Values(RulesCase{"KeepExisting", false, "local", "Local firm", 0},
                      RulesCase{"Overwrite", true, "remote", "Remote firm", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ money

// A peer's amounts with a fraction of a kopeck (an office on an old version
// stored what it computed) are stored here in whole kopecks, halves away
// from zero; percentages and the foreign-currency fare come as sent.
struct MoneyCase {
    const char* word;    // the file's table word
    const char* column;  // its column
    const char* text;    // as the file carries it
    double stored;
};

const MoneyCase kMoneyCases[] = {
    {"Sell", "PRICE", "2000,005", 2000.01},
    {"Sell", "VSEGO", "-1234,495", -1234.50},
    {"Sell", "COMMISIONP", "0,0049996", 0.01},  // a kopeck held as its binary neighbour
    {"Sell", "ITOGO", "1271,53", 1271.53},
    {"Sell", "CURS", "12,3456", 12.3456},
    {"cupon", "COMMISION", "37,035", 37.04},
    {"cupon", "COMMISION", "-37,035", -37.04},
    {"cupon", "SBORVPDP", "0,004", 0.0},
    {"cupon", "PERSENT", "3,125", 3.125},
    {"taxes", "TAXSUMMA", "0,125", 0.13},
    {"Inkassa", "SUMMA", "-500,005", -500.01},
};

TEST(ImportMoney, AmountsAreStoredInWholeKopecks) {
    Receiver receiver;
    std::map<std::string, std::string> files;
    int key = 3000;
    for (const MoneyCase& c : kMoneyCases) {
        const exchange::TableLayout& layout = *exchange::findLayout(c.word);
        files[c.word] += record(layout.fields.size(), {{1, std::to_string(++key)}, {layout.indexOf(c.column) + 1, c.text}});
    }
    for (const auto& [word, lines] : files) writeFile(receiver.folder() / ("export_" + word + "4.txt"), lines);
    const ImportResult result = receiver.run(exchange::operationalImportPlan(), "4", administrator());
    ASSERT_EQ(result.outcome, Outcome::Applied) << result.message;
    key = 3000;
    for (const MoneyCase& c : kMoneyCases) {
        const exchange::TableLayout& layout = *exchange::findLayout(c.word);
        const db::Value stored =
            receiver.database.value("select " + std::string(c.column) + " from " + std::string(layout.table) +
                                    " where " + std::string(layout.key().column) + " = " + std::to_string(++key));
        EXPECT_DOUBLE_EQ(stored.toDouble(), c.stored) << c.word << " " << c.column << " " << c.text;
    }
}

// A peer's sale whose amounts carry half kopecks: each coupon's totals are
// its rounded parts and the sale's sums its rounded coupons, so the stored
// sale adds up to its coupons to the kopeck; a fee the sale holds alone
// stays its own amount. Values are read back as the doubles stored.
TEST(ImportMoney, ASalesSumsAreItsRoundedCoupons) {
    Receiver receiver;
    const exchange::TableLayout& sell = *exchange::findLayout("Sell");
    const exchange::TableLayout& cupon = *exchange::findLayout("cupon");
    const auto line = recordOf;
    writeFile(receiver.folder() / "export_Sell4.txt",
              line(sell, {{"IDSELL", "4001"}, {"PRICE", "2000,01"}, {"ITOGO", "2000,01"}, {"VSEGO", "1900,01"},
                          {"COMMISION", "100"}, {"AGS", "150,005"}}) +
                  line(sell, {{"IDSELL", "4002"}, {"PRICE", "8641,98"}, {"TAXRU", "1234,56"}, {"ITOGO", "9876,54"},
                              {"VSEGO", "9876,54"}}));
    writeFile(receiver.folder() / "export_cupon4.txt",
              line(cupon, {{"CUPONID", "5001"}, {"SELLID", "4001"}, {"PRICE", "1000,005"}, {"ITOGO", "1000,005"},
                           {"COMMISION", "50"}, {"VSEGO", "950,005"}}) +
                  line(cupon, {{"CUPONID", "5002"}, {"SELLID", "4001"}, {"PRICE", "1000,005"},
                               {"ITOGO", "1000,005"}, {"COMMISION", "50"}, {"VSEGO", "950,005"}}) +
                  line(cupon, {{"CUPONID", "5003"}, {"SELLID", "4002"}, {"PRICE", "8641,98"}, {"TAXRU", "1234,56"},
                               {"ITOGO", "9876,54"}, {"VSEGO", "9876,54"}}));
    const ImportResult result = receiver.run(exchange::operationalImportPlan(), "4", administrator());
    ASSERT_EQ(result.outcome, Outcome::Applied) << result.message;

    auto stored = [&](const std::string& sql) { return receiver.database.value(sql).toDouble(); };
    struct Expected {
        const char* column;
        double sale4001, coupon5001, sale4002;
    };
    const Expected expected[] = {
        {"PRICE", 2000.02, 1000.01, 8641.98},  {"ITOGO", 2000.02, 1000.01, 9876.54},
        {"COMMISION", 100, 50, 0},             {"VSEGO", 1900.02, 950.01, 9876.54},
        {"TAXRU", 0, 0, 1234.56},
    };
    for (const Expected& e : expected) {
        const std::string column(e.column);
        // Exactly: a stored 9876.540000000001 is a fault.
        EXPECT_EQ(stored("select coalesce(" + column + ", 0) from SELL where IDSELL = 4001"), e.sale4001) << column;
        EXPECT_EQ(stored("select coalesce(" + column + ", 0) from CUPON where CUPONID = 5001"), e.coupon5001)
            << column;
        EXPECT_EQ(stored("select coalesce(" + column + ", 0) from SELL where IDSELL = 4002"), e.sale4002) << column;
        // The sale is its coupons, to the kopeck.
        for (const char* sale : {"4001", "4002"}) {
            long long coupons = 0;
            for (const Row& coupon : receiver.database.rows("select coalesce(" + column +
                                                            ", 0) from CUPON where SELLID = " + sale))
                coupons += std::llround(coupon[0].toDouble() * 100);
            EXPECT_EQ(std::llround(stored("select coalesce(" + column + ", 0) from SELL where IDSELL = " + sale) * 100),
                      coupons)
                << column << " of " << sale;
        }
    }
    EXPECT_EQ(stored("select AGS from SELL where IDSELL = 4001"), 150.01) << "the sale's own fee";
    // ITOGO = fare + taxes and VSEGO = ITOGO - COMMISION on every coupon.
    for (const Row& c : receiver.database.rows("select coalesce(PRICE, 0), coalesce(TAXRU, 0), ITOGO, "
                                               "coalesce(COMMISION, 0), VSEGO from CUPON")) {
        auto k = [&c](std::size_t i) { return std::llround(c[i].toDouble() * 100); };
        EXPECT_EQ(k(2), k(0) + k(1));
        EXPECT_EQ(k(4), k(2) - k(3));
    }
}

// A sale stored before its coupons (by an earlier day's files, or a row of
// this office) follows them when they come: its sums are its rounded
// coupons, as if both had come in one day, so the day report (its sale
// rows) and the accounting report (its coupons) agree to the kopeck.
TEST(ImportMoney, ASaleStoredBeforeFollowsItsCouponsComingLater) {
    const exchange::TableLayout& sell = *exchange::findLayout("Sell");
    const exchange::TableLayout& cupon = *exchange::findLayout("cupon");
    for (const bool earlierDay : {true, false}) {
        SCOPED_TRACE(earlierDay ? "a sale of an earlier day's files" : "a sale this office stored");
        Receiver receiver;
        if (earlierDay) {
            writeFile(receiver.folder() / "export_Sell4.txt",
                      recordOf(sell, {{"IDSELL", "4001"}, {"PRICE", "1000,01"}, {"TAXRU", "0,01"}, {"ITOGO", "1000,02"}}));
            const ImportResult first = receiver.run(exchange::operationalImportPlan(), "4", administrator());
            ASSERT_EQ(first.outcome, Outcome::Applied) << first.message;
        } else {
            receiver.database.exec("insert into SELL (IDSELL, PRICE, TAXRU, ITOGO) values (4001, ?, ?, ?)",
                                   {1000.01, 0.01, 1000.02});
            receiver.database.commit();
        }
        std::string coupons;
        for (const char* key : {"5001", "5002"})
            coupons += recordOf(cupon, {{"CUPONID", key}, {"SELLID", "4001"}, {"PRICE", "500,005"},
                                        {"TAXRU", "0,005"}, {"ITOGO", "500,01"}});
        writeFile(receiver.folder() / "export_cupon5.txt", coupons);
        const ImportResult result = receiver.run(exchange::operationalImportPlan(), "5", administrator());
        ASSERT_EQ(result.outcome, Outcome::Applied) << result.message;

        const Row sale = receiver.database.rows("select PRICE, TAXRU, ITOGO from SELL where IDSELL = 4001").at(0);
        const Row sums = receiver.database.rows("select sum(PRICE), sum(TAXRU), sum(ITOGO) from CUPON").at(0);
        const double expected[] = {1000.02, 0.02, 1000.04};
        for (std::size_t i = 0; i < std::size(expected); ++i) {
            EXPECT_EQ(sale[i].toDouble(), expected[i]) << i;  // exactly
            EXPECT_EQ(std::llround(sums[i].toDouble() * 100), std::llround(expected[i] * 100)) << i;
        }
    }
}

// A sale made from a sales workbook keeps its service fee on the sale row
// alone and its coupon's total with the fee in. Such a total arrives as its
// rounded parts and fee, whether the coupon comes with its sale, on a later
// day or a day before it, and the sale's total is its coupon's.
TEST(ImportMoney, ATotalHoldingTheSalesOwnFeeIsItsRoundedPartsAndFee) {
    Receiver receiver;
    const exchange::TableLayout& sell = *exchange::findLayout("Sell");
    const exchange::TableLayout& cupon = *exchange::findLayout("cupon");
    const std::map<std::string, std::string> amounts = {{"PRICE", "1234,565"},   {"CKS", "100,005"},
                                                        {"ITOGO", "1384,575"},   {"COMMISION", "12,345"},
                                                        {"VSEGO", "1372,23"}};
    auto sale = [&](const char* key) {
        std::map<std::string, std::string> columns = amounts;
        columns["IDSELL"] = key;
        columns["AGS"] = "50,005";
        return recordOf(sell, columns);
    };
    auto coupon = [&](const char* key, const char* saleKey) {
        std::map<std::string, std::string> columns = amounts;
        columns["CUPONID"] = key;
        columns["SELLID"] = saleKey;
        return recordOf(cupon, columns);
    };
    writeFile(receiver.folder() / "export_cupon3.txt", coupon("5003", "4003"));
    writeFile(receiver.folder() / "export_Sell4.txt", sale("4001") + sale("4002") + sale("4003"));
    writeFile(receiver.folder() / "export_cupon4.txt", coupon("5001", "4001"));
    writeFile(receiver.folder() / "export_cupon5.txt", coupon("5002", "4002"));
    for (const char* day : {"3", "4", "5"}) {
        const ImportResult result = receiver.run(exchange::operationalImportPlan(), day, administrator());
        ASSERT_EQ(result.outcome, Outcome::Applied) << day << ": " << result.message;
    }

    struct Expected {
        const char* column;
        double stored;
    };
    const Expected expected[] = {
        {"PRICE", 1234.57}, {"CKS", 100.01}, {"ITOGO", 1384.59}, {"COMMISION", 12.35}, {"VSEGO", 1372.24},
    };
    for (const char* row : {"SELL where IDSELL = 4001", "SELL where IDSELL = 4002", "SELL where IDSELL = 4003",
                            "CUPON where CUPONID = 5001", "CUPON where CUPONID = 5002",
                            "CUPON where CUPONID = 5003"})
        for (const Expected& e : expected)
            EXPECT_EQ(receiver.database.value("select " + std::string(e.column) + " from " + row).toDouble(),
                      e.stored)
                << row << ", " << e.column;
    EXPECT_EQ(receiver.database.rows("select distinct AGS from SELL"), (std::vector<Row>{{50.01}}));
}

// A row's values as amounts, for readable failures.
std::vector<double> amountsOf(const Row& row) {
    std::vector<double> amounts;
    for (const db::Value& value : row) amounts.push_back(value.toDouble());
    return amounts;
}

// A peer's sale and its coupons, whatever days bring them: once its coupons
// are here, the sale's sums are theirs, each coupon in whole kopecks, and
// the row adds up in itself. Each coupon is 500.005 + 0.005 (ITOGO 500.01,
// commission 25); the sale as the peer summed them. An amount stored on an
// earlier day was rounded then, half a kopeck per row, which must not leave
// the sale on its earlier figure.
struct CouponDaysCase {
    const char* what;
    int coupons;
    // The day files: whether the sale's record is in it, and which coupons (1-based).
    std::vector<std::pair<bool, std::vector<int>>> days;
};

const CouponDaysCase kCouponDays[] = {
    {"all in one day", 2, {{true, {1, 2}}}},
    {"the sale first, every coupon a day later", 2, {{true, {}}, {false, {1, 2}}}},
    {"coupons in two parts", 2, {{true, {1}}, {false, {2}}}},
    {"three coupons, two then one", 3, {{true, {1, 2}}, {false, {3}}}},
    {"three coupons, one a day", 3, {{true, {1}}, {false, {2}}, {false, {3}}}},
    {"four coupons, three then one", 4, {{true, {1, 2, 3}}, {false, {4}}}},
    {"four coupons, one a day", 4, {{true, {1}}, {false, {2}}, {false, {3}}, {false, {4}}}},
    {"five coupons, four then one", 5, {{true, {1, 2, 3, 4}}, {false, {5}}}},
    {"the coupons a day before their sale", 2, {{false, {1, 2}}, {true, {}}}},
};

TEST(ImportMoney, ASalesSumsFollowItsCouponsWhateverDaysBringThem) {
    const exchange::TableLayout& sell = *exchange::findLayout("Sell");
    const exchange::TableLayout& cupon = *exchange::findLayout("cupon");
    const auto text = db::formatNumber;  // with a decimal comma, as the peer writes
    for (const CouponDaysCase& c : kCouponDays) {
        SCOPED_TRACE(c.what);
        Receiver receiver;
        const int n = c.coupons;
        const std::string saleRecord =
            recordOf(sell, {{"IDSELL", "4001"}, {"PRICE", text(n * 500.005)}, {"TAXRU", text(n * 0.005)},
                            {"ITOGO", text(n * 500.01)}, {"COMMISION", text(n * 25.0)},
                            {"VSEGO", text(n * 475.01)}, {"VSEGOSPASS", text(n * 500.01)}});
        int day = 4;
        for (const auto& [withSale, coupons] : c.days) {
            const std::string suffix = std::to_string(day++);
            if (withSale) writeFile(receiver.folder() / ("export_Sell" + suffix + ".txt"), saleRecord);
            std::string lines;
            for (const int coupon : coupons)
                lines += recordOf(cupon, {{"CUPONID", std::to_string(5000 + coupon)}, {"SELLID", "4001"},
                                          {"PRICE", "500,005"}, {"TAXRU", "0,005"}, {"ITOGO", "500,01"},
                                          {"COMMISION", "25"}, {"VSEGO", "475,01"}, {"VSEGOSPASS", "500,01"}});
            if (!lines.empty()) writeFile(receiver.folder() / ("export_cupon" + suffix + ".txt"), lines);
            const ImportResult result = receiver.run(exchange::operationalImportPlan(), suffix, administrator());
            ASSERT_EQ(result.outcome, Outcome::Applied) << suffix << ": " << result.message;
        }

        struct Expected {
            const char* column;
            double coupon;  // each coupon, in kopecks; the sale n of them
        };
        const Expected expected[] = {{"PRICE", 500.01},    {"TAXRU", 0.01},  {"ITOGO", 500.02},
                                     {"COMMISION", 25},    {"VSEGO", 475.02}, {"VSEGOSPASS", 500.02}};
        for (const Expected& e : expected) {
            const std::string column(e.column);
            EXPECT_EQ(receiver.database.rows("select distinct " + column + " from CUPON"),
                      (std::vector<Row>{{e.coupon}}))
                << column;
            // Exactly: n coupons' kopecks, not their doubles added.
            EXPECT_EQ(receiver.database.value("select " + column + " from SELL").toDouble(),
                      mvschema::amountOf(n * mvschema::kopecksOf(e.coupon)))
                << column;
        }
        const Row sale = receiver.database.rows("select PRICE, TAXRU, ITOGO, COMMISION, VSEGO, VSEGOSPASS "
                                                "from SELL").at(0);
        auto k = [&sale](std::size_t i) { return mvschema::kopecksOf(sale[i].toDouble()); };
        EXPECT_EQ(k(2), k(0) + k(1)) << "ITOGO is the fare and the tax";
        EXPECT_EQ(k(4), k(2) - k(3)) << "VSEGO is ITOGO less the commission";
        EXPECT_EQ(k(5), k(2)) << "VSEGOSPASS is ITOGO with no fees";
    }
}

// A sale whose total holds its own service fee while its coupon's total does
// not: the sale's total is its coupon's rounded total and its rounded fee, as
// Pelmora stores the same ticket, whether the coupon comes with the sale or
// a day later. The accounting report (the coupons and the sale's fee) and the
// cashier's day reports (the sale rows) then agree.
TEST(ImportMoney, ASalesTotalHoldingItsOwnFeeBesideItsCouponsIsTheirTotalsAndTheFee) {
    Receiver receiver;
    const exchange::TableLayout& sell = *exchange::findLayout("Sell");
    const exchange::TableLayout& cupon = *exchange::findLayout("cupon");
    auto sale = [&](const char* key) {
        return recordOf(sell, {{"IDSELL", key}, {"PRICE", "1234,565"}, {"CKS", "100,005"}, {"AGS", "50,005"},
                               {"ITOGO", "1384,575"}, {"COMMISION", "12,345"}, {"VSEGO", "1372,23"},
                               {"VSEGOSPASS", "1384,575"}});
    };
    auto coupon = [&](const char* key, const char* saleKey) {
        return recordOf(cupon, {{"CUPONID", key}, {"SELLID", saleKey}, {"PRICE", "1234,565"}, {"CKS", "100,005"},
                                {"ITOGO", "1334,57"}, {"COMMISION", "12,345"}, {"VSEGO", "1322,225"},
                                {"VSEGOSPASS", "1334,57"}});
    };
    writeFile(receiver.folder() / "export_Sell4.txt", sale("4001") + sale("4002"));
    writeFile(receiver.folder() / "export_cupon4.txt", coupon("5001", "4001"));
    writeFile(receiver.folder() / "export_cupon5.txt", coupon("5002", "4002"));
    for (const char* day : {"4", "5"}) {
        const ImportResult result = receiver.run(exchange::operationalImportPlan(), day, administrator());
        ASSERT_EQ(result.outcome, Outcome::Applied) << day << ": " << result.message;
    }
    const std::vector<double> coupons = {1334.58, 1322.23, 1334.58};
    for (const Row& row : receiver.database.rows("select ITOGO, VSEGO, VSEGOSPASS from CUPON"))
        EXPECT_EQ(amountsOf(row), coupons);
    const std::vector<double> sales = {50.01, 1384.59, 1372.24, 1384.59};  // 1334.58 + 50.01; less 12.35
    for (const Row& row : receiver.database.rows("select AGS, ITOGO, VSEGO, VSEGOSPASS from SELL"))
        EXPECT_EQ(amountsOf(row), sales);
}

// A peer's sales of four coupons, their amounts as a conversion from
// another currency leaves them (four decimals), each sale as the peer
// summed its coupons; its service fee none, in its first coupon's total, or
// in its own totals beside its coupons'. Amounts in ten-thousandths.
struct PeerSales {
    std::vector<std::string> sales;                   // a record each
    std::vector<std::vector<std::string>> coupons;    // each sale's four records
};

std::string tenThousandths(long long amount) {
    const std::string digits = std::to_string(10000 + amount % 10000);
    return std::to_string(amount / 10000) + "," + digits.substr(1);
}

PeerSales peerSales(int count) {
    const exchange::TableLayout& sell = *exchange::findLayout("Sell");
    const exchange::TableLayout& cupon = *exchange::findLayout("cupon");
    std::uint64_t state = 71;
    auto next = [&state](long long below) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<long long>((state >> 33) % static_cast<std::uint64_t>(below));
    };
    // Cents of another currency at a rate of four decimals.
    auto converted = [&next](long long cents) { return (cents * (250000 + next(750000)) + 50) / 100; };
    PeerSales peer;
    for (int i = 0; i < count; ++i) {
        const int feeShape = i % 3;  // none, in the first coupon's total, beside the coupons'
        const long long fee = feeShape ? 500000 + next(100000) : 0;
        const std::string saleKey = std::to_string(6000 + i);
        long long price = 0, tax = 0, cks = 0, fuel = 0, commission = 0, total = 0;
        peer.coupons.emplace_back();
        for (int n = 0; n < 4; ++n) {
            const long long p = converted(1000 + next(200000)), t = converted(next(20000));
            const long long k = converted(next(5000)), f = converted(next(10000));
            const long long c = (p * 7 + 50) / 100;
            const long long itogo = p + t + k + f + (feeShape == 1 && n == 0 ? fee : 0);
            price += p, tax += t, cks += k, fuel += f, commission += c, total += itogo;
            peer.coupons.back().push_back(recordOf(
                cupon, {{"CUPONID", std::to_string(70000 + i * 10 + n)}, {"SELLID", saleKey},
                        {"PRICE", tenThousandths(p)}, {"TAXRU", tenThousandths(t)},
                        {"CKS", tenThousandths(k)}, {"FUEL", tenThousandths(f)},
                        {"COMMISION", tenThousandths(c)}, {"ITOGO", tenThousandths(itogo)},
                        {"VSEGO", tenThousandths(itogo - c)}, {"VSEGOSPASS", tenThousandths(itogo)}}));
        }
        if (feeShape == 2) total += fee;
        std::map<std::string, std::string> columns = {
            {"IDSELL", saleKey},          {"PRICE", tenThousandths(price)},
            {"TAXRU", tenThousandths(tax)}, {"CKS", tenThousandths(cks)},
            {"FUEL", tenThousandths(fuel)}, {"COMMISION", tenThousandths(commission)},
            {"ITOGO", tenThousandths(total)}, {"VSEGO", tenThousandths(total - commission)},
            {"VSEGOSPASS", tenThousandths(total)}};
        if (feeShape) columns["AGS"] = tenThousandths(fee);
        peer.sales.push_back(recordOf(sell, columns));
    }
    return peer;
}

// The days that bring a sale's records: for each day, whether the sale's
// record is in it and which of its coupons (1-based).
using Days = std::vector<std::pair<bool, std::vector<int>>>;

// Imports `peer` day by day, sale i's records on the days `days[i]` brings
// them, every sale's records of a day in that day's files; `dayDone` runs
// after each day's import with the day's suffix.
void importSplits(Receiver& receiver, const PeerSales& peer, const std::vector<Days>& days,
                  const std::function<void(const std::string&)>& dayDone = {}) {
    std::size_t count = 0;
    for (const Days& ofSale : days) count = std::max(count, ofSale.size());
    for (std::size_t day = 0; day < count; ++day) {
        const std::string suffix = std::to_string(day + 4);
        std::string sales, lines;
        for (std::size_t i = 0; i < peer.sales.size(); ++i) {
            if (day >= days[i].size()) continue;
            const auto& [withSale, coupons] = days[i][day];
            if (withSale) sales += peer.sales[i];
            for (const int coupon : coupons) lines += peer.coupons[i][coupon - 1];
        }
        if (!sales.empty()) writeFile(receiver.folder() / ("export_Sell" + suffix + ".txt"), sales);
        if (!lines.empty()) writeFile(receiver.folder() / ("export_cupon" + suffix + ".txt"), lines);
        const ImportResult result = receiver.run(exchange::operationalImportPlan(), suffix, administrator());
        ASSERT_EQ(result.outcome, Outcome::Applied) << suffix << ": " << result.message;
        if (dayDone) dayDone(suffix);
    }
}

// Imports `peer` as `days` bring it (the same split for every sale).
void importDays(Receiver& receiver, const PeerSales& peer, const Days& days) {
    importSplits(receiver, peer, std::vector<Days>(peer.sales.size(), days));
}

// The money columns stored, row by row in key order, as the amounts read.
std::vector<std::string> storedMoney(Receiver& receiver, const std::string& table, const std::string& key) {
    std::vector<std::string> rows;
    for (const Row& row : receiver.database.rows(
             "select " + key + ", PRICE, TAXRU, CKS, FUEL, COMMISION, AGS, ITOGO, VSEGO, VSEGOSPASS from " +
             table + " order by " + key)) {
        std::string text;
        for (const db::Value& value : row) text += (text.empty() ? "" : " ") + db::formatNumber(value.toDouble());
        rows.push_back(text);
    }
    return rows;
}

// How many rows of `table` `receiver` stores otherwise than `expected` has
// them (storedMoney()); the first such row is reported.
int rowsUnlike(Receiver& receiver, const std::string& table, const std::string& key,
               const std::vector<std::string>& expected) {
    const auto stored = storedMoney(receiver, table, key);
    if (stored.size() != expected.size()) {
        ADD_FAILURE() << table << ": " << stored.size() << " rows, one day's files: " << expected.size();
        return static_cast<int>(std::max(stored.size(), expected.size()));
    }
    int differing = 0;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (stored[i] == expected[i]) continue;
        if (differing++ == 0) ADD_FAILURE() << table << " " << stored[i] << ", one day's files: " << expected[i];
    }
    return differing;
}

// Once every part of a sale is in, the rows stored are what one day's files
// store, whatever days brought them: each sale its coupons' sums, agreeing
// with itself, in kopecks.
TEST(ImportMoney, ASalesRowsAreWhatOneDaysFilesStoreWhateverDaysBringThem) {
    const PeerSales peer = peerSales(300);
    Receiver oneDay;
    importDays(oneDay, peer, {{true, {1, 2, 3, 4}}});
    const auto sales = storedMoney(oneDay, "SELL", "IDSELL");
    const auto coupons = storedMoney(oneDay, "CUPON", "CUPONID");
    ASSERT_EQ(sales.size(), 300u);
    ASSERT_EQ(coupons.size(), 1200u);

    // The sale agrees with its coupons and with itself.
    auto k = [](const db::Value& amount) { return std::llround(amount.toDouble() * 100); };
    for (const Row& s : oneDay.database.rows(
             "select s.IDSELL, s.PRICE, s.TAXRU, s.CKS, s.FUEL, s.COMMISION, coalesce(s.AGS, 0), s.ITOGO, "
             "s.VSEGO, s.VSEGOSPASS, sum(c.PRICE), sum(c.TAXRU), sum(c.CKS), sum(c.FUEL), sum(c.COMMISION), "
             "sum(c.ITOGO) from SELL s join CUPON c on c.SELLID = s.IDSELL group by 1, 2, 3, 4, 5, 6, 7, 8, 9, "
             "10")) {
        SCOPED_TRACE("sale " + s[0].toString());
        for (std::size_t part = 1; part <= 5; ++part) EXPECT_EQ(k(s[part]), k(s[part + 9])) << part;
        EXPECT_EQ(k(s[7]), k(s[1]) + k(s[2]) + k(s[3]) + k(s[4]) + k(s[6])) << "ITOGO: its parts and fee";
        EXPECT_EQ(k(s[8]), k(s[7]) - k(s[5])) << "VSEGO is ITOGO less the commission";
        EXPECT_EQ(k(s[9]), k(s[7]));
        EXPECT_THAT(k(s[7]) - k(s[15]), ::testing::AnyOf(0, k(s[6]))) << "the fee in one place";
    }

    const CouponDaysCase splits[] = {
        {"three coupons with the sale, one the next day", 4, {{true, {1, 2, 3}}, {false, {4}}}},
        {"one coupon a day", 4, {{true, {1}}, {false, {2}}, {false, {3}}, {false, {4}}}},
        {"the coupons a day before their sale", 4, {{false, {1, 2, 3, 4}}, {true, {}}}},
        {"two coupons before the sale, two after", 4, {{false, {1, 2}}, {true, {}}, {false, {3, 4}}}},
    };
    for (const CouponDaysCase& split : splits) {
        SCOPED_TRACE(split.what);
        Receiver receiver;
        importDays(receiver, peer, split.days);
        EXPECT_EQ(rowsUnlike(receiver, "SELL", "IDSELL", sales), 0) << "sales unlike one day's";
        EXPECT_EQ(rowsUnlike(receiver, "CUPON", "CUPONID", coupons), 0) << "coupons unlike one day's";
    }
}

// Every way days may bring a sale and its `coupons` coupons, each day
// bringing at least one of them: the sale and each coupon on a day of its own
// or with others, before, with or after one another. Beyond three coupons
// the coupons come in their order, which keeps the table small.
std::vector<Days> splitForms(int coupons) {
    const int records = coupons + 1;  // the sale, then its coupons
    std::vector<Days> forms;
    std::vector<int> dayOf(static_cast<std::size_t>(records), 0);
    for (;;) {
        const int days = *std::max_element(dayOf.begin(), dayOf.end()) + 1;
        bool everyDayBrings = true;
        for (int day = 0; day < days; ++day)
            everyDayBrings = everyDayBrings && std::count(dayOf.begin(), dayOf.end(), day) > 0;
        if (everyDayBrings && (coupons <= 3 || std::is_sorted(dayOf.begin() + 1, dayOf.end()))) {
            Days form(static_cast<std::size_t>(days));
            form[static_cast<std::size_t>(dayOf[0])].first = true;
            for (int coupon = 1; coupon < records; ++coupon)
                form[static_cast<std::size_t>(dayOf[static_cast<std::size_t>(coupon)])].second.push_back(coupon);
            forms.push_back(form);
        }
        std::size_t i = 0;
        while (i < dayOf.size() && ++dayOf[i] == records) dayOf[i++] = 0;
        if (i == dayOf.size()) return forms;
    }
}

// "sale 1 / 2 3": what each day brings.
std::string describe(const Days& days) {
    std::string text;
    for (const auto& [withSale, coupons] : days) {
        text += text.empty() ? "" : " / ";
        if (withSale) text += "sale";
        for (const int coupon : coupons) text += (withSale || coupon != coupons.front() ? " " : "") + std::to_string(coupon);
    }
    return text;
}

// A generated peer's sale: amounts in whole kopecks or with fractions of a
// kopeck; one column (its totals, its fare or its commission) some kopecks
// off its coupons' sum, as a peer that rounded each row apart leaves it; and
// its own fee, none, small (a kopeck to five) or large, held in a coupon's
// total, in its own totals beside its coupons' or on its row alone.
enum class FeeShape { None, InACouponsTotal, BesideTheCoupons, OnTheSaleRow };
struct SaleShape {
    int coupons;
    bool fractional;
    int kopecksOff;
    std::string_view offColumn;  // "ITOGO" stands for ITOGO, VSEGO and VSEGOSPASS
    FeeShape fee;
    bool smallFee;
};

// Appends the sale `shape` tells to `peer`, its key 6000 + its index, its
// amounts drawn from `next`.
void addGeneratedSale(PeerSales& peer, const SaleShape& shape, const std::function<long long(long long)>& next) {
    const exchange::TableLayout& sell = *exchange::findLayout("Sell");
    const exchange::TableLayout& cupon = *exchange::findLayout("cupon");
    const std::size_t index = peer.sales.size();
    const std::string saleKey = std::to_string(6000 + index);
    // Ten-thousandths of a rouble; whole kopecks unless fractional.
    auto amount = [&](long long below) {
        const long long drawn = next(below);
        return shape.fractional ? drawn : drawn / 100 * 100;
    };
    long long fee = 0;
    if (shape.fee != FeeShape::None) fee = shape.smallFee ? (1 + next(5)) * 100 : 50000 + amount(1000000);
    const long long holder = shape.fee == FeeShape::InACouponsTotal ? next(shape.coupons) : -1;

    std::map<std::string, long long> sums;
    peer.coupons.emplace_back();
    for (int n = 0; n < shape.coupons; ++n) {
        std::map<std::string, long long> c = {{"PRICE", 100000 + amount(20000000)}, {"TAXRU", amount(2000000)},
                                              {"CKS", amount(500000)},             {"FUEL", amount(1000000)}};
        c["COMMISION"] = shape.fractional ? (c["PRICE"] * 7 + 50) / 100 : (c["PRICE"] * 7 + 5000) / 10000 * 100;
        c["ITOGO"] = c["PRICE"] + c["TAXRU"] + c["CKS"] + c["FUEL"] + (n == holder ? fee : 0);
        c["VSEGO"] = c["ITOGO"] - c["COMMISION"];
        c["VSEGOSPASS"] = c["ITOGO"];
        std::map<std::string, std::string> columns = {{"CUPONID", std::to_string(70000 + index * 10 + n)},
                                                      {"SELLID", saleKey}};
        for (const auto& [column, value] : c) {
            columns[column] = tenThousandths(value);
            sums[column] += value;
        }
        peer.coupons.back().push_back(recordOf(cupon, columns));
    }
    if (shape.fee == FeeShape::BesideTheCoupons)
        for (const char* total : {"ITOGO", "VSEGO", "VSEGOSPASS"}) sums[total] += fee;
    const long long off = shape.kopecksOff * 100LL;
    if (shape.offColumn == "ITOGO") {
        for (const char* total : {"ITOGO", "VSEGO", "VSEGOSPASS"}) sums[total] += off;
    } else {
        sums[std::string(shape.offColumn)] += off;
    }
    std::map<std::string, std::string> columns = {{"IDSELL", saleKey}};
    for (const auto& [column, value] : sums) columns[column] = tenThousandths(value);
    if (shape.fee != FeeShape::None) columns["AGS"] = tenThousandths(fee);
    peer.sales.push_back(recordOf(sell, columns));
}

// The generated table: two to five coupons; amounts in whole kopecks and
// with fractions; the sale's totals, fare or commission 0 to 4 kopecks above
// or below its coupons'; no fee, a small or a large one in each of its
// places. Each sale comes in one of every split form of its coupons
// (`splits`), every sale in its own, all over the same days; `oneDay` brings
// each sale with all its coupons on one day.
struct GeneratedSales {
    PeerSales peer;
    std::vector<Days> splits, oneDay;
};

GeneratedSales generatedSales() {
    std::uint64_t state = 74;
    const std::function<long long(long long)> next = [&state](long long below) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<long long>((state >> 33) % static_cast<std::uint64_t>(below));
    };
    const FeeShape places[] = {FeeShape::InACouponsTotal, FeeShape::BesideTheCoupons, FeeShape::OnTheSaleRow};
    const std::string_view offColumns[] = {"ITOGO", "PRICE", "COMMISION"};
    GeneratedSales generated;
    for (int coupons = 2; coupons <= 5; ++coupons) {
        const std::vector<Days> forms = splitForms(coupons);
        // Each form once at least, and each mix of fractions, fee and
        // kopecks off once at least.
        const int count = std::max<int>(static_cast<int>(forms.size()), 2 * 7 * 9);
        for (int j = 0; j < count; ++j) {
            const int fee = j / 2 % 7;  // none, then small and large in each place
            const SaleShape shape{coupons,
                                  j % 2 == 1,
                                  j / 14 % 9 - 4,
                                  offColumns[j % 3],
                                  fee == 0 ? FeeShape::None : places[(fee - 1) / 2],
                                  fee % 2 == 1};
            addGeneratedSale(generated.peer, shape, next);
            generated.splits.push_back(forms[static_cast<std::size_t>(j) % forms.size()]);
            generated.oneDay.push_back(forms.front());
        }
    }
    return generated;
}

// Whatever days bring a peer's sales and their coupons, once every part is
// in the rows stored are those one day's files store.
TEST(ImportMoney, GeneratedSalesInEverySplitStoreTheRowsOfOneDaysFiles) {
    const GeneratedSales generated = generatedSales();
    ASSERT_EQ(describe(generated.oneDay.front()), "sale 1 2");

    Receiver oneDays;
    importSplits(oneDays, generated.peer, generated.oneDay);
    Receiver split;
    importSplits(split, generated.peer, generated.splits);
    EXPECT_EQ(rowsUnlike(split, "SELL", "IDSELL", storedMoney(oneDays, "SELL", "IDSELL")), 0)
        << "sales unlike one day's";
    EXPECT_EQ(rowsUnlike(split, "CUPON", "CUPONID", storedMoney(oneDays, "CUPON", "CUPONID")), 0)
        << "coupons unlike one day's";
}

// A database made before amounts as given were kept, once upgraded, stores
// a peer's sales split over days as a new database stores one day's files.
TEST(ImportMoney, ADatabaseMadeBeforeAmountsWereKeptStoresWhatANewOneStoresOnceUpgraded) {
    const GeneratedSales generated = generatedSales();
    Receiver oneDay;
    importSplits(oneDay, generated.peer, generated.oneDay);
    Receiver older;
    older.database.exec("drop table GIVENAMOUNT");
    older.database.exec("drop table SCHEMAVERSION");  // versions recorded since
    older.database.commit();
    const mvschema::UpgradeResult upgrade = mvschema::upgradeDatabase(older.database.connection());
    ASSERT_TRUE(upgrade.lacking.empty());
    ASSERT_EQ(upgrade.done.front(), "таблица GIVENAMOUNT добавлена");
    older.database.commit();  // the work transaction sees the table
    importSplits(older, generated.peer, generated.splits);
    EXPECT_EQ(rowsUnlike(older, "SELL", "IDSELL", storedMoney(oneDay, "SELL", "IDSELL")), 0)
        << "sales unlike one day's";
    EXPECT_EQ(rowsUnlike(older, "CUPON", "CUPONID", storedMoney(oneDay, "CUPON", "CUPONID")), 0)
        << "coupons unlike one day's";
}

// Office B imports each day of a peer's and exports the same day into the
// folder of office C, which imports each of B's days (overwriting or not,
// as `cOverwrites` says).
void importThroughAnOffice(Receiver& b, Receiver& c, const PeerSales& peer, const std::vector<Days>& days,
                           bool cOverwrites) {
    importSplits(b, peer, days, [&](const std::string& suffix) {
        SilentExport silent;
        const exchange::ExportResult sent = exchange::runDatabaseExport(
            exchange::operationalExportPlan(), b.database.work(), silent, c.folder(), {2026, 3, std::stoi(suffix)});
        ASSERT_TRUE(sent.succeeded) << suffix << ": " << sent.failure;
        const ImportResult result = c.run(exchange::operationalImportPlan(), suffix, administrator(cOverwrites));
        ASSERT_EQ(result.outcome, Outcome::Applied) << suffix << ": " << result.message;
    });
}

// What an office passes on is what it received: a peer's sales split over
// days reach the office after it, day by day, and are stored there as one
// day's files of the peer store them, whether that office overwrites what
// it holds or not. A sale the import settles after its first export (its
// last coupon came) goes out again; one the day's records wrote keeps its
// record's stamp.
TEST(ImportChain, TheOfficeAfterStoresWhatOneDaysFilesStoreDayByDay) {
    const GeneratedSales generated = generatedSales();
    Receiver oneDay;
    importSplits(oneDay, generated.peer, generated.oneDay);
    const auto sales = storedMoney(oneDay, "SELL", "IDSELL");
    const auto coupons = storedMoney(oneDay, "CUPON", "CUPONID");
    for (const bool cOverwrites : {false, true}) {
        SCOPED_TRACE(cOverwrites ? "C overwrites" : "C keeps what it holds");
        Receiver b, c;
        importThroughAnOffice(b, c, generated.peer, generated.splits, cOverwrites);
        EXPECT_EQ(rowsUnlike(b, "SELL", "IDSELL", sales), 0) << "B's sales unlike one day's";
        EXPECT_EQ(rowsUnlike(c, "SELL", "IDSELL", sales), 0) << "C's sales unlike one day's";
        EXPECT_EQ(rowsUnlike(c, "CUPON", "CUPONID", coupons), 0) << "C's coupons unlike one day's";
    }
}

// A peer's sale whose last coupon comes a day after the sale, its fare and
// total a fraction of a kopeck below its coupons' (65292.944 and 73013.004
// for 65292.946 and 73013.006): one day's files store it as its rounded
// coupons' sums, 65292.95 and 73013.01, and so does office C after B, where
// it adds up to its coupons as well.
TEST(ImportChain, ASaleWhoseLastCouponComesLaterAddsUpAtTheOfficeAfter) {
    const exchange::TableLayout& sell = *exchange::findLayout("Sell");
    const exchange::TableLayout& cupon = *exchange::findLayout("cupon");
    PeerSales peer;
    peer.sales.push_back(recordOf(
        sell, {{"IDSELL", "16825"}, {"PRICE", "65292,944"}, {"TAXRU", "7720,06"}, {"ITOGO", "73013,004"}}));
    peer.coupons.push_back(
        {recordOf(cupon, {{"CUPONID", "30001"}, {"SELLID", "16825"}, {"PRICE", "32646,475"},
                          {"TAXRU", "3860,03"}, {"ITOGO", "36506,505"}}),
         recordOf(cupon, {{"CUPONID", "30002"}, {"SELLID", "16825"}, {"PRICE", "32646,471"},
                          {"TAXRU", "3860,03"}, {"ITOGO", "36506,501"}})});
    Receiver oneDay;
    importDays(oneDay, peer, {{true, {1, 2}}});
    ASSERT_EQ(amountsOf(oneDay.database.rows("select PRICE, ITOGO from SELL").at(0)),
              (std::vector<double>{65292.95, 73013.01}));
    for (const bool cOverwrites : {false, true}) {
        SCOPED_TRACE(cOverwrites ? "C overwrites" : "C keeps what it holds");
        Receiver b, c;
        importThroughAnOffice(b, c, peer, {{{true, {1}}, {false, {2}}}}, cOverwrites);
        EXPECT_EQ(storedMoney(c, "SELL", "IDSELL"), storedMoney(oneDay, "SELL", "IDSELL"));
        EXPECT_EQ(storedMoney(c, "CUPON", "CUPONID"), storedMoney(oneDay, "CUPON", "CUPONID"));
        const Row coupons = c.database.rows("select sum(PRICE), sum(ITOGO) from CUPON").at(0);
        EXPECT_EQ(std::llround(coupons[0].toDouble() * 100), 6529295);
        EXPECT_EQ(std::llround(coupons[1].toDouble() * 100), 7301301);
    }
}

// The keys of the records of an exchange file.
std::set<std::string> keysIn(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::set<std::string> keys;
    for (std::string line; std::getline(in, line);) keys.insert(line.substr(0, line.find('\t')));
    return keys;
}

// A row the import changes after an export sent it goes out with the next
// export: a sale its last coupon settles, and a coupon whose sale comes
// after it with the fee its total holds. A sale a coupon leaves as it was
// keeps its stamp; rows the day's records wrote go out as their records say.
TEST(ImportChain, ARowTheImportChangesAfterItWasSentGoesOutAgain) {
    const exchange::TableLayout& sell = *exchange::findLayout("Sell");
    const exchange::TableLayout& cupon = *exchange::findLayout("cupon");
    Receiver b;
    SilentExport silent;
    const auto day = [&](const std::string& suffix, const std::string& sales, const std::string& coupons) {
        writeFile(b.folder() / ("export_Sell" + suffix + ".txt"), sales);
        writeFile(b.folder() / ("export_cupon" + suffix + ".txt"), coupons);
        const ImportResult result = b.run(exchange::operationalImportPlan(), suffix, administrator());
        ASSERT_EQ(result.outcome, Outcome::Applied) << suffix << ": " << result.message;
        const exchange::ExportResult sent = exchange::runDatabaseExport(
            exchange::operationalExportPlan(), b.database.work(), silent, b.dir.path() / ("sent" + suffix),
            {2026, 3, std::stoi(suffix)});
        ASSERT_TRUE(sent.succeeded) << sent.failure;
    };
    day("4",
        // Settled by its second coupon the next day.
        recordOf(sell, {{"IDSELL", "4001"}, {"PRICE", "2000,014"}, {"ITOGO", "2000,014"}}) +
            // Its coupons' sum in whole kopecks: the next day changes nothing.
            recordOf(sell, {{"IDSELL", "4002"}, {"PRICE", "100"}, {"ITOGO", "100"}}),
        recordOf(cupon, {{"CUPONID", "5011"}, {"SELLID", "4001"}, {"PRICE", "1000,005"}, {"ITOGO", "1000,005"}}) +
            recordOf(cupon, {{"CUPONID", "5021"}, {"SELLID", "4002"}, {"PRICE", "50"}, {"ITOGO", "50"}}) +
            // Its total holds the fee of its sale, which comes the next day.
            recordOf(cupon, {{"CUPONID", "5031"}, {"SELLID", "4003"}, {"PRICE", "1000,004"},
                             {"ITOGO", "1050,005"}}));
    ASSERT_EQ(b.database.value("select PRICE from SELL where IDSELL = 4001"), db::Value(2000.01));
    day("5", recordOf(sell, {{"IDSELL", "4003"}, {"PRICE", "1000,004"}, {"AGS", "50,001"}, {"ITOGO", "1050,005"}}),
        recordOf(cupon, {{"CUPONID", "5012"}, {"SELLID", "4001"}, {"PRICE", "1000,005"}, {"ITOGO", "1000,005"}}) +
            recordOf(cupon, {{"CUPONID", "5022"}, {"SELLID", "4002"}, {"PRICE", "50"}, {"ITOGO", "50"}}));
    ASSERT_EQ(b.database.value("select PRICE from SELL where IDSELL = 4001"), db::Value(2000.02));
    ASSERT_EQ(b.database.value("select ITOGO from CUPON where CUPONID = 5031"), db::Value(1050.0));
    EXPECT_EQ(keysIn(b.dir.path() / "sent5" / "export_Sell5.txt"), (std::set<std::string>{"4001", "4003"}));
    EXPECT_EQ(keysIn(b.dir.path() / "sent5" / "export_cupon5.txt"),
              (std::set<std::string>{"5012", "5022", "5031"}));
}

// A peer's sale as the office meets it, in every split form of its coupons,
// stored as one day's files store it: a sale that is not quite its coupons'
// sums keeps its own amounts, and a sale is its coupons' sums in every column
// or in none.
struct SplitSaleCase {
    const char* what;
    std::map<std::string, std::string> coupon;  // each coupon's amounts
    int coupons;
    std::map<std::string, std::string> sale;
    std::map<std::string, double> stored;  // the sale's columns as stored
    bool wholeKopecks;
};

const std::map<std::string, std::string> kCoupon1334 = {{"PRICE", "1234,57"},  {"TAXRU", "100,01"},
                                                         {"ITOGO", "1334,58"},  {"COMMISION", "61,73"},
                                                         {"VSEGO", "1272,85"}, {"VSEGOSPASS", "1334,58"}};
const std::map<std::string, std::string> kCoupon1001 = {{"PRICE", "1000,005"}, {"TAXRU", "1"},
                                                         {"ITOGO", "1001,005"}};

const SplitSaleCase kSplitSales[] = {
    {"two coupons, the sale a kopeck below them",
     kCoupon1334, 2,
     {{"PRICE", "2469,14"}, {"TAXRU", "200,02"}, {"ITOGO", "2669,15"}, {"COMMISION", "123,46"},
      {"VSEGO", "2545,69"}, {"VSEGOSPASS", "2669,15"}},
     {{"ITOGO", 2669.15}, {"VSEGO", 2545.69}, {"VSEGOSPASS", 2669.15}, {"PRICE", 2469.14}},
     true},
    {"two coupons, the sale two kopecks above them",
     kCoupon1334, 2,
     {{"PRICE", "2469,14"}, {"TAXRU", "200,02"}, {"ITOGO", "2669,18"}, {"COMMISION", "123,46"},
      {"VSEGO", "2545,72"}, {"VSEGOSPASS", "2669,18"}},
     {{"ITOGO", 2669.18}, {"VSEGO", 2545.72}, {"VSEGOSPASS", 2669.18}},
     true},
    {"three coupons, the sale four kopecks above them",
     kCoupon1334, 3,
     {{"PRICE", "3703,71"}, {"TAXRU", "300,03"}, {"ITOGO", "4003,78"}, {"COMMISION", "185,19"},
      {"VSEGO", "3818,59"}, {"VSEGOSPASS", "4003,78"}},
     {{"ITOGO", 4003.78}, {"VSEGO", 3818.59}, {"VSEGOSPASS", 4003.78}},
     true},
    {"a fee of 0.05 beside three coupons",
     kCoupon1334, 3,
     {{"PRICE", "3703,71"}, {"TAXRU", "300,03"}, {"AGS", "0,05"}, {"ITOGO", "4003,79"},
      {"COMMISION", "185,19"}, {"VSEGO", "3818,6"}, {"VSEGOSPASS", "4003,79"}},
     {{"AGS", 0.05}, {"ITOGO", 4003.79}, {"VSEGO", 3818.60}, {"VSEGOSPASS", 4003.79}},
     true},
    {"every column its coupons' sum",
     kCoupon1001, 2,
     {{"PRICE", "2000,01"}, {"TAXRU", "2"}, {"ITOGO", "2002,01"}},
     {{"PRICE", 2000.02}, {"TAXRU", 2}, {"ITOGO", 2002.02}},
     false},
    {"the fare and total its coupons' sums, the tax not",
     kCoupon1001, 2,
     {{"PRICE", "2000,01"}, {"TAXRU", "5"}, {"ITOGO", "2002,01"}},
     {{"PRICE", 2000.01}, {"TAXRU", 5}, {"ITOGO", 2002.01}},
     false},
};

// `cases` as peer's sales, each in every split form of its coupons; `days`
// gets the split of each sale, `ofCase` its case.
PeerSales splitSales(const std::vector<const SplitSaleCase*>& cases, std::vector<Days>& days,
                     std::vector<const SplitSaleCase*>& ofCase) {
    const exchange::TableLayout& sell = *exchange::findLayout("Sell");
    const exchange::TableLayout& cupon = *exchange::findLayout("cupon");
    PeerSales peer;
    for (const SplitSaleCase* c : cases)
        for (const Days& form : splitForms(c->coupons)) {
            const std::string saleKey = std::to_string(8000 + peer.sales.size());
            peer.coupons.emplace_back();
            for (int n = 0; n < c->coupons; ++n) {
                std::map<std::string, std::string> columns = c->coupon;
                columns["CUPONID"] = std::to_string(90000 + peer.sales.size() * 10 + n);
                columns["SELLID"] = saleKey;
                peer.coupons.back().push_back(recordOf(cupon, columns));
            }
            std::map<std::string, std::string> columns = c->sale;
            columns["IDSELL"] = saleKey;
            peer.sales.push_back(recordOf(sell, columns));
            days.push_back(form);
            ofCase.push_back(c);
        }
    return peer;
}

// The sales of `peer` as `ofCase` expects them stored.
void expectSplitSalesStored(Receiver& receiver, const PeerSales& peer, const std::vector<Days>& days,
                            const std::vector<const SplitSaleCase*>& ofCase) {
    for (std::size_t i = 0; i < peer.sales.size(); ++i)
        for (const auto& [column, expected] : ofCase[i]->stored)
            EXPECT_EQ(receiver.database.value("select " + column + " from SELL where IDSELL = ?",
                                              {static_cast<long long>(8000 + i)})
                          .toDouble(),
                      expected)
                << ofCase[i]->what << ", " << describe(days[i]) << ": " << column;
}

TEST(ImportMoney, APeersSaleInEverySplitIsStoredAsOneDaysFilesStoreIt) {
    std::vector<const SplitSaleCase*> cases;
    for (const SplitSaleCase& c : kSplitSales) cases.push_back(&c);
    std::vector<Days> days;
    std::vector<const SplitSaleCase*> ofCase;
    const PeerSales peer = splitSales(cases, days, ofCase);
    Receiver receiver;
    importSplits(receiver, peer, days);
    expectSplitSalesStored(receiver, peer, days, ofCase);
    // Amounts in whole kopecks are stored as given: nothing kept beside them.
    for (std::size_t i = 0; i < peer.sales.size(); ++i) {
        if (!ofCase[i]->wholeKopecks) continue;
        const long long sale = 8000 + static_cast<long long>(i);
        EXPECT_EQ(receiver.database.value("select count(*) from GIVENAMOUNT where (TABLENAME = 'SELL' and "
                                          "ROWKEY = ?) or (TABLENAME = 'CUPON' and ROWKEY between ? and ?)",
                                          {sale, 90000 + (sale - 8000) * 10, 90000 + (sale - 8000) * 10 + 9}),
                  db::Value(0))
            << ofCase[i]->what;
    }
}

// A database made before amounts as given were kept beside their rows
// imports as ever and takes what it stores as given: in whole kopecks a
// peer's sale is still stored as one day's files store it.
TEST(ImportMoney, ADatabaseMadeBeforeAmountsWereKeptImportsWholeKopecksAlike) {
    std::vector<const SplitSaleCase*> cases;
    for (const SplitSaleCase& c : kSplitSales)
        if (c.wholeKopecks) cases.push_back(&c);
    std::vector<Days> days;
    std::vector<const SplitSaleCase*> ofCase;
    const PeerSales peer = splitSales(cases, days, ofCase);
    Receiver receiver;
    receiver.database.exec("drop table GIVENAMOUNT");
    receiver.database.commit();
    importSplits(receiver, peer, days);
    expectSplitSalesStored(receiver, peer, days, ofCase);
}

// A later day judges a sale by its rows' amounts as given: a coupon's amount
// as its record gave it while the row still holds what was written from it;
// as its later record gives it once overwritten; as stored once this office
// changed it, or where the database keeps no amounts as given. The coupon
// 1000.004 comes alone; the sale (2000.0151) and its other coupon (1000.005)
// a day later. The sale is its coupons' sum only where the first coupon is
// taken as 1000.004 (2000.009, less than a kopeck off).
TEST(ImportMoney, ALaterDayTakesEachStoredAmountAsGivenWhileItHoldsWhatWasWrittenFromIt) {
    const exchange::TableLayout& sell = *exchange::findLayout("Sell");
    const exchange::TableLayout& cupon = *exchange::findLayout("cupon");
    const auto nothing = [](Receiver&) {};
    const auto keepNoAmounts = [](Receiver& receiver) {
        receiver.database.exec("drop table GIVENAMOUNT");
        receiver.database.commit();
    };
    struct Case {
        const char* what;
        std::function<void(Receiver&)> before, between;  // before the first day, after it
        double salePrice;
    };
    const Case cases[] = {
        {"as its record gave it", nothing, nothing, 2000.01},
        {"overwritten by a later record", nothing,
         [&](Receiver& receiver) {
             writeFile(receiver.folder() / "export_cupon5.txt",
                       recordOf(cupon, {{"CUPONID", "5001"}, {"SELLID", "4001"}, {"PRICE", "1000"}}));
             const ImportResult result =
                 receiver.run(exchange::operationalImportPlan(), "5", administrator(/*allowOverwrite=*/true));
             ASSERT_EQ(result.outcome, Outcome::Applied) << result.message;
         },
         2000.02},
        {"changed here since", nothing,
         [](Receiver& receiver) {
             receiver.database.exec("update CUPON set PRICE = 1000.01 where CUPONID = 5001");
             receiver.database.commit();
         },
         2000.02},
        {"a database keeping no amounts as given", keepNoAmounts, nothing, 2000.02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Receiver receiver;
        c.before(receiver);
        writeFile(receiver.folder() / "export_cupon4.txt",
                  recordOf(cupon, {{"CUPONID", "5001"}, {"SELLID", "4001"}, {"PRICE", "1000,004"}}));
        const ImportResult first = receiver.run(exchange::operationalImportPlan(), "4", administrator());
        ASSERT_EQ(first.outcome, Outcome::Applied) << first.message;
        c.between(receiver);
        writeFile(receiver.folder() / "export_Sell6.txt", recordOf(sell, {{"IDSELL", "4001"}, {"PRICE", "2000,0151"}}));
        writeFile(receiver.folder() / "export_cupon6.txt",
                  recordOf(cupon, {{"CUPONID", "5002"}, {"SELLID", "4001"}, {"PRICE", "1000,005"}}));
        const ImportResult last = receiver.run(exchange::operationalImportPlan(), "6", administrator());
        ASSERT_EQ(last.outcome, Outcome::Applied) << last.message;
        EXPECT_EQ(receiver.database.value("select PRICE from SELL").toDouble(), c.salePrice);
    }
}

// A coupon record with no sale (an office sends an edited coupon so) is its
// stored coupon's: its total takes that sale's own fee as it did when stored.
TEST(ImportMoney, ACouponNamingNoSaleTakesItsStoredSalesFee) {
    Receiver receiver;
    receiver.database.exec("insert into SELL (IDSELL, PRICE, CKS, AGS, ITOGO) values (4001, ?, ?, ?, ?)",
                           {1234.57, 100.01, 50.01, 1384.59});
    receiver.database.exec("insert into CUPON (CUPONID, SELLID, PRICE, CKS, ITOGO) values (5001, 4001, ?, ?, ?)",
                           {1234.57, 100.01, 1384.59});
    receiver.database.commit();
    writeFile(receiver.folder() / "export_cupon4.txt",
              recordOf(*exchange::findLayout("cupon"),
                       {{"CUPONID", "5001"}, {"PRICE", "1234,565"}, {"CKS", "100,005"}, {"ITOGO", "1384,575"}}));
    const ImportResult result =
        receiver.run(exchange::operationalImportPlan(), "4", administrator(/*allowOverwrite=*/true));
    ASSERT_EQ(result.outcome, Outcome::Applied) << result.message;
    EXPECT_EQ(amountsOf(receiver.database.rows("select SELLID, ITOGO from CUPON").at(0)),
              (std::vector<double>{4001, 1384.59}));
    EXPECT_EQ(amountsOf(receiver.database.rows("select AGS, ITOGO from SELL").at(0)),
              (std::vector<double>{50.01, 1384.59}));
}

// ----------------------------------------------------------------- the commit

// A day commits inside its step, retaining the transaction: a list read in
// it before the import (a window's) reads on, the transaction goes on, and
// another desk sees the day.
TEST(ImportCommit, ADayCommitsInItsStepAndTheTransactionGoesOn) {
    Receiver receiver;
    for (int city : {1, 2}) receiver.database.insert("CITY", {{"IDCITY", city}, {"CITYNAME", "Город"}});
    receiver.database.commit();
    db::Statement list(receiver.database.work(), "select IDCITY from CITY order by IDCITY");
    list.execute();
    ASSERT_TRUE(list.fetch());
    writeFile(receiver.folder() / "export_Sell4.txt", record(63, {{1, "4001"}}));

    const ImportResult result = receiver.run(exchange::operationalImportPlan(), "4");
    ASSERT_EQ(result.outcome, Outcome::Applied) << result.message;
    ASSERT_TRUE(receiver.database.work().active());
    ASSERT_TRUE(list.fetch()) << "the list read on";
    EXPECT_EQ(list.getInt64(0), 2);
    list.closeCursor();
    db::Transaction otherDesk(receiver.database.connection(), db::Isolation::ReadCommittedReadOnly);
    otherDesk.start();
    db::Statement sale(otherDesk, "select count(*) from SELL where IDSELL = 4001");
    sale.execute();
    ASSERT_TRUE(sale.fetch());
    EXPECT_EQ(sale.getInt64(0), 1);
    sale.closeCursor();
    otherDesk.commit();
}

// --------------------------------------------------------- users and rights

TEST(ImportAccess, UsersAndRightsComeOnlyWithTheRightToChangeThem) {
    Receiver receiver;
    writeFile(receiver.folder() / "export_AIRCOMPANY6.txt", record(7, {{1, "7"}, {2, "Remote air"}}));
    const std::string hash = mvschema::hashPassword("kept");
    writeFile(receiver.folder() / "export_USERS6.txt",
              record(8, {{1, "5"}, {2, "old"}, {4, "1"}, {5, "clear-text"}}) +
                  record(8, {{1, "6"}, {2, "new"}, {4, "3"}, {5, hash}}));
    const std::vector<std::string> files = namesIn(receiver.folder());

    exchange::ImportOptions cashier;
    const ImportResult refused = receiver.run(exchange::directoryImportPlan(), "6", cashier);
    EXPECT_EQ(refused.outcome, Outcome::Refused);
    EXPECT_NE(refused.message.find("export_USERS6.txt"), std::string::npos) << refused.message;
    EXPECT_NE(refused.message.find("администратора"), std::string::npos) << refused.message;
    EXPECT_EQ(receiver.database.value("select count(*) from AIRCOMPANY"), db::Value(0));
    EXPECT_EQ(namesIn(receiver.folder()), files);

    const ImportResult applied = receiver.run(exchange::directoryImportPlan(), "6", administrator());
    ASSERT_EQ(applied.outcome, Outcome::Applied) << applied.message;
    const std::vector<Row> users = receiver.database.rows("select IDUSERS, PASSWORD1 from USERS order by IDUSERS");
    ASSERT_EQ(users.size(), 2u);
    // A password in clear from an old office is kept only as its hash.
    EXPECT_TRUE(mvschema::verifyPassword(users[0][1].text(), "clear-text")) << users[0][1].text();
    EXPECT_EQ(users[1][1], db::Value(hash));
}

TEST(ImportAccess, OnlyAnAdministratorMayChangeAccess) {
    testing_support::TempDir dir;
    TestDatabase db(dir.path() / "office.fdb");
    db.exec("insert into USERS (IDUSERS, LOGIN, IDROLE) values (2, 'kassa', 3)");
    db.exec("insert into USERS (IDUSERS, LOGIN, IDROLE) values (3, 'buh', 2)");
    EXPECT_TRUE(exchange::userMayChangeAccess(db.work(), 1));  // the builder's administrator
    EXPECT_FALSE(exchange::userMayChangeAccess(db.work(), 2));
    EXPECT_FALSE(exchange::userMayChangeAccess(db.work(), 3));
    EXPECT_FALSE(exchange::userMayChangeAccess(db.work(), 99));
}

// ---------------------------------------------------------------- progress

TEST(ImportProgress, ToldAFewTimesNotPerRecord) {
    Receiver receiver;
    std::string coupons;
    for (int i = 1; i <= 3000; ++i) coupons += record(41, {{1, std::to_string(i)}, {2, "1"}});
    writeFile(receiver.folder() / "export_cupon8.txt", coupons);
    writeFile(receiver.folder() / "export_Sell8.txt", record(63, {{1, "1"}}));
    const ImportResult result = receiver.run(exchange::operationalImportPlan(), "8");
    ASSERT_EQ(result.outcome, Outcome::Applied) << result.message;
    EXPECT_EQ(receiver.database.value("select count(*) from CUPON"), db::Value(3000));
    EXPECT_EQ(receiver.progress.filesStarted, 2);
    EXPECT_EQ(receiver.progress.statuses, (std::vector<std::string>{"Импорт таблицы Sell", "Импорт таблицы Cupon"}));
    EXPECT_LT(receiver.progress.progressCalls, 100);
}

}  // namespace
