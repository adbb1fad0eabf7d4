// "Архив": a copy by the engine's backup that gbak restores, then the old
// sales with their parts and the old used blanks deleted in one
// transaction; refused without the right, rolled back on any failure.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QProcess>
#include <cstdlib>

#include "core/archive.h"
#include "core/mv_dm.h"
#include "core/mv_main.h"
#include "schema/builder.h"
#include "tests/core/task_fixture.h"

namespace core_test {
namespace {

// Blanks beside the office's sales (sale 1 is the only one before 01.01.2010):
//   30 used by sale 1, issued 20.12.2009        -> deleted with its sale
//   31 issued 20.12.2009, no sale (stock)       -> stays
//   32 used by sale 2, issued 01.01.2010        -> stays: the period's first day
//   33 used by sale 3, issued 31.12.2009 23:59  -> stays with its kept sale
const std::vector<std::string> kBlanks = {
    "insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER, BSODATAOUT, IDSELL) values (30, 1, '5550000001', '20.12.2009', 1)",
    "insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER, BSODATAOUT) values (31, 1, '5550000031', '20.12.2009')",
    "insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER, BSODATAOUT, IDSELL) values (32, 1, '5550000002', '01.01.2010', 2)",
    "insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER, BSODATAOUT, IDSELL) values (33, 1, '5550000003', '31.12.2009 23:59', 3)",
    // Custody rows of blanks 30, 31 and 33: they go with their blanks.
    "insert into BSOLOG (IDBSOLOG, IDBSOORDER, DATEIN) values (300, 30, '20.12.2009')",
    "insert into BSOLOG (IDBSOLOG, IDBSOORDER, DATEIN) values (310, 31, '20.12.2009')",
    "insert into BSOLOG (IDBSOLOG, IDBSOORDER, DATEIN) values (330, 33, '31.12.2009')",
};

// Amounts a peer's files gave, kept beside sale 1 (the old one) and sale 2,
// and beside a coupon of each.
const std::vector<std::string> kKeptAmounts = {
    "insert into GIVENAMOUNT values ('SELL', 1, 'PRICE', 100.005, 100.01)",
    "insert into GIVENAMOUNT values ('CUPON', 10, 'PRICE', 100.005, 100.01)",
    "insert into GIVENAMOUNT values ('SELL', 2, 'PRICE', 200.005, 200.01)",
    "insert into GIVENAMOUNT values ('CUPON', 20, 'PRICE', 200.005, 200.01)",
};

// What a database holds of the office, one text per table: keys in order;
// the cash movements by cashier, day and sum.
struct Holdings {
    std::string sales, coupons, taxes, route, blanks, custody, cash;
    bool operator==(const Holdings&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Holdings& h) {
    return out << "sales " << h.sales << "; coupons " << h.coupons << "; taxes " << h.taxes
               << "; route " << h.route << "; blanks " << h.blanks << "; custody " << h.custody
               << "; cash " << h.cash;
}

const Holdings kEverything{"1 2 3 4", "10 20 30 40", "10 20 30 40", "10 20 30 40", "30 31 32 33",
                           "300 310 330", ""};
// Sale 1's cash stays with its cashier, carried on the day before the period.
const Holdings kNewerOnly{"2 3 4",    "20 30 40", "20 30 40",           "20 30 40",
                          "31 32 33", "310 330",  "100 31.12.2009 -1000"};

// The rows whose amounts as given a database keeps: "CUPON 10 SELL 1".
std::string keptAmountsOf(const db::ConnectionParams& params) {
    db::Connection connection(params);
    std::string text;
    {
        db::Transaction reading(connection, db::Isolation::ReadCommittedReadOnly);
        db::Statement s(reading, "select TABLENAME || ' ' || ROWKEY from GIVENAMOUNT order by 1");
        s.execute();
        while (s.fetch()) text += (text.empty() ? "" : " ") + s.getString(0);
    }
    connection.close();
    return text;
}

Holdings holdingsOf(const db::ConnectionParams& params) {
    db::Connection connection(params);
    Holdings h;
    {
        db::Transaction reading(connection, db::Isolation::ReadCommittedReadOnly);
        const auto keys = [&](const std::string& sql) {
            db::Statement s(reading, sql);
            s.execute();
            std::string text;
            while (s.fetch()) text += (text.empty() ? "" : " ") + s.getString(0);
            return text;
        };
        h.sales = keys("select IDSELL from SELL order by 1");
        h.coupons = keys("select CUPONID from CUPON order by 1");
        h.taxes = keys("select IDTAXES from TAXES order by 1");
        h.route = keys("select IDTRACE from TRACE order by 1");
        h.blanks = keys("select IDBSOORDER from BSOORDER where IDBSOORDER >= 30 order by 1");
        h.custody = keys("select IDBSOLOG from BSOLOG where IDBSOLOG >= 300 order by 1");
        db::Statement cash(reading,
                           "select IDPERSON, INKASSADATE, SUMMA from INKASSA order by IDINKASSA");
        cash.execute();
        while (cash.fetch())
            h.cash += (h.cash.empty() ? "" : " ") + cash.getString(0) + " " +
                      cash.getDateTime(1).dateText() + " " + db::formatNumber(cash.getDouble(2));
    }
    connection.close();
    return h;
}

// Restores a backup with gbak into a new database file; returns gbak's
// output when it fails, "" when it succeeds.
std::string restoreWithGbak(const std::string& backup, const std::string& database) {
    QProcess gbak;
    gbak.setProcessChannelMode(QProcess::MergedChannels);
    gbak.start("gbak", {"-c", "-user", "SYSDBA", QString::fromStdString(backup),
                        QString::fromStdString(database)});
    if (!gbak.waitForFinished(120000)) return "gbak did not run: " + gbak.errorString().toStdString();
    if (gbak.exitStatus() == QProcess::NormalExit && gbak.exitCode() == 0) return {};
    return "gbak failed: " + gbak.readAll().toStdString();
}

class ArchiveTest : public TaskTest {
protected:
    bool startArchive(std::vector<std::string> more = {}, const std::string& login = kAdminLogin,
                      const std::string& password = kAdminPassword) {
        std::vector<std::string> statements = kBlanks;
        statements.insert(statements.end(), kKeptAmounts.begin(), kKeptAmounts.end());
        statements.insert(statements.end(), more.begin(), more.end());
        return startWith(statements, {}, login, password);
    }
    std::string copyFile() const { return databaseFile() + "~"; }
    Holdings live() { return holdingsOf({databaseFile()}); }
    Holdings restoredCopy() {
        const std::string restored = m_dir.file("restored.fdb");
        const std::string failure = restoreWithGbak(copyFile(), restored);
        if (!failure.empty()) {
            ADD_FAILURE() << failure;
            return {};
        }
        return holdingsOf({restored});
    }
    std::string logAfterStamp() { return errorLog().substr(25); }
    // The box that asks, and whether it was the only one.
    bool askedOnly() {
        return services.messages.size() == 1 &&
               services.messages[0].text == "Удалить данные ранее 01.01.2010" &&
               services.messages[0].caption == "Внимание" &&
               services.messages[0].buttons == ui::Buttons::YesNo &&
               services.messages[0].icon == ui::Icon::Question;
    }
};

TEST_F(ArchiveTest, TheCopyRestoresWithGbakWithTheOldDataAndTheLiveDatabaseKeepsTheNewer) {
    ASSERT_TRUE(startArchive());
    // This desk's own work, not yet committed, belongs in the copy too.
    db::Query& command = dmMain->qryCommand;
    command.sql().clear();
    command.sql().add("insert into SELL (IDSELL, SELLDATE) values (50, '20.12.2009')");
    command.execSql();
    services.scriptAnswers({ui::Answer::Yes});
    services.statusLines.clear();
    dmMain->qryBSOLog.open();  // a list another window shows

    ASSERT_TRUE(click("N46"));
    EXPECT_TRUE(askedOnly());
    EXPECT_EQ(services.busyDepth, 0);
    EXPECT_EQ(logAfterStamp(), "");
    const std::vector<std::string> steps(services.statusLines.begin(), services.statusLines.begin() + 5);
    EXPECT_EQ(steps, (std::vector<std::string>{"запись транзакции", "Копируем базу", "Удаляем продажи",
                                               "Удаляяем БСО", "запись транзакции"}));
    EXPECT_EQ(services.statusLines.back(), "Открывается справочник Валидаторов");
    EXPECT_TRUE(dmMain->IBTransactionSell->active());
    EXPECT_TRUE(dmMain->qryAirCompany.active()) << "the directories are open again";
    EXPECT_TRUE(dmMain->qryBSOLog.active()) << "the other windows' lists stay open";

    EXPECT_EQ(live(), kNewerOnly);
    EXPECT_EQ(keptAmountsOf({databaseFile()}), "CUPON 20 SELL 2") << "none left without its row";
    Holdings copied = kEverything;
    copied.sales += " 50";
    EXPECT_EQ(restoredCopy(), copied);
    EXPECT_EQ(keptAmountsOf({m_dir.file("restored.fdb")}), "CUPON 10 CUPON 20 SELL 1 SELL 2");
}

// A database keeping no amounts as given (made before them, its upgrade
// refused) is archived as ever.
TEST_F(ArchiveTest, ADatabaseKeepingNoAmountsAsGivenIsArchivedAlike) {
    ASSERT_TRUE(startArchive());
    exec("drop table GIVENAMOUNT");  // after the start, which would add it again
    services.scriptAnswers({ui::Answer::Yes});
    ASSERT_TRUE(click("N46"));
    EXPECT_TRUE(askedOnly());
    EXPECT_EQ(logAfterStamp(), "");
    EXPECT_EQ(live(), kNewerOnly);
}

TEST_F(ArchiveTest, AnswerNoChangesNothing) {
    ASSERT_TRUE(startArchive());
    services.scriptAnswers({ui::Answer::No});
    services.statusLines.clear();
    ASSERT_TRUE(click("N46"));
    EXPECT_TRUE(askedOnly());
    EXPECT_TRUE(services.statusLines.empty());
    EXPECT_FALSE(std::filesystem::exists(copyFile()));
    EXPECT_EQ(live(), kEverything);
}

// A deletion that fails rolls everything back and is logged and shown: a
// rule of the database in the refusal's box, in its own words; any other
// fault in the error box.
TEST_F(ArchiveTest, AFailedDeletionRollsEverythingBackAndIsLoggedAndShown) {
    const struct {
        const char* name;
        std::string trigger;
        const char* logged;
        bool rule;
    } cases[] = {
        {"the sales, a rule", "create trigger T_KEEP for SELL before delete as begin "
                              "if (old.IDSELL = 1) then exception E_KEEP; end",
         "- сбой удаления Sell ", true},
        {"the blanks, a rule", "create trigger T_KEEP for BSOORDER before delete as begin "
                               "if (old.IDBSOORDER = 30) then exception E_KEEP; end",
         "- сбой удаления Order ", true},
        {"the sales, a fault",
         "create trigger T_KEEP for SELL before delete as declare variable n integer; begin "
         "if (old.IDSELL = 1) then n = cast('не удалять' as integer); end",
         "- сбой удаления Sell ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(startArchive({"create exception E_KEEP 'не удалять'", c.trigger}));
        services.scriptAnswers({ui::Answer::Yes});
        dmMain->qryBSOLog.open();  // a list another window shows
        ASSERT_TRUE(click("N46"));
        ASSERT_EQ(services.messages.size(), 2u);
        if (c.rule) {
            EXPECT_EQ(services.messages[1].text, "Данные не удалены: база осталась как была. не удалять");
            EXPECT_EQ(services.messages[1].caption, "Внимание!");
            EXPECT_EQ(services.messages[1].icon, ui::Icon::Warning);
        } else {
            EXPECT_EQ(services.messages[1].caption, "Ошибка");
        }
        EXPECT_EQ(logAfterStamp().rfind(c.logged, 0), 0u) << logAfterStamp();
        EXPECT_EQ(live(), kEverything) << "the live data is untouched";
        EXPECT_EQ(restoredCopy(), kEverything) << "the copy was made before";
        EXPECT_TRUE(dmMain->IBTransactionSell->active());
        EXPECT_TRUE(dmMain->qryBSOLog.active()) << "only the deletion's step was undone";
        EXPECT_EQ(services.busyDepth, 0);
        stop();
        services.messages.clear();
        std::filesystem::remove(copyFile());
        std::filesystem::remove(m_dir.file("restored.fdb"));
        std::filesystem::remove(m_dir.file("Error.log"));
    }
}

TEST_F(ArchiveTest, WithoutACopyNothingIsDeleted) {
    ASSERT_TRUE(startArchive());
    std::filesystem::create_directory(copyFile());  // the copy's name is taken by a folder
    services.scriptAnswers({ui::Answer::Yes});
    ASSERT_TRUE(click("N46"));
    ASSERT_EQ(services.messages.size(), 2u);
    EXPECT_EQ(services.messages[1].caption, "Ошибка");
    EXPECT_EQ(logAfterStamp().rfind("- сбой копирования файла ", 0), 0u) << logAfterStamp();
    EXPECT_EQ(live(), kEverything);
    EXPECT_TRUE(dmMain->IBTransactionSell->active());
}

TEST_F(ArchiveTest, APeriodThatIsNoDateIsRefusedBeforeTheQuestion) {
    copyDatabase();
    writeSettings("[Database]\nName=$DB\n");  // no [Date]: the period reads "*Null*"
    script({typeLogin(kAdminLogin, kAdminPassword)});
    ASSERT_TRUE(start(core::taskBindings()));
    ASSERT_TRUE(click("N46"));
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, "Начало рабочего периода \"*Null*\" не является датой: архивировать нечего.");
    EXPECT_FALSE(std::filesystem::exists(copyFile()));
}

// The rights are read when the task runs: rows added after the login count.
TEST_F(ArchiveTest, OnlyARoleTheMenuRightsAllowMayArchive) {
    const auto rights = [](int id, int role, const char* item, int access) {
        return "insert into USERMENU (IDUSERMENU, IDMENU, IDROLE, ACCESS) select " + std::to_string(id) +
               ", IDMENU, " + std::to_string(role) + ", " + std::to_string(access) +
               " from MENU where ITEM1 = 7 and " + item + " and ITEM3 is null";
    };
    const struct {
        const char* name;
        std::string login, password;
        std::vector<std::string> rows;
        bool allowed;
    } cases[] = {
        {"administrator, no rows", kAdminLogin, kAdminPassword, {}, true},
        {"accountant, no rows", kAccountantLogin, kAccountantPassword, {}, true},
        {"cashier", kCashierLogin, kCashierPassword, {}, false},
        {"the item hidden", kAdminLogin, kAdminPassword, {rights(1, 1, "ITEM2 = 2", 0)}, false},
        {"the System menu hidden", kAdminLogin, kAdminPassword, {rights(1, 1, "ITEM2 is null", 0)}, false},
        {"hidden, then shown again", kAdminLogin, kAdminPassword,
         {rights(1, 1, "ITEM2 = 2", 0), rights(2, 1, "ITEM2 = 2", 1)}, true},
        {"another role's row", kAdminLogin, kAdminPassword, {rights(1, 2, "ITEM2 = 2", 0)}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(startArchive({}, c.login, c.password));
        for (const std::string& row : c.rows) exec(row);
        services.scriptAnswers({ui::Answer::No});
        core::runArchive(*frmMain);
        ASSERT_EQ(services.messages.size(), 1u);
        if (c.allowed) {
            EXPECT_TRUE(askedOnly());
        } else {
            EXPECT_EQ(services.messages[0].text, "У пользователя нет права архивировать данные.");
        }
        stop();
        services.messages.clear();
    }
}

// ---------------------------------------------------------------- a server

// The same archive against the test server (skipped without one): the copy
// is written by the server beside its database.
class ArchiveServerTest : public TaskTest {
protected:
    void SetUp() override {
        const char* host = std::getenv("MORVEL_TEST_SERVER");
        const char* folder = std::getenv("MORVEL_TEST_SERVER_DIR");
        if (!host || !folder) GTEST_SKIP() << "no test server (MORVEL_TEST_SERVER unset)";
        m_folder = folder;
        const char* user = std::getenv("MORVEL_TEST_SERVER_USER");
        const char* password = std::getenv("MORVEL_TEST_SERVER_PASSWORD");
        m_params.user = user ? user : "SYSDBA";
        m_params.password = password ? password : "";
        m_file = m_folder + "/archive-" + std::to_string(::getpid()) + ".fdb";
        m_params.database = std::string(host) + ":" + m_file;
        mvschema::BuildOptions options;
        options.adminPassword = kAdminPassword;
        mvschema::buildDatabase(m_params, options);
        db::Connection connection(m_params);
        for (const std::string& sql : {std::string("insert into PERSON (IDPERSON, PERSONNAME) values (100, 'Иванов И.И.')"),
                                       std::string("insert into PERSON (IDPERSON, PERSONNAME) values (101, 'Петров П.П.')")})
            run(connection, sql);
        for (const std::string& sql : officeStatements()) run(connection, sql);
        for (const std::string& sql : kBlanks) run(connection, sql);
        connection.close();
        checkBooks(m_params);
    }
    void TearDown() override {
        if (m_params.database.empty()) return;
        stop();
        endBooksCheck();
        db::Connection connection(m_params);
        connection.dropDatabase();
        std::error_code ignored;  // the server's file; gone with the folder if it cannot be removed
        std::filesystem::remove(m_file + "~", ignored);
    }
    static void run(db::Connection& connection, const std::string& sql) {
        db::Transaction t(connection);
        db::Statement(t, sql).execute();
        t.commit();
    }

    std::string m_folder, m_file;
    db::ConnectionParams m_params;
};

TEST_F(ArchiveServerTest, TheServerWritesTheCopyBesideItsDatabaseAndTheDeletionFollows) {
    writeSettings("[Date]\nDateBegin=01.01.2010\nDateEnd=31.01.2010\n[Database]\nName=" +
                  m_params.database + "\nPassword=" + m_params.password + "\n");
    script({typeLogin(kAdminLogin, kAdminPassword)});
    ASSERT_TRUE(start(core::taskBindings()));
    services.scriptAnswers({ui::Answer::Yes});
    ASSERT_TRUE(click("N46"));
    ASSERT_EQ(services.messages.size(), 1u) << services.messages.back().text;
    EXPECT_EQ(errorLog().substr(25), "");

    EXPECT_EQ(holdingsOf(m_params), kNewerOnly);
    ASSERT_TRUE(std::filesystem::exists(m_file + "~")) << "the copy stands beside the database";
    const std::string restored = m_dir.file("restored.fdb");
    ASSERT_EQ(restoreWithGbak(m_file + "~", restored), "");
    EXPECT_EQ(holdingsOf({restored}), kEverything);
}

}  // namespace
}  // namespace core_test
