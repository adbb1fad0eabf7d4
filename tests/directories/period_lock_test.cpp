// Closing and opening periods: the flags written, the database refusing
// changes to closed rows, the rights checked when OK is pressed.
#include <gmock/gmock.h>

#include <QPointer>

#include "directories/period_lock.h"
#include "tests/directories/cash_desk_fixture.h"

namespace cash_desk_test {
namespace {

class PeriodLockTest : public CashDeskTest {
protected:
    // Opens the dialog, sets the range, presses OK answering `answer`.
    template <class Dialog>
    void run(const db::DateTime& begin, const db::DateTime& end, ui::Answer answer = ui::Answer::Yes) {
        QPointer<Dialog> dialog = open<Dialog>();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->dteBegin->value(), db::DateTime::date(2010, 1, 1)) << "the working period";
        EXPECT_EQ(dialog->dteEnd->value(), db::DateTime::date(2010, 1, 31));
        dialog->dteBegin->setValue(begin);
        dialog->dteEnd->setValue(end);
        services.scriptAnswers({answer});
        dialog->btnOK->click();
        settle();
        EXPECT_FALSE(dialog) << "one OK ends the dialog";
    }
    // Runs a statement in the program's own transaction, as a window saving
    // a row would. Returns the server's refusal, or "" when it was done.
    std::string change(const std::string& sql) {
        db::Query& q = dm().qryCommand;
        q.close();
        q.sql().clear();
        q.sql().add(sql);
        try {
            q.execSql();
            return "";
        } catch (const db::Error& e) {
            return e.what();
        }
    }
    // IDs whose CLOSED is 1, as the program's transaction sees them.
    std::string closedIds(const std::string& table, const std::string& key) {
        db::Query& q = dm().qryCommand;
        q.close();
        q.sql().clear();
        q.sql().add("select " + key + " from " + table + " where CLOSED = 1 order by " + key);
        q.open();
        std::string ids;
        for (; !q.eof(); q.next()) ids += (ids.empty() ? "" : " ") + q.field(0).asString();
        q.close();
        return ids;
    }
    void commit() {
        dm().IBTransactionSell->commit();
        dm().IBTransactionSell->start();
    }
};

// Sales of 10.01 to 15.01 (the one at 23:59 on the last day too) and the
// blanks issued then (one at 17:00 on the last day); the sale of 16.01, the
// blanks issued on other days and the warehouse blanks stay open.
TEST_F(PeriodLockTest, ClosingLocksTheRangeAtTheDatabaseAndOpeningUnlocksIt) {
    startAs(kAdminLogin, kAdminPassword);
    // The sales that use blanks below name them, as a sale names its blank.
    for (const char* named : {"'0000105' where IDSELL = 11", "'0000100' where IDSELL = 10"})
        ASSERT_EQ(change(std::string("update SELL set BSOSERIA = 'AA', BSONUMBER = ") + named), "");
    const db::DateTime begin = db::DateTime::date(2010, 1, 10);
    const db::DateTime end{2010, 1, 15, 15, 8, 32};
    run<TfrmClosePeriod>(begin, end);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, "Закрываем период от изменений? ");
    EXPECT_EQ(services.messages[0].caption, "Внимание!");
    EXPECT_EQ(services.messages[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(closedIds("SELL", "IDSELL"), "1 2 3 4 5 6 7 8 9 11");
    EXPECT_EQ(closedIds("BSOORDER", "IDBSOORDER"), "1 4");

    // A closed sale cannot be changed; an open one can.
    EXPECT_THAT(change("update SELL set PRICE = 1 where IDSELL = 4"),
                ::testing::HasSubstr("Продажа № 4 относится к закрытому периоду"));
    EXPECT_EQ(change("update SELL set PRICE = 1 where IDSELL = 10"), "");
    // The export still stamps closed sales; closing again changes nothing.
    EXPECT_EQ(change("update SELL set DATE_REP = '20.01.2010', CLOSED = 1 where IDSELL = 4"), "");
    // A blank issued in the closed period and not used yet is still handed
    // on and sold; a used one keeps its sale, and no blank its number.
    EXPECT_EQ(change("update BSOORDER set IDPERSON = 101, IDSELL = 11 where IDBSOORDER = 4"), "");
    EXPECT_THAT(change("update BSOORDER set IDSELL = 10 where IDBSOORDER = 1"),
                ::testing::HasSubstr("Бланк AA 0000100 выдан в закрытом периоде"));
    EXPECT_THAT(change("update BSOORDER set NUMBER = '0000999' where IDBSOORDER = 4"),
                ::testing::HasSubstr("закрытом периоде"));

    // Committed, the lock holds for every other desk too.
    commit();
    EXPECT_THROW(exec("update SELL set NOTES = 'правка' where IDSELL = 9"), db::Error);

    services.messages.clear();
    run<TfrmOpenPeriod>(begin, end);
    EXPECT_EQ(services.messages.at(0).text, "Открываем период для изменений? ");
    EXPECT_EQ(closedIds("SELL", "IDSELL"), "");
    EXPECT_EQ(closedIds("BSOORDER", "IDBSOORDER"), "");
    EXPECT_EQ(change("update SELL set PRICE = 1 where IDSELL = 4"), "");
    // The used blank goes to the other sale, the sale that had it letting go
    // of its number: a blank is one sale's.
    EXPECT_EQ(change("update BSOORDER set IDSELL = 10 where IDBSOORDER = 1"), "");
    EXPECT_EQ(change("update SELL set BSOSERIA = null, BSONUMBER = null where IDSELL = 4"), "");
    commit();
    EXPECT_EQ(errorLogLines(), "");
}

TEST_F(PeriodLockTest, AnsweringNoOrAnEmptyRangeChangesNothing) {
    startAs(kAdminLogin, kAdminPassword);
    run<TfrmClosePeriod>(db::DateTime::date(2010, 1, 1), db::DateTime::date(2010, 1, 31),
                         ui::Answer::No);
    EXPECT_EQ(closedIds("SELL", "IDSELL"), "");
    run<TfrmClosePeriod>(db::DateTime::date(2010, 1, 20), db::DateTime::date(2010, 1, 10));
    EXPECT_EQ(closedIds("SELL", "IDSELL"), "");
    EXPECT_EQ(closedIds("BSOORDER", "IDBSOORDER"), "");
}

TEST_F(PeriodLockTest, OnlyRolesWhoseRightsAllowItMayCloseOrOpen) {
    const struct {
        const char* name;
        const std::string& login;
        const std::string& password;
        std::vector<const char*> rights;  // USERMENU rows of role 2, in order
        bool allowed;
    } cases[] = {
        {"a cashier never", kCashierLogin, kCashierPassword, {}, false},
        {"an accountant without rows", kAccountantLogin, kAccountantPassword, {}, true},
        {"the item hidden", kAccountantLogin, kAccountantPassword, {"(1, 127, 2, 0)"}, false},
        {"the System menu hidden", kAccountantLogin, kAccountantPassword, {"(1, 123, 2, 0)"}, false},
        {"hidden, then shown again", kAccountantLogin, kAccountantPassword,
         {"(1, 127, 2, 0)", "(2, 127, 2, 1)"}, true},
        {"another role's rows", kAccountantLogin, kAccountantPassword, {"(1, 127, 1, 0)"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startAs(c.login, c.password);
        // Rights changed at another desk after the login: the menu still
        // shows the item, OK decides by what is committed now.
        for (const char* row : c.rights)
            exec(std::string("insert into USERMENU (IDUSERMENU, IDMENU, IDROLE, ACCESS) values ") + row);
        services.messages.clear();
        run<TfrmClosePeriod>(db::DateTime::date(2010, 1, 15), db::DateTime::date(2010, 1, 15));
        ASSERT_EQ(services.messages.size(), 1u);
        if (c.allowed) {
            EXPECT_EQ(services.messages[0].text, "Закрываем период от изменений? ");
            EXPECT_EQ(closedIds("SELL", "IDSELL"), "4 5 6 7 8 9 11");
        } else {
            EXPECT_EQ(services.messages[0].text, "У вас нет прав на закрытие периода.");
            EXPECT_EQ(closedIds("SELL", "IDSELL"), "");
        }
        stop();
    }
}

// A statement the server refuses is logged and shown, and the range stays as
// it was: the sales and the blanks change together or not at all, for this
// desk and for every other. A rule of the database refuses in its own words,
// in the refusal's box; any other fault shows the error box with the log line.
TEST_F(PeriodLockTest, ARefusedStatementIsLoggedAndShownAndNothingIsClosed) {
    struct Case {
        const char* table;
        const char* failure;
        const char* trigger;  // the body that refuses the update
        bool rule;
    };
    const Case cases[] = {
        {"SELL", "- сбой закрытия Sell ", "exception E_TEST", true},
        {"BSOORDER", "- сбой закрытия BSOOrder ", "exception E_TEST", true},
        {"SELL", "- сбой закрытия Sell ", "new.CLOSED = cast('rows are busy' as integer)", false},
        {"BSOORDER", "- сбой закрытия BSOOrder ", "new.CLOSED = cast('rows are busy' as integer)",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + (c.rule ? ", a rule" : ", a fault"));
        services.messages.clear();
        copyDatabase();
        exec("create exception E_TEST 'rows are busy'");
        exec(std::string("create trigger T_TEST for ") + c.table + " before update as begin " +
             c.trigger + "; end");
        startAs(kAdminLogin, kAdminPassword);
        run<TfrmClosePeriod>(db::DateTime::date(2010, 1, 10), db::DateTime::date(2010, 1, 15));
        ASSERT_EQ(services.messages.size(), 2u);
        const auto& box = services.messages[1];
        if (c.rule) {
            EXPECT_EQ(box.text, "Период не закрыт. rows are busy");
            EXPECT_EQ(box.caption, "Внимание!");
            EXPECT_EQ(box.icon, ui::Icon::Warning);
        } else {
            EXPECT_THAT(box.text, ::testing::StartsWith(c.failure));
            EXPECT_THAT(box.text, ::testing::HasSubstr("rows are busy"));
            EXPECT_EQ(box.caption, "Ошибка");
        }
        EXPECT_THAT(errorLogLines(), ::testing::HasSubstr(c.failure));
        EXPECT_THAT(errorLogLines(), ::testing::HasSubstr("rows are busy"));
        EXPECT_EQ(closedIds("SELL", "IDSELL"), "");
        EXPECT_EQ(closedIds("BSOORDER", "IDBSOORDER"), "");
        EXPECT_EQ(query("select count(*) from SELL where CLOSED = 1"), (Rows{{"0"}}));
        EXPECT_EQ(query("select count(*) from BSOORDER where CLOSED = 1"), (Rows{{"0"}}));
        stop();
    }
}

}  // namespace
}  // namespace cash_desk_test
