// Cash movements: entered through the navigator and the edit panel, posted
// and committed by OK; closing the window is a commit point too; a row still
// being edited is not lost without asking. The working-day table beside it.
#include <QAbstractItemModel>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <functional>
#include <string>

#include "directories/inkassa_window.h"
#include "directories/workdays_window.h"
#include "tests/directories/cash_desk_fixture.h"

namespace cash_desk_test {
namespace {

using Nav = ui::DbNavigator::Button;

class InkassaTest : public CashDeskTest {
protected:
    // Starts a new movement of 250,50 from Иванов to Петров on 20.01.2010.
    void typeNewMovement(TfrmInkassa& w) {
        ASSERT_TRUE(w.DBNavigator1->click(Nav::Insert));
        w.dedInkassaDate->setValue(db::DateTime::date(2010, 1, 20));
        w.ledPerson->setKeyValue(kIvanov);
        w.dedSumma->setText("250,50");
        w.ledCode->setKeyValue(2);
        w.ledToPerson->setKeyValue(kPetrov);
    }
    Rows newMovements() {
        return query("select IDPERSON, INKASSADATE, SUMMA, CODE, TOPERSON, TOFIRM from INKASSA "
                     "where IDINKASSA > 8 order by IDINKASSA");
    }
    const Rows kTyped{{"100", "20.01.2010", "250,5", "2", "101", "<null>"}};
};

TEST_F(InkassaTest, OkPostsAndCommitsTheMovementAndClosingTheWindowCommits) {
    startAs(kAdminLogin, kAdminPassword);
    QPointer<TfrmInkassa> w = open<TfrmInkassa>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Инкасация");
    EXPECT_EQ(w->dxDBGrid1->visibleRowCount(), 8);
    EXPECT_EQ(w->btnCancel->text(), "Отмена");
    EXPECT_EQ(w->dxDBGrid1->cellText(0, "IDPERSON"), "Иванов И.И.");  // a name, not an id

    w->btnOK->click();  // nothing pending: nothing happens
    w->btnCancel->click();
    EXPECT_EQ(dm().qryInkassa.state(), db::DatasetState::Browse);

    typeNewMovement(*w);
    EXPECT_EQ(dm().qryInkassa.fieldByName("IDINKASSA").asInteger(), 8252)  // shared with PLACE
        << "the generator's next key at once";
    // The amount typed again, the focus left in it, and OK clicked: the
    // click takes what is typed.
    w->dedSumma->setFocus(Qt::TabFocusReason);
    w->dedSumma->selectAll();
    QTest::keyClicks(w->dedSumma, "250,50");
    QTest::mouseClick(w->btnOK, Qt::LeftButton);
    EXPECT_EQ(dm().qryInkassa.state(), db::DatasetState::Browse);
    EXPECT_EQ(newMovements(), kTyped) << "committed by OK: another desk sees it";

    w->closeWindow();
    settle();
    EXPECT_FALSE(w);
    EXPECT_EQ(newMovements(), kTyped);
    EXPECT_TRUE(dm().IBTransactionSell->active()) << "started again after the commit";
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(InkassaTest, ClosingWithARowBeingEditedAsksWhatToDoWithIt) {
    const struct {
        const char* name;
        ui::Answer answer;
        bool closes;
        bool rowKept;
    } cases[] = {
        {"Yes saves it", ui::Answer::Yes, true, true},
        {"No drops it", ui::Answer::No, true, false},
        {"Cancel keeps the window open", ui::Answer::Cancel, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startAs(kAdminLogin, kAdminPassword);
        // A working day posted in another window is committed by its own OK.
        QPointer<TfrmWorkDays> days = open<TfrmWorkDays>();
        ASSERT_TRUE(days->DBNavigator1->click(Nav::Insert));
        days->ledPerson->setKeyValue(kPetrov);
        days->btnOK->click();
        days->closeWindow();

        QPointer<TfrmInkassa> w = open<TfrmInkassa>();
        typeNewMovement(*w);
        services.messages.clear();
        services.scriptAnswers({c.answer});
        w->closeWindow();
        settle();

        ASSERT_EQ(services.messages.size(), 1u);
        EXPECT_EQ(services.messages[0].text, "Запись не сохранена. Сохранить изменения перед закрытием окна?");
        EXPECT_EQ(services.messages[0].buttons, ui::Buttons::YesNoCancel);
        EXPECT_EQ(static_cast<bool>(w), !c.closes);
        EXPECT_EQ(newMovements(), c.rowKept ? kTyped : Rows{});
        EXPECT_EQ(query("select count(*) from WORKDAYS").at(0).at(0), "4");
        if (!c.closes) {
            EXPECT_EQ(dm().qryInkassa.state(), db::DatasetState::Insert) << "still there to finish";
        }
        stop();
    }
}

TEST_F(InkassaTest, ACashierRecordsOnlyHisOwnCashButMayHandItToAnyCashier) {
    startAs(kCashierLogin, kCashierPassword);
    TfrmInkassa* w = open<TfrmInkassa>();
    ASSERT_EQ(w->ledPerson->count(), 1);
    EXPECT_EQ(w->ledPerson->itemText(0), "Иванов И.И.");
    EXPECT_EQ(static_cast<size_t>(w->ledToPerson->count()), query("select IDPERSON from PERSON").size());
    EXPECT_GE(w->ledToPerson->findText("Петров П.П."), 0);
}

TEST_F(InkassaTest, AnEmptiedAmountIsZeroNeverEmpty) {
    startAs(kAdminLogin, kAdminPassword);
    TfrmInkassa* w = open<TfrmInkassa>();
    typeNewMovement(*w);
    // The user empties the amount and leaves it.
    w->dedSumma->setFocus(Qt::TabFocusReason);
    w->dedSumma->selectAll();
    QTest::keyClick(w->dedSumma, Qt::Key_Backspace);
    EXPECT_TRUE(w->dedSumma->pending());
    w->ledCode->setFocus(Qt::TabFocusReason);
    const db::Field& summa = dm().qryInkassa.fieldByName("SUMMA");
    EXPECT_FALSE(summa.isNull());
    EXPECT_EQ(summa.asFloat(), 0.0);
}

// A movement without its date, its cashier or its sum (none typed, the
// amount emptied to 0), and a working day without its cashier or its date,
// are refused in the window's words before anything is written, however the
// row would be stored: OK, the navigator's post, a move to another row, the
// close's «Да». The row stays typed, the window open.
TEST_F(InkassaTest, AnIncompleteRowIsRefusedInTheWindowsWordsWhateverWouldStoreIt) {
    startAs(kAdminLogin, kAdminPassword);
    // An amount typed, emptied, then `keys` typed, and left.
    const auto amount = [](TfrmInkassa& w, const char* keys) {
        w.dedSumma->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(w.dedSumma, "250");
        w.dedSumma->selectAll();
        QTest::keyClick(w.dedSumma, Qt::Key_Backspace);
        QTest::keyClicks(w.dedSumma, keys);
        w.ledCode->setFocus(Qt::TabFocusReason);
    };
    const auto movement = [&](bool dated, const char* keys, bool cashier = true) {
        auto* w = open<TfrmInkassa>();
        EXPECT_TRUE(w->DBNavigator1->click(Nav::Insert));
        if (dated) w->dedInkassaDate->setValue(db::DateTime::date(2010, 1, 20));
        if (cashier) w->ledPerson->setKeyValue(kIvanov);
        if (keys) amount(*w, keys);
        return static_cast<ui::ChildWindow*>(w);
    };
    const auto workDay = [&](bool cashier, bool dated) {
        auto* w = open<TfrmWorkDays>();
        EXPECT_TRUE(w->DBNavigator1->click(Nav::Insert));  // today's date
        if (!dated) dm().qryWorkDays.fieldByName("WORKDATE").clear();
        if (cashier) w->ledPerson->setKeyValue(kPetrov);
        return static_cast<ui::ChildWindow*>(w);
    };
    const std::string sum = "Запись не сохранена: заполните поле «Сумма».";
    const struct {
        const char* what;
        std::function<ui::ChildWindow*()> type;
        db::Query TdmMain::*rows;
        std::string refusal;
    } cases[] = {
        {"a movement, no sum typed", [&] { return movement(true, nullptr); }, &TdmMain::qryInkassa, sum},
        {"a movement, the sum emptied", [&] { return movement(true, ""); }, &TdmMain::qryInkassa, sum},
        {"a movement, no date", [&] { return movement(false, "250,5"); }, &TdmMain::qryInkassa,
         "Запись не сохранена: заполните поле «Дата»."},
        {"a movement, no cashier", [&] { return movement(true, "250,5", false); }, &TdmMain::qryInkassa,
         "Запись не сохранена: заполните поле «Касир»."},
        {"a movement, none of them", [&] { return movement(false, "", false); }, &TdmMain::qryInkassa,
         "Запись не сохранена: заполните поля «Дата», «Касир», «Сумма»."},
        {"a working day, no cashier", [&] { return workDay(false, true); }, &TdmMain::qryWorkDays,
         "Запись не сохранена: заполните поле «Касир»."},
        {"a working day, no date", [&] { return workDay(true, false); }, &TdmMain::qryWorkDays,
         "Запись не сохранена: заполните поле «Дата поступления»."},
    };
    const struct {
        const char* what;
        std::function<bool(ui::ChildWindow&)> act;  // false: the window has no such way
    } paths[] = {
        {"OK", [](ui::ChildWindow& w) { w.findChild<ui::Button*>("btnOK")->click(); return true; }},
        {"the navigator's post",
         [](ui::ChildWindow& w) { return w.findChild<ui::DbNavigator*>("DBNavigator1")->click(Nav::Post); }},
        {"a move to another row",
         [](ui::ChildWindow& w) {
             auto* navigator = w.findChild<ui::DbNavigator*>("DBNavigator1");
             return navigator->click(Nav::First) || navigator->click(Nav::Last);
         }},
        {"the close's «Да»",
         [this](ui::ChildWindow& w) {
             services.scriptAnswers({ui::Answer::Yes});
             w.closeWindow();
             settle();
             return true;
         }},
    };
    const Rows stored = query("select (select count(*) from INKASSA), (select count(*) from WORKDAYS) "
                              "from RDB$DATABASE");
    for (const auto& c : cases) {
        QPointer<ui::ChildWindow> w = c.type();
        ASSERT_TRUE(w);
        for (const auto& path : paths) {
            SCOPED_TRACE(std::string(c.what) + ", " + path.what);
            services.messages.clear();
            if (!path.act(*w)) continue;
            ASSERT_FALSE(services.messages.empty());
            const auto& box = services.messages.back();
            EXPECT_EQ(box.text, c.refusal);
            EXPECT_EQ(box.caption, "Внимание!");
            EXPECT_EQ(box.icon, ui::Icon::Warning);
            ASSERT_TRUE(w) << "the window stays open";
            EXPECT_EQ((dm().*c.rows).state(), db::DatasetState::Insert) << "the row stays typed";
            EXPECT_EQ(query("select (select count(*) from INKASSA), (select count(*) from WORKDAYS) "
                            "from RDB$DATABASE"),
                      stored);
        }
        w->findChild<ui::Button*>("btnCancel")->click();
        w->closeWindow();
        settle();
    }
}

// An amount typed as no number the office types ("1e300", letters, "NaN")
// is never stored as another number, whether the movement had a sum before
// or none yet: leaving the amount refuses it once, naming «Сумма»; OK with
// the text still there refuses it once more, for that reason (never as a
// sum not filled in), whether clicked (the click leaves the amount first)
// or run with the focus left in it; a number typed in the list's cell is
// refused so too. Nothing is written.
TEST_F(InkassaTest, AnAmountThatIsNoNumberIsRefusedNotStoredAsAnother) {
    startAs(kAdminLogin, kAdminPassword);
    TfrmInkassa* w = open<TfrmInkassa>();
    const Rows stored = query("select IDINKASSA, SUMMA from INKASSA order by IDINKASSA");
    const auto noSumYet = [](TfrmInkassa& w) {
        ASSERT_TRUE(w.DBNavigator1->click(Nav::Insert));
        w.dedInkassaDate->setValue(db::DateTime::date(2010, 1, 20));
        w.ledPerson->setKeyValue(kIvanov);
    };
    const struct {
        const char* what;
        std::function<void(TfrmInkassa&)> press;
    } oks[] = {
        {"OK clicked", [](TfrmInkassa& w) { QTest::mouseClick(w.btnOK, Qt::LeftButton); }},
        {"OK run without a click, as the close's «Да» runs it", [](TfrmInkassa& w) { w.btnOK->click(); }},
    };
    for (const char* typed : {"1e300", "abc", "NaN", "12 000,5,0"}) {
        const std::string refusal = std::string("Поле «Сумма»: «") + typed + "»";
        for (const bool sumBefore : {true, false}) {
            for (const auto& ok : oks) {
                SCOPED_TRACE(std::string(typed) + (sumBefore ? ", a sum typed before, " : ", no sum yet, ") +
                             ok.what);
                sumBefore ? typeNewMovement(*w) : noSumYet(*w);
                services.messages.clear();
                w->dedSumma->setFocus(Qt::TabFocusReason);
                w->dedSumma->selectAll();
                QTest::keyClicks(w->dedSumma, typed);
                w->ledCode->setFocus(Qt::TabFocusReason);
                EXPECT_EQ(services.messages.size(), 1u) << "once on leaving";
                EXPECT_EQ(QApplication::focusWidget(), w->dedSumma) << "the text stays to be mended";
                EXPECT_EQ(w->dedSumma->text().toStdString(), typed);
                ok.press(*w);
                ASSERT_EQ(services.messages.size(), 2u) << "once more at OK";
                for (const auto& box : services.messages) EXPECT_EQ(box.text.rfind(refusal, 0), 0u) << box.text;
                EXPECT_EQ(dm().qryInkassa.state(), db::DatasetState::Insert);
                EXPECT_FALSE(w->btnOK->isDown());
                w->btnCancel->click();
            }
        }

        // A stored movement's amount typed in the list.
        services.messages.clear();
        QAbstractItemModel* cells = w->dxDBGrid1->view()->model();
        const QModelIndex amount = cells->index(0, w->dxDBGrid1->columnIndex("SUMMA"));
        EXPECT_FALSE(cells->setData(amount, QString::fromUtf8(typed), Qt::EditRole));
        ASSERT_EQ(services.messages.size(), 1u);
        EXPECT_EQ(services.messages[0].text.rfind(refusal, 0), 0u) << services.messages[0].text;
        w->btnCancel->click();
        EXPECT_EQ(query("select IDINKASSA, SUMMA from INKASSA order by IDINKASSA"), stored);
    }
}

// ---- working days ----------------------------------------------------------

TEST_F(InkassaTest, WorkDaysOpenOnTheLastDayAndANewDayStartsToday) {
    startAs(kAdminLogin, kAdminPassword);
    TfrmWorkDays* w = open<TfrmWorkDays>();
    db::Query& days = dm().qryWorkDays;
    EXPECT_EQ(days.fieldByName("IDWORKDAYS").asInteger(), 2) << "13.01.2010, the last in date order";
    EXPECT_EQ(days.state(), db::DatasetState::Browse) << "activation edits no row";
    EXPECT_EQ(w->dxDBGrid1->cellText(0, "lkpPersonName"), "Иванов И.И.") << "sorted by cashier";
    EXPECT_FALSE(w->DBNavigator1->isButtonVisible(Nav::Post));
    EXPECT_EQ(w->btnCancel->text(), "Отмена");

    // Back to the window after another one: on the last day again.
    days.first();
    TfrmInkassa* other = open<TfrmInkassa>();
    mainWindow().mdiArea()->setActiveSubWindow(w->subWindow());
    EXPECT_EQ(days.fieldByName("IDWORKDAYS").asInteger(), 2);
    // Closing the other window commits, which closes the shared datasets;
    // the table opens its own again when it comes back.
    mainWindow().mdiArea()->setActiveSubWindow(other->subWindow());
    other->closeWindow();
    settle();
    ASSERT_EQ(mainWindow().activeChild(), w);
    ASSERT_TRUE(days.active());
    EXPECT_EQ(days.fieldByName("IDWORKDAYS").asInteger(), 2);

    w->btnOK->click();  // nothing pending: nothing happens
    EXPECT_EQ(days.state(), db::DatasetState::Browse);
    const QDate today = QDate::currentDate();
    for (int n = 0; n < 2; ++n) {  // the same cashier and day twice: nothing checks it
        ASSERT_TRUE(w->DBNavigator1->click(Nav::Insert));
        EXPECT_EQ(days.fieldByName("WORKDATE").asDateTime(),
                  db::DateTime::date(today.year(), today.month(), today.day()));
        w->ledPerson->setKeyValue(kPetrov);
        w->btnOK->click();
        EXPECT_EQ(days.state(), db::DatasetState::Browse);
        EXPECT_EQ(days.fieldByName("lkpPersonName").asString(), "Петров П.П.");
    }
    ASSERT_TRUE(w->DBNavigator1->click(Nav::Insert));
    w->btnCancel->click();
    EXPECT_EQ(days.state(), db::DatasetState::Browse);
    exitProgram();  // the exit commits
    EXPECT_EQ(query("select count(*) from WORKDAYS where IDPERSON = 101").at(0).at(0), "3");
}

}  // namespace
}  // namespace cash_desk_test
