// The route editor on the sale window's route: a new point stored with the
// sale's key (and the sale's carriage type following its city), a stored
// point's city changed, a new point dropped.
#include <gtest/gtest.h>

#include <QApplication>

#include "core/mv_dm.h"
#include "core/mv_main.h"
#include "sale/trace_window.h"
#include "tests/sale/companions_fixture.h"

namespace sale_test {
namespace {

using Nav = ui::DbNavigator::Button;

class TraceWindowTest : public CompanionsTest {
protected:
    // The cashier's sale window on his newest day (sale 20), and the editor.
    TfrmTrace* openEditor() {
        if (!openSaleWindow()) return nullptr;
        openDay(*window);
        EXPECT_EQ(dmMain->qrySell.fieldByName("IDSELL").asInteger(), 20);
        return frmMain->openChild<TfrmTrace>();
    }
    Rows route() { return work("select CITYFROM, IDSELL from TRACE where IDSELL = 20 order by IDTRACE"); }
};

TEST_F(TraceWindowTest, AChosenCityIsStoredAsTheSalesNextPointAndDecidesItsCarriage) {
    seedOffice();
    ASSERT_TRUE(startCompanions(core_test::kCashierLogin, core_test::kCashierPassword));
    TfrmTrace* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), "Формирование маршрута");
    EXPECT_EQ(editor->SpeedButton1->toolTip(), "Добавить город");
    EXPECT_FALSE(editor->DBNavigator->isButtonVisible(Nav::Post));
    // Opening starts a new point at once.
    EXPECT_EQ(dmMain->qryTrace.state(), db::DatasetState::Insert);

    choose(editor->dxDBLookupEdit1, "FRA");
    click(editor->btnOK);
    EXPECT_EQ(route(), (Rows{{"1", "20"}, {"3", "20"}, {"3", "20"}}));
    EXPECT_EQ(dmMain->qryTrace.state(), db::DatasetState::Browse) << "the editor waits for the next";
    EXPECT_EQ(dmMain->qrySell.fieldByName("IDCARRYTYPE").asInteger(), 1) << "МВЛ by Франкфурт";
    // The sale window's route grid shows the same list.
    EXPECT_EQ(columnTexts(*window->DBGridTrace, "lkpCity"),
              (std::vector<std::string>{"Москва", "Франкфурт", "Франкфурт"}));

    // The navigator's edit changes a stored point; its sale stays.
    ASSERT_TRUE(editor->DBNavigator->click(Nav::Edit));
    choose(editor->dxDBLookupEdit1, "OVB");
    click(editor->btnOK);
    EXPECT_EQ(route(), (Rows{{"1", "20"}, {"3", "20"}, {"2", "20"}}));

    // "Добавить город" starts a point; "Cancel" drops it.
    click(editor->SpeedButton1);
    EXPECT_EQ(dmMain->qryTrace.state(), db::DatasetState::Insert);
    choose(editor->dxDBLookupEdit1, "MOW");
    click(editor->btnCancel);
    EXPECT_EQ(dmMain->qryTrace.state(), db::DatasetState::Browse);
    EXPECT_EQ(route().size(), 3u);
    EXPECT_EQ(window->DBGridTrace->visibleRowCount(), 3);
}

TEST_F(TraceWindowTest, ANewPointWithoutACityIsNotStored) {
    seedOffice();
    ASSERT_TRUE(startCompanions(core_test::kCashierLogin, core_test::kCashierPassword));
    TfrmTrace* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    click(editor->btnOK);
    ASSERT_FALSE(services.messages.empty());
    EXPECT_EQ(services.messages.back().text, "Не выбран город маршрута.");
    EXPECT_EQ(dmMain->qryTrace.state(), db::DatasetState::Insert) << "the point waits for its city";
    EXPECT_EQ(route().size(), 2u);

    // Coming back to the editor keeps the point being entered: no second one.
    window->dxDBGrid->setFocus();
    activate(*window);
    activate(*editor);
    choose(editor->dxDBLookupEdit1, "OVB");
    click(editor->btnOK);
    EXPECT_EQ(route(), (Rows{{"1", "20"}, {"3", "20"}, {"2", "20"}}));
}

// The period closed on another desk while the editor shows the sale's route:
// whatever would write a point of it is refused with the box the sale
// window shows for a closed sale, before anything is written, and the point
// begun for it is dropped. A sale of an open period takes points as before.
TEST_F(TraceWindowTest, AClosedSalesRouteIsKeptAsStored) {
    seedOffice();
    ASSERT_TRUE(startCompanions(core_test::kCashierLogin, core_test::kCashierPassword));
    TfrmTrace* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    const Rows stored = route();
    const auto expectRefused = [&](const char* what) {
        SCOPED_TRACE(what);
        ASSERT_EQ(services.messages.size(), 1u);
        EXPECT_EQ(services.messages[0].text, "Данные закрыты от редактирования.");
        EXPECT_EQ(services.messages[0].caption, "Внимание!");
        EXPECT_EQ(query("select CITYFROM, IDSELL from TRACE where IDSELL = 20 order by IDTRACE"), stored);
        EXPECT_EQ(route(), stored);
        EXPECT_FALSE(dmMain->qryTrace.editing()) << "the point begun is dropped";
        services.messages.clear();
    };

    click(editor->btnCancel);
    dmMain->qryTrace.first();
    ASSERT_TRUE(editor->DBNavigator->click(Nav::Edit));  // begun while the period is open
    exec("update SELL set CLOSED = 1 where IDSELL = 20");
    choose(editor->dxDBLookupEdit1, "OVB");
    click(editor->btnOK);
    expectRefused("OK over a stored point edited");

    click(editor->SpeedButton1);
    choose(editor->dxDBLookupEdit1, "FRA");
    click(editor->btnOK);
    expectRefused("OK over a new point");

    click(editor->SpeedButton1);
    choose(editor->dxDBLookupEdit1, "FRA");
    click(editor->SpeedButton1);
    expectRefused("\"Добавить город\" over a new point");

    EXPECT_TRUE(editor->DBNavigator->click(Nav::Delete));
    expectRefused("the navigator's delete");
    EXPECT_TRUE(editor->DBNavigator->click(Nav::Edit));
    expectRefused("the navigator's edit");

    exec("update SELL set CLOSED = 0 where IDSELL = 20");
    click(editor->SpeedButton1);
    choose(editor->dxDBLookupEdit1, "FRA");
    click(editor->btnOK);
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(route().size(), stored.size() + 1);
}

}  // namespace
}  // namespace sale_test
