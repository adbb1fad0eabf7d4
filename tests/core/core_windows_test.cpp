// The small windows of the core: the monitor of logged-in users, the chart of
// daily sales, the about box and the splash at start-up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>

#include "platform/ui/db_login_dialog.h"
#include "core/mv_about.h"
#include "core/mv_chart.h"
#include "core/mv_dm.h"
#include "core/mv_login.h"
#include "core/mv_main.h"
#include "core/mv_monitor.h"
#include "platform/ui/modal.h"
#include "platform/ui/version.h"
#include "tests/core/task_fixture.h"

namespace core_test {
namespace {

class CoreWindowsTest : public TaskTest {
protected:
    template <class W>
    W* activeWindow() {
        return dynamic_cast<W*>(frmMain->activeChild());
    }
};

TEST_F(CoreWindowsTest, TheMonitorListsTheOpenLoginRecordsAsFetchedStandingOnTheLast) {
    // The cashier, with a record of his left open on another desk; his
    // office shows him the monitor, which a cashier's shipped rights hide.
    ASSERT_TRUE(startWith(
        {"insert into USERMENU (IDUSERMENU, IDMENU, IDROLE, ACCESS) select 1, IDMENU, 3, 1 "
         "from MENU where ITEM1 = 7 and ITEM2 = 6 and ITEM3 is null",
         "insert into USERLOG (IDUSERLOG, IDUSERS, DATEIN) values (900, 2, '01.01.2010 9:00')",
         "insert into USERLOG (IDUSERLOG, IDUSERS, DATEIN, DATEOUT) values (901, 3, '01.01.2010 9:00', "
         "'01.01.2010 10:00')"},
        {}, kCashierLogin, kCashierPassword));
    ASSERT_TRUE(click("N103"));
    auto* monitor = activeWindow<TfrmMonitor>();
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(monitor->windowTitle(), "Монитор");
    ui::DbGrid* grid = monitor->DBGrid1;
    ASSERT_EQ(grid->columnCount(), 4);
    EXPECT_EQ(grid->column(1).caption(), "Кассир");
    EXPECT_EQ(grid->column(2).caption(), "Дата входа");
    EXPECT_EQ(grid->column(3).caption(), "Дата выхода");
    // As the login left the list: its own record inserted before the one
    // fetched, the closed record not there.
    ASSERT_EQ(grid->visibleRowCount(), 2);
    EXPECT_EQ(grid->cellText(0, "IDUSERLOG"), QString::number(frmMain->loginRecordId()));
    EXPECT_EQ(grid->cellText(1, "IDUSERLOG"), "900");
    EXPECT_EQ(grid->cellText(0, "PERSONNAME"), "Иванов И.И.") << "the person of the login";
    EXPECT_EQ(grid->cellText(1, "PERSONNAME"), "Иванов И.И.");
    EXPECT_EQ(dmMain->qryLog.currentIndex(), 1) << "on the last row";
    EXPECT_EQ(services.busyDepth, 0);

    // A login elsewhere after the list was fetched shows only when reopened.
    exec("insert into USERLOG (IDUSERLOG, IDUSERS, DATEIN) values (902, 3, '01.01.2010 11:00')");
    ASSERT_TRUE(click("N103"));
    EXPECT_EQ(activeWindow<TfrmMonitor>()->DBGrid1->visibleRowCount(), 2);
    EXPECT_EQ(frmMain->childWindows().size(), 2) << "each click opens a window of its own";
}

// The chart is hidden unless the rights show it.
TEST_F(CoreWindowsTest, TheChartDrawsTheDailyTotalsAsOnePointPerRowInDateOrder) {
    ASSERT_TRUE(startWith({"insert into USERMENU (IDUSERMENU, IDMENU, IDROLE, ACCESS) select 1, IDMENU, 1, 1 "
                           "from MENU where ITEM1 = 4 and ITEM2 = 20 and ITEM3 is null",
                           "insert into SELL (IDSELL, IDPERSON, SELLDATE) values (5, 100, '01.01.2010')"}));
    ASSERT_TRUE(click("N102"));
    auto* chart = activeWindow<TfrmChart>();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->windowTitle(), "Диаграмма ");
    EXPECT_EQ(chart->DBChart1->chart()->title(), "TDBChart");
    EXPECT_FALSE(chart->DBChart1->chart()->legend()->isVisible());
    EXPECT_EQ(chart->Series1->pen().color(), QColor(Qt::green));

