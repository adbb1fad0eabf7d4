// The sale search: the period's sales of every cashier (or the cashier's
// own), the grid's footer, groups, filter and typing search, opening a found sale in
// a sale window, and a missing query file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <filesystem>

#include "core/mv_dm.h"
#include "core/mv_main.h"
#include "sale/find_window.h"
#include "tests/sale/companions_fixture.h"

namespace sale_test {
namespace {

// Runs the search window inside the running main window, where it reads the seeded sales through
// the shared data module. The tests share one order of calls: seedOffice(), then
// startCompanions(), then openFind(), so the rows exist before the window first reads them. The
// user startCompanions() is given decides whose sales the list may hold.
class FindWindowTest : public CompanionsTest {
protected:
    // A failed cast gives null and only a non-fatal failure, because gtest's ASSERT macros need a
    // void function. Callers therefore assert the pointer again before using it.
    TfrmFind* openFind() {
        clickFind();
        auto* find = qobject_cast<TfrmFind*>(frmMain->activeChild());
        EXPECT_NE(find, nullptr);
        return find;
    }
    // The shown row whose blank number is `number`, -1 when none.
    static int rowOf(const TfrmFind& find, const char* number) {
        // The result is a position among the rows shown now, so look it up again after a filter,
        // grouping or reread.
        const std::vector<std::string> numbers = columnTexts(*find.dxDBGrid, "BSONUMBER");
        for (size_t i = 0; i < numbers.size(); ++i)
            if (numbers[i] == number) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(FindWindowTest, AnAdministratorFindsEverySaleOfThePeriodAndOpensOneInItsCashiersWindow) {
    seedOffice();
    ASSERT_TRUE(startCompanions());
    TfrmFind* find = openFind();
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->windowTitle(), "Поиск авиабилета");
    EXPECT_NE(errorLog().find("-> Открылась форма Find \n"), std::string::npos);
    EXPECT_EQ(errorLog().find('\0'), std::string::npos) << "the stamp the window writes is text";
    EXPECT_EQ(services.statusLines.back(), "Поиcк проданного билета");

    // Every cashier's sales of January, newest first; none of December or February.
    ui::DbGrid& grid = *find->dxDBGrid;
    EXPECT_EQ(columnTexts(grid, "BSONUMBER"),
              (std::vector<std::string>{"0000010", "0000006", "0000007", "0000005", "0000004"}));
    EXPECT_EQ(columnTexts(grid, "PERSONNAME"),
              (std::vector<std::string>{"Иванов И.И.", "Иванов И.И.", "Петров П.П.", "Иванов И.И.",
                                        "Иванов И.И."}));
    EXPECT_EQ(grid.column(grid.columnIndex("BSONAME")).caption(), "БСО");
    EXPECT_EQ(grid.cellText(1, "PRICE"), "-500,00");
    EXPECT_EQ(grid.cellText(1, "FUEL"), "0,00") << "an empty amount shows as 0";
    // The footer: the count of blanks, the fares and the totals.
    EXPECT_EQ(grid.footerText("BSONUMBER"), "5");
    // The refund-like row of -500,00 counts with its sign: 1 900,00 for Иванов and 700,00 for
    // Петров make 2 600,00. The totals add up likewise, 2 350,00 + 800,00 = 3 150,00.
    EXPECT_EQ(grid.footerText("PRICE"), "2 600,00");
    EXPECT_EQ(grid.footerText("ITOGO"), "3 150,00");

    // "Фильтр" applies the typed conditions exactly while it is ticked.
    grid.setFilterText("PERSONNAME", "петров");
    // The condition is typed but the box is not ticked yet, so all five rows stay.
    EXPECT_EQ(grid.visibleRowCount(), 5);
    QTest::mouseClick(find->cbxFilter, Qt::LeftButton);
    // Lower-case "петров" finds "Петров П.П.", so a condition matches part of the value and
    // ignores case.
    EXPECT_EQ(columnTexts(grid, "BSONUMBER"), std::vector<std::string>{"0000007"});
    // The footer sums only the rows that pass the filter.
    EXPECT_EQ(grid.footerText("PRICE"), "700,00");
    QTest::mouseClick(find->cbxFilter, Qt::LeftButton);
    EXPECT_EQ(grid.visibleRowCount(), 5);

    // Typing in a column finds the first row that begins with the text.
    QTableView* view = grid.view();
    const QModelIndex number = view->model()->index(0, grid.columnIndex("BSONUMBER"));
    // The click makes the blank number column current, which is the column the typed text is then
    // looked up in.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(number).center());
    QTest::keyClicks(view, "0000007");
    EXPECT_EQ(find->qrySell.fieldByName("IDSELL").asInteger(), 3);
    // Qt joins keys typed within this interval into one search text. Without the wait the next
    // digits would extend "0000007"; the 50 ms are a margin.
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClicks(view, "000000");  // a pause starts a new text: the next row that matches
    EXPECT_EQ(find->qrySell.fieldByName("IDSELL").asInteger(), 3) << "the current row matches";
    // No pause this time, so the text grows to "0000004", which the current row no longer matches.
    QTest::keyClicks(view, "4");
    EXPECT_EQ(find->qrySell.fieldByName("IDSELL").asInteger(), 6);

    // A double click opens Петров's window on the sale's day and sale.
    doubleClickRow(grid, rowOf(*find, "0000007"));
    // A window deleted through deleteLater() stays among its parent's children until this event is
    // delivered, so the check below needs it handled first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frmMain->findChildren<TfrmFind*>().isEmpty()) << "the search closes";
    auto* sale = qobject_cast<TfrmSell*>(frmMain->activeChild());
    ASSERT_NE(sale, nullptr);
    EXPECT_EQ(dmMain->CurrentPerson, "Петров П.П.");
    EXPECT_EQ(dmMain->qryvSells.fieldByName("SELLDATE").asString(), "07.01.2010");
    EXPECT_TRUE(sale->dxDBGrid->isVisible());
    EXPECT_EQ(dmMain->qrySell.fieldByName("IDSELL").asInteger(), 3);
    // Иванов's 0000006 was sold on the same day; a single row shows that the window lists only
    // Петров's sales.
    EXPECT_EQ(sale->dxDBGrid->visibleRowCount(), 1);
}

TEST_F(FindWindowTest, ACashierFindsAndOpensOnlyHisOwnSales) {
    seedOffice();
    ASSERT_TRUE(startCompanions(core_test::kCashierLogin, core_test::kCashierPassword));
    TfrmFind* find = openFind();
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(columnTexts(*find->dxDBGrid, "BSONUMBER"),
              (std::vector<std::string>{"0000010", "0000006", "0000005", "0000004"}));
    // The period's 2 600,00 less Петров's 700,00.
    EXPECT_EQ(find->dxDBGrid->footerText("PRICE"), "1 900,00");

    doubleClickRow(*find->dxDBGrid, rowOf(*find, "0000006"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* sale = qobject_cast<TfrmSell*>(frmMain->activeChild());
    ASSERT_NE(sale, nullptr);
    EXPECT_EQ(dmMain->CurrentPerson, "Иванов И.И.");
    EXPECT_EQ(dmMain->qrySell.fieldByName("IDSELL").asInteger(), 2);
    // The sale row keeps its time of day, while the list of days holds the bare date.
    EXPECT_EQ(dmMain->qrySell.fieldByName("SELLDATE").asString(), "07.01.2010 10:30:00");
}

TEST_F(FindWindowTest, SalesGroupedByCashierShowEachCashiersCountFaresAndTotals) {
    seedOffice();
    ASSERT_TRUE(startCompanions());
    TfrmFind* find = openFind();
    ASSERT_NE(find, nullptr);
    ui::DbGrid& grid = *find->dxDBGrid;
    EXPECT_TRUE(grid.groupPanelVisible());
    grid.groupBy("PERSONNAME");
    // Group rows count as visible rows: Иванов's heading is row 0 with his sales in 1 to 4,
    // Петров's heading is row 5 with his sale in 6.
    ASSERT_EQ(grid.visibleRowCount(), 7);
    ASSERT_TRUE(grid.isGroupRow(0));
    // The summary follows the footer's order: count of blanks, fares, totals.
    EXPECT_EQ(grid.groupSummaryText(0).toStdString(), "4, 1 900,00, 2 350,00");
    EXPECT_EQ(grid.groupRowText(0).toStdString(), "Касир: Иванов И.И. (4, 1 900,00, 2 350,00)");
    ASSERT_TRUE(grid.isGroupRow(5));
    EXPECT_EQ(grid.groupRowText(5).toStdString(), "Касир: Петров П.П. (1, 700,00, 800,00)");
    EXPECT_EQ(grid.cellText(6, "BSONUMBER"), "0000007");

    // Choosing Петров's sale moves the list; a double click opens it.
    grid.selectVisibleRow(6);
    EXPECT_EQ(find->qrySell.fieldByName("IDSELL").asInteger(), 3);
    grid.selectVisibleRow(0);
    EXPECT_EQ(find->qrySell.fieldByName("IDSELL").asInteger(), 3) << "a group row is no sale";

    grid.ungroup();
    EXPECT_EQ(columnTexts(grid, "BSONUMBER"),
              (std::vector<std::string>{"0000010", "0000006", "0000007", "0000005", "0000004"}));
}

TEST_F(FindWindowTest, ReturningToTheSearchReadsTheListAgain) {
    seedOffice();
    ASSERT_TRUE(startCompanions());
    TfrmFind* find = openFind();
    ASSERT_NE(find, nullptr);
    ASSERT_EQ(find->dxDBGrid->visibleRowCount(), 5);
    // The period is set straight in the data module, not through its dialog, so the new rows can
    // come only from the search's own reread on activation.
    dmMain->DateBegin = "01.02.2010";
    dmMain->DateEnd = "28.02.2010";
    clickItem("N109");  // another window comes forward
    activate(*find);
    EXPECT_EQ(columnTexts(*find->dxDBGrid, "BSONUMBER"), std::vector<std::string>{"0000008"});
}

TEST_F(FindWindowTest, AMissingQueryFileIsNamedAndLogged) {
    seedOffice();
    ASSERT_TRUE(startCompanions());
    // Removed after the start and before the search opens, so the failure falls on the search's
    // own read.
    std::filesystem::remove(m_dir.file("Sell.qry"));
    // Called to drop the lines logged so far; the check at the end then sees only what opening the
    // search logged.
    newLogLines();
    TfrmFind* find = openFind();
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->dxDBGrid->visibleRowCount(), 0);
    // Fatal, because back() on an empty list is undefined.
    ASSERT_FALSE(services.messages.empty());
    EXPECT_NE(services.messages.back().text.find("\"Sell.qry\""), std::string::npos)
        << services.messages.back().text;
    EXPECT_EQ(services.statusLines.back(), "Ошибка открытия справочника");
    EXPECT_NE(newLogLines().find("- сбой операции открытие справочников Нет файла запроса \"Sell.qry\""),
              std::string::npos);
}

}  // namespace
}  // namespace sale_test
