// The period dialog: the settings file, the caption, the shared sale lists
// and the data module's period change together, or with a message not at
// all; a cashier keeps his own rows; the blank stock's statement runs on the
// server with both of its sale joins.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/mv_date.h"
#include "core/mv_dm.h"
#include "core/mv_main.h"
#include "tests/core/core_fixture.h"

namespace core_test {
namespace {

class PeriodDialogTest : public CoreTest {
protected:
    PeriodDialogTest() {
        std::filesystem::copy_file(MV_SELL_QRY, m_dir.file("Sell.qry"));
        std::filesystem::copy_file(MV_VSELLS_QRY, m_dir.file("vSells.qry"));
    }

    // Sales of both cashiers in March and April 2009, one on each of the
    // fixture's blanks 0000002 (March, marked by it) and 0000001 (К-95,
    // April), and a refund on 0000003 in April, which the blank stock does
    // not count.
    bool startWithSales(const std::string& login = kAdminLogin,
                        const std::string& password = kAdminPassword) {
        copyDatabase();
        for (const char* sql : {
                 "insert into SELL (IDSELL, IDPERSON, IDBSO, IDOPERATIONTYPE, SELLDATE, BSONUMBER, PRICE) "
                 "values (1, 100, 1, 1, '05.03.2009', '0000002', 100)",
                 "update BSOORDER set IDSELL = 1 where IDBSOORDER = 1",
                 "insert into SELL (IDSELL, IDPERSON, IDBSO, IDOPERATIONTYPE, SELLDATE, BSONUMBER, PRICE) "
                 "values (2, 101, 1, 1, '31.03.2009 18:00', '0000009', 200)",
                 "insert into SELL (IDSELL, IDPERSON, IDBSO, IDOPERATIONTYPE, SELLDATE, BSONUMBER, "
                 "K95NUMBER, PRICE) values (3, 100, 1, 1, '02.04.2009', '0000008', '0000001', 300)",
                 "insert into SELL (IDSELL, IDPERSON, IDBSO, IDOPERATIONTYPE, SELLDATE, BSONUMBER, PRICE) "
                 "values (4, 101, 2, 2, '03.04.2009', '0000003', -50)"})
            exec(sql);
        writeStandardSettings();
        script({typeLogin(login, password)});
        if (!start({{"N7", core::openWindow<TfrmDate>()}})) return false;
        frmMain->show();
        return true;
    }

    TfrmDate* openDialog() {
        if (!frmMain->mainMenu().byName("N7")->click()) return nullptr;
        return qobject_cast<TfrmDate*>(frmMain->activeChild());
    }

    void choosePeriod(TfrmDate& dialog, const QDate& first, const QDate& last) {
        dialog.dteBegin->setDate(first);
        dialog.dteEnd->setDate(last);
        dialog.btnSave->click();
    }

