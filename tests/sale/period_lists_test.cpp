// A new working period seen everywhere: the shared sale lists at once, the
// search, a sale window and a report window at their next activation.
#include <gtest/gtest.h>

#include <QApplication>

#include "core/mv_date.h"
#include "core/mv_dm.h"
#include "core/mv_main.h"
#include "reports/common/report_window.h"
#include "sale/find_window.h"
#include "tests/sale/companions_fixture.h"

namespace sale_test {
namespace {

// A report window that makes no report: its pickers show the period.
class PeriodProbe : public TfrmReportWindow {
public:
    PeriodProbe() : TfrmReportWindow(form()) {}

protected:
    std::optional<reports::ReportJob> ChooseReport() override { return std::nullopt; }

private:
    static Form form() {
        Form f;
        f.name = "frmPeriodProbe";
        f.caption = "Проба периода";
        return f;
    }
};

class PeriodListsTest : public CompanionsTest {};

TEST_F(PeriodListsTest, EveryListAndAReportWindowTakeTheNewPeriod) {
    seedOffice();
    ASSERT_TRUE(startCompanions());
    clickFind();
    auto* find = qobject_cast<TfrmFind*>(frmMain->activeChild());
    ASSERT_NE(find, nullptr);
    ASSERT_EQ(find->dxDBGrid->visibleRowCount(), 5);
    TfrmSell* sale = openSaleWindow();
    ASSERT_NE(sale, nullptr);
    ASSERT_EQ(sale->dxDBGrid1->visibleRowCount(), 3);
    auto* report = frmMain->openChild<PeriodProbe>();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->dteBegin->value().dateText(), "01.01.2010");

    // The dialog is reached through the menu the sale window hid: close it first.
    sale->closeWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    clickItem("N7");
    auto* dialog = qobject_cast<TfrmDate*>(frmMain->activeChild());
    ASSERT_NE(dialog, nullptr);
    dialog->dteBegin->setDate(QDate(2010, 2, 1));
    dialog->dteEnd->setDate(QDate(2010, 2, 28));
    click(dialog->btnSave);
    ASSERT_TRUE(services.messages.empty()) << services.messages.back().text;

    // At once: the data module and its shared lists.
    EXPECT_EQ(dmMain->DateBegin, "01.02.2010");
    EXPECT_EQ(dmMain->DateEnd, "28.02.2010");
    ASSERT_TRUE(dmMain->qrySell.active());
    dmMain->qrySell.last();
    EXPECT_EQ(dmMain->qrySell.recordCount(), 1u);
    EXPECT_EQ(dmMain->qrySell.fieldByName("IDSELL").asInteger(), 4);
    ASSERT_TRUE(dmMain->qryvSells.active());
    EXPECT_EQ(dmMain->qryvSells.fieldByName("SELLDATE").asString(), "05.02.2010");
    EXPECT_TRUE(dmMain->qryBSOOrder.active());

    // At their next activation: the search, the report window, a sale window.
    activate(*find);
    EXPECT_EQ(columnTexts(*find->dxDBGrid, "BSONUMBER"), std::vector<std::string>{"0000008"});
    activate(*report);
    EXPECT_EQ(report->dteBegin->value().dateText(), "01.02.2010");
    EXPECT_EQ(report->dteEnd->value().dateText(), "28.02.2010");
    sale = openSaleWindow();
    ASSERT_NE(sale, nullptr);
    EXPECT_EQ(columnTexts(*sale->dxDBGrid1, "SELLDATE"), std::vector<std::string>{"05.02.2010"});
}

}  // namespace
}  // namespace sale_test