    // The totals by day and cashier: 15.12 (1), 01.01 (2, cashier 100),
    // 06.01 10:30 (1), 10.01 (1).
    const auto at = [](int y, int m, int d, int h = 0, int mi = 0) {
        return static_cast<qreal>(QDateTime(QDate(y, m, d), QTime(h, mi)).toMSecsSinceEpoch());
    };
    const QList<QPointF> expected = {{at(2009, 12, 15), 1}, {at(2010, 1, 1), 2},
                                     {at(2010, 1, 6, 10, 30), 1}, {at(2010, 1, 10), 1}};
    EXPECT_EQ(chart->Series1->points(), expected);
    EXPECT_EQ(chart->DBGrid1->visibleRowCount(), 4) << "the same rows in the grid";

    // Activation shows the rows the dataset holds: a new sale appears only
    // when the dataset is read again.
    exec("insert into SELL (IDSELL, IDPERSON, SELLDATE) values (6, 100, '20.01.2010')");
    ASSERT_TRUE(click("N103"));  // another window comes to the front, then the chart again
    frmMain->mdiArea()->setActiveSubWindow(chart->subWindow());
    EXPECT_EQ(chart->Series1->points().size(), 4);
    dmMain->IBTransactionSell->commit();  // closes the shared datasets
    ASSERT_TRUE(click("N103"));
    frmMain->mdiArea()->setActiveSubWindow(chart->subWindow());
    EXPECT_EQ(chart->Series1->points().size(), 5);
    EXPECT_EQ(chart->Series1->points().back(), QPointF(at(2010, 1, 20), 1));
}

TEST_F(CoreWindowsTest, TheAboutBoxShowsTheVersionOfTheBuildModally) {
    ASSERT_TRUE(startWith({}));
    int shown = 0;
    {
        ui::ModalDriver driver([&](QDialog& dialog) {
            ++shown;
            auto* box = qobject_cast<TfrmAboutBox*>(&dialog);
            EXPECT_NE(box, nullptr);
            if (!box) return static_cast<int>(QDialog::Rejected);
            EXPECT_EQ(box->windowTitle(), "О программе");
            EXPECT_EQ(box->Label1->text(), "Автоматизация Morvel");
            EXPECT_EQ(box->VersionTXT->text(), "Version");
            EXPECT_EQ(box->Version->text().toStdString(), ui::programVersion());
            EXPECT_TRUE(box->OKButton->isDefault());
            box->OKButton->click();
            return box->result();
        });
        ASSERT_TRUE(click("N23"));
    }
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(services.messages.empty());
}

// The splash stands while the data module connects (here, while it asks for
// the database's user) and is gone before the program's login.
TEST_F(CoreWindowsTest, TheAboutBoxIsTheSplashUntilTheLogin) {
    copyDatabase();
    writeStandardSettings("LoginPrompt=1\n");
    const auto splashShown = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmAboutBox*>(w) && w->isVisible()) return true;
        return false;
    };
    std::vector<std::pair<std::string, bool>> seen;
    ui::ModalDriver driver([&](QDialog& dialog) {
        if (auto* database = qobject_cast<ui::DatabaseLoginDialog*>(&dialog)) {
            seen.emplace_back("database", splashShown());
            database->edtUser->setText("SYSDBA");
            database->btnOK->click();
        } else if (auto* login = qobject_cast<TfrmLogin*>(&dialog)) {
            seen.emplace_back("login", splashShown());
            login->edtLogin->setText(QString::fromStdString(kAdminLogin));
            login->edtPassWord->setText(QString::fromStdString(kAdminPassword));
            login->OKButton->click();
        } else {
            dialog.reject();
        }
        return dialog.result();
    });
    ASSERT_TRUE(start(core::taskBindings()));
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{{"database", true}, {"login", false}}));
    EXPECT_FALSE(splashShown());
}

}  // namespace
}  // namespace core_test