    std::string settingsText() const {
        std::ifstream in(settingsFile(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // A column of every row of a shared dataset, as text.
    static std::vector<std::string> column(db::Dataset& dataset, const char* field) {
        std::vector<std::string> values;
        for (dataset.first(); !dataset.eof(); dataset.next())
            values.push_back(dataset.fieldByName(field).asString());
        return values;
    }
};

TEST_F(PeriodDialogTest, TheNewPeriodGoesToTheSettingsTheCaptionTheListsAndTheDataModule) {
    ASSERT_TRUE(startWithSales());
    TfrmDate* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Установка периода");
    EXPECT_TRUE(dialog->dteBegin->isBlank()) << "the dates open empty";
    EXPECT_TRUE(dialog->dteEnd->isBlank());

    choosePeriod(*dialog, QDate(2009, 3, 1), QDate(2009, 3, 31));
    ASSERT_TRUE(services.messages.empty()) << services.messages.back().text;
    const std::string settings = settingsText();
    EXPECT_NE(settings.find("DateBegin=01.03.2009"), std::string::npos) << settings;
    EXPECT_NE(settings.find("DateEnd=31.03.2009"), std::string::npos) << settings;
    EXPECT_EQ(frmMain->windowTitle(), "Morvel . Период с 01.03.2009 по 31.03.2009");
    EXPECT_EQ(dmMain->DateBegin, "01.03.2009");
    EXPECT_EQ(dmMain->DateEnd, "31.03.2009");

    // The sales of March, the last day whole, oldest first.
    EXPECT_EQ(column(dmMain->qrySell, "IDSELL"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(column(dmMain->qrySell, "BSONAME"), (std::vector<std::string>{"SU", "SU"}));
    EXPECT_EQ(column(dmMain->qryvSells, "PRICE").size(), 2u);
    // Blanks without a sale or with one in March: 0000002 (sold in March) and
    // 0000003 (only refunded); not 0000001, whose К-95 sale is in April.
    EXPECT_EQ(column(dmMain->qryBSOOrder, "NUMBER"), (std::vector<std::string>{"0000002", "0000003"}));
    EXPECT_EQ(column(dmMain->qryBSOOrder, "SELLDATE"), (std::vector<std::string>{"05.03.2009", ""}));
    EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open";
    EXPECT_EQ(services.busyDepth, 0);
}

TEST_F(PeriodDialogTest, ACashierKeepsOnlyHisOwnSalesAndBlanks) {
    ASSERT_TRUE(startWithSales(kCashierLogin, kCashierPassword));
    TfrmDate* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    choosePeriod(*dialog, QDate(2009, 3, 1), QDate(2009, 4, 30));
    ASSERT_TRUE(services.messages.empty()) << services.messages.back().text;
    EXPECT_EQ(column(dmMain->qrySell, "IDSELL"), (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(column(dmMain->qryvSells, "PERSONNAME"),
              (std::vector<std::string>{"Иванов И.И.", "Иванов И.И."}));
    EXPECT_EQ(column(dmMain->qryBSOOrder, "NUMBER"), std::vector<std::string>{"0000002"});
}

TEST_F(PeriodDialogTest, AnEndBeforeTheBeginIsAcceptedAndTheListsComeOutEmpty) {
    ASSERT_TRUE(startWithSales());
    TfrmDate* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    choosePeriod(*dialog, QDate(2009, 3, 31), QDate(2009, 3, 1));
    ASSERT_TRUE(services.messages.empty());
    EXPECT_EQ(dmMain->DateBegin, "31.03.2009");
    EXPECT_TRUE(dmMain->qrySell.isEmpty());
    EXPECT_TRUE(dmMain->qryvSells.isEmpty());
}

// Whatever stops the change, every place keeps the old period.
TEST_F(PeriodDialogTest, AMissingQueryFileOrAnEmptyDateChangesNothing) {
    ASSERT_TRUE(startWithSales());
    const std::string settings = settingsText();
    const QString caption = frmMain->windowTitle();
    TfrmDate* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    const auto unchanged = [&](const std::string& what) {
        EXPECT_EQ(settingsText(), settings) << what;
        EXPECT_EQ(frmMain->windowTitle(), caption) << what;
        EXPECT_EQ(dmMain->DateBegin, "01.01.2010") << what;
        EXPECT_EQ(dmMain->DateEnd, "31.01.2010") << what;
    };

    dialog->dteBegin->setDate(QDate(2009, 3, 1));
    dialog->btnSave->click();
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages.back().text, "Укажите обе даты периода.");
    EXPECT_EQ(services.messages.back().caption, "Внимание!");
    EXPECT_EQ(services.messages.back().icon, ui::Icon::Warning);
    unchanged("an empty date");

    for (const char* file : {"vSells.qry", "Sell.qry"}) {
        std::filesystem::rename(m_dir.file(file), m_dir.file(std::string(file) + ".away"));
        choosePeriod(*dialog, QDate(2009, 3, 1), QDate(2009, 3, 31));
        ASSERT_FALSE(services.messages.empty());
        EXPECT_NE(services.messages.back().text.find("\"" + std::string(file) + "\""), std::string::npos)
            << services.messages.back().text;
        unchanged(file);
        std::filesystem::rename(m_dir.file(std::string(file) + ".away"), m_dir.file(file));
    }
    EXPECT_NE(errorLog().find("- сбой установки периода Нет файла запроса"), std::string::npos);

    // A sale list without the fields the shared list shows is refused the same way.
    {
        std::ofstream broken(m_dir.file("Sell.qry"), std::ios::binary | std::ios::trunc);
        broken << "select IDSELL, SELLDATE from Sell s\n";
    }
    choosePeriod(*dialog, QDate(2009, 3, 1), QDate(2009, 3, 31));
    EXPECT_NE(services.messages.back().text.find("qrySell"), std::string::npos)
        << services.messages.back().text;
    unchanged("a short sale list");
}

TEST_F(PeriodDialogTest, ASaleBeingEnteredIsNotDroppedByAChange) {
    ASSERT_TRUE(startWithSales());
    TfrmDate* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    db::Query& sale = dmMain->qrySell;
    sale.open();
    sale.append();
    sale.fieldByName("PRICE").setAsFloat(10);
    choosePeriod(*dialog, QDate(2009, 3, 1), QDate(2009, 3, 31));
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(sale.state(), db::DatasetState::Insert);
    EXPECT_EQ(dmMain->DateBegin, "01.01.2010");
}

}  // namespace
}  // namespace core_test
