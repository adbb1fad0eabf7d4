// What the cash-desk windows confirm is in the database at once: another
// desk's reading of the cashier's day counts a hand-in while its window
// stays open, and a desk that dies without its exit routine, its uncommitted
// work rolled back, leaves every confirmed row there.
#include <QPointer>
#include <string>
#include <vector>

#include "directories/inkassa_window.h"
#include "directories/period_lock.h"
#include "directories/workdays_window.h"
#include "schema/cash_desk.h"
#include "tests/directories/cash_desk_fixture.h"
#include "tests/support/stored_at_once.h"

namespace cash_desk_test {
namespace {

using Nav = ui::DbNavigator::Button;

class CashStoredAtOnceTest : public CashDeskTest {
protected:
    // What the cashier's day of 20.01.2010 counts as handed in, read on a
    // connection of its own as another desk's "За день по кассиру" reads it.
    double handedInOnThe20th(int person) {
        db::Connection desk({databaseFile()});
        db::Transaction reading(desk, db::Isolation::SnapshotReadOnly);
        const double handed =
            cash_desk::cashBalance(reading, {person}, db::DateTime::date(2010, 1, 20),
                                   db::DateTime::date(2010, 1, 21))
                .handedIn;
        reading.commit();
        return handed;
    }
};

TEST_F(CashStoredAtOnceTest, WhatTheCashWindowsConfirmIsSeenByAnotherDeskAndOutlivesTheDesk) {
    startAs(kAdminLogin, kAdminPassword);
    const double before = handedInOnThe20th(kIvanov);
    const auto anotherDesk = [this](const std::string& sql) { return query(sql); };
    const std::vector<testing_support::ConfirmedPost> cases{
        {"a hand-in of 20 000, the window left open",
         [this] {
             TfrmInkassa* w = open<TfrmInkassa>();
             ASSERT_TRUE(w->DBNavigator1->click(Nav::Insert));
             w->dedInkassaDate->setValue(db::DateTime::date(2010, 1, 20));
             w->ledPerson->setKeyValue(kIvanov);
             w->dedSumma->setText("20000");
             w->ledCode->setKeyValue(1);
             w->btnOK->click();
         },
         "select IDPERSON, INKASSADATE, SUMMA, CODE from INKASSA where SUMMA = 20000",
         {{"100", "20.01.2010", "20000", "1"}}},
        {"a working day",
         [this] {
             TfrmWorkDays* w = open<TfrmWorkDays>();
             ASSERT_TRUE(w->DBNavigator1->click(Nav::Insert));
             w->dedWorkDate->setValue(db::DateTime::date(2010, 1, 20));
             w->ledPerson->setKeyValue(kPetrov);
             w->btnOK->click();
         },
         "select IDPERSON from WORKDAYS where WORKDATE = '20.01.2010'",
         {{"101"}}},
        {"the period closed from 10.01 to 15.01",
         [this] {
             QPointer<TfrmClosePeriod> dialog = open<TfrmClosePeriod>();
             ASSERT_TRUE(dialog);
             dialog->dteBegin->setValue(db::DateTime::date(2010, 1, 10));
             dialog->dteEnd->setValue(db::DateTime::date(2010, 1, 15));
             services.scriptAnswers({ui::Answer::Yes});
             dialog->btnOK->click();
             settle();
         },
         "select (select count(*) from SELL where CLOSED = 1), "
         "(select count(*) from BSOORDER where CLOSED = 1) from RDB$DATABASE",
         {{"10", "2"}}},
    };
    testing_support::expectEachSeenAtOnce(cases, anotherDesk);
    EXPECT_EQ(handedInOnThe20th(kIvanov) - before, 20000.0);
    ASSERT_EQ(services.messages.size(), 1u) << "the period's question alone";

    stop();  // the desk dies: what it had not committed is rolled back
    testing_support::expectEachStillStored(cases, anotherDesk);
    EXPECT_EQ(handedInOnThe20th(kIvanov) - before, 20000.0);
}

}  // namespace
}  // namespace cash_desk_test
