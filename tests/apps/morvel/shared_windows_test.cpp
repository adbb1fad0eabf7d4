// Windows of one desk over the one data module: what one window holds typed
// is never replaced by another window, a failed import or archive leaves the
// other windows working, and a sale's "Отмена" says what else it undoes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <string>

#include "apps/morvel/menu_windows.h"
#include "core/app_control.h"
#include "core/mv_dm.h"
#include "core/mv_main.h"
#include "directories/blank_receipt.h"
#include "exchange/import_window.h"
#include "platform/text/cp1251.h"
#include "tests/sale/companions_fixture.h"

namespace {

using sale_test::Rows;
using Nav = ui::DbNavigator::Button;

class SharedWindowsTest : public sale_test::CompanionsTest {
protected:
    // The desk with every window of the program's menu, as the program binds them.
    bool startOffice() {
        prepareDatabase();
        writeStandardSettings("IDFirm=7\n");
        script({core_test::typeLogin(core_test::kAdminLogin, core_test::kAdminPassword)});
        if (!start(morvel::menuWindows())) return false;
        frmMain->resize(1280, 900);
        frmMain->show();
        QApplication::setActiveWindow(frmMain);
        return QTest::qWaitForWindowActive(frmMain);
    }
    template <class W>
    W* openByMenu(const char* item) {
        clickItem(item);
        return qobject_cast<W*>(frmMain->activeChild());
    }
    // "БСО > Приход" typed on a new row, not yet OK'd.
    void typeReceipt(TfrmBSOOrder& receipt, const QString& number, int count) {
        ASSERT_TRUE(receipt.DBNavigator->click(Nav::Insert));
        choose(receipt.ledBSO, "SU");
        typeInto(receipt.edNumber, number, receipt.edSeria);
        setDate(receipt.edtDataIn, QDate(2010, 1, 2));
        receipt.dxSpinEdit1->setValue(count);
    }
    void expectReceiptShows(const TfrmBSOOrder& receipt, const QString& number, int count) {
        EXPECT_EQ(receipt.ledBSO->currentText(), "SU");
        EXPECT_EQ(receipt.edNumber->text(), number);
        EXPECT_EQ(receipt.edtDataIn->date(), QDate(2010, 1, 2));
        EXPECT_EQ(receipt.dxSpinEdit1->value(), count);
    }
    Rows received() {
        return query("select NUMBER, IDBSO, BSODATAIN, IDPERSON from BSOORDER "
                     "where NUMBER starting with '888' order by NUMBER");
    }
};

// The sale window reads the stock it checks blanks against on its own: the
// receipt typed before it opened is still there, and its OK stores that run.
TEST_F(SharedWindowsTest, AReceiptTypedBeforeTheSaleWindowOpensIsStoredAsTyped) {
    ASSERT_TRUE(startOffice());
    auto* receipt = openByMenu<TfrmBSOOrder>("N19");
    ASSERT_NE(receipt, nullptr);
    typeReceipt(*receipt, "8880000001", 3);

    TfrmSell* sale = openSaleWindow();
    ASSERT_NE(sale, nullptr);
    openDay(*sale);
    activate(*receipt);
    expectReceiptShows(*receipt, "8880000001", 3);

    click(receipt->btnOK);
    ASSERT_TRUE(services.messages.empty()) << services.messages.front().text;
    EXPECT_TRUE(core::terminationRequested()) << "a receipt ends the program";
    EXPECT_EQ(received(), (Rows{{"8880000001", "1", "02.01.2010", "<null>"},
                                {"8880000002", "1", "02.01.2010", "<null>"},
                                {"8880000003", "1", "02.01.2010", "<null>"}}));
}

// A refused OK keeps the run typed, the count with it: corrected, it is stored.
TEST_F(SharedWindowsTest, AReceiptRefusedKeepsWhatWasTypedForTheCorrection) {
    stockBlanks({"8880000002"}, 0);
    ASSERT_TRUE(startOffice());
    auto* receipt = openByMenu<TfrmBSOOrder>("N19");
    ASSERT_NE(receipt, nullptr);
    typeReceipt(*receipt, "8880000001", 3);
    click(receipt->btnOK);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_NE(services.messages[0].text.find("уже есть на складе (8880000002)"), std::string::npos)
        << services.messages[0].text;
    EXPECT_FALSE(core::terminationRequested());
    expectReceiptShows(*receipt, "8880000001", 3);

    typeInto(receipt->edNumber, "8880000003", receipt->edSeria);
    click(receipt->btnOK);
    ASSERT_EQ(services.messages.size(), 1u) << services.messages.back().text;
    EXPECT_EQ(received(), (Rows{{"8880000002", "1", "01.01.2010", "<null>"},
                                {"8880000003", "1", "02.01.2010", "<null>"},
                                {"8880000004", "1", "02.01.2010", "<null>"},
                                {"8880000005", "1", "02.01.2010", "<null>"}}));
}

// A directory import whose day fails undoes its own step: the sale window
// open beside it goes on, its lists open and "+" live. (The sale window hides
// the System menu: the import window is opened first.)
TEST_F(SharedWindowsTest, AFailedDirectoryImportLeavesTheOpenSaleWindowWorking) {
    stockBlanks({"5551234561"});
    const std::filesystem::path folder = m_dir.path() / "Export";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "export_AIRCOMPANY6.txt", std::ios::binary)
        << text::fromUtf8("1\tАэрофлот-Дон\tSU\t\t\t\t\t\nx\t\t\t\t\t\t\t\n");
    ASSERT_TRUE(startOffice());
    auto* import = openByMenu<TfrmImport>("N112");
    ASSERT_NE(import, nullptr);
    TfrmSell* sale = openSaleWindow();
    ASSERT_NE(sale, nullptr);
    openDay(*sale);
    ASSERT_TRUE(dmMain->qrySell.active());

    activate(*import);
    import->Edit1->setText("6");
    click(import->BitBtn1);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, "Ошибка импорта данных") << "the failure is told";
    EXPECT_FALSE(core::terminationRequested());
    EXPECT_EQ(query("select AIRCOMPANYNAME from AIRCOMPANY where IDAIRCOMPANY = 1"),
              (Rows{{"Аэрофлот"}}))
        << "nothing of the day is kept";
    EXPECT_EQ(work("select rdb$get_context('USER_TRANSACTION', 'MV_EXCHANGE_IMPORT') from rdb$database"),
              (Rows{{"<null>"}}))
        << "the period lock holds again for this desk";
    import->closeWindow();
    QApplication::processEvents();

    activate(*sale);
    EXPECT_TRUE(dmMain->qrySell.active());
    EXPECT_TRUE(dmMain->qryvSells.active());
    ASSERT_TRUE(sale->DBNavigator->button(Nav::Insert)->isEnabled());
    startSale(*sale, "Продажа", "Наличными", QDate(2010, 1, 10));
    typeInto(sale->edtPasName, "ПЕТРОВ П.П.");
    choose(sale->ledBSO, "SU");
    typeInto(sale->edtNumber, "5551234561");
    sale->PageControl->setCurrentWidget(sale->TabSheet2);
    typeInto(sale->dedPrice, "1000");
    sale->PageControl->setCurrentWidget(sale->TabSheet1);
    click(sale->btnOK);
    ASSERT_EQ(services.messages.size(), 1u) << services.messages.back().text;
    EXPECT_EQ(query("select count(*) from SELL where BSONUMBER = '5551234561'"), (Rows{{"1"}}));
}

// A firm added while a sale is typed is the sale's: "Отмена" names it before
// it goes; No keeps both, Yes undoes both.
TEST_F(SharedWindowsTest, CancellingASaleNamesTheFirmAddedMeanwhile) {
    stockBlanks({"5551234561"});
    ASSERT_TRUE(startDesk());
    TfrmSell* w = openSaleWindow();
    ASSERT_NE(w, nullptr);
    openDay(*w);
    startSale(*w, "Продажа", "Наличными", QDate(2010, 1, 10));
    typeInto(w->edtPasName, "ПЕТРОВ П.П.");
    choose(w->ledBSO, "SU");
    typeInto(w->edtNumber, "5551234561");
    click(w->sbnAdd);
    typeInto(w->edtFirm, "ООО Вектор");
    click(w->sbnSave);
    ASSERT_TRUE(services.messages.empty()) << services.messages.front().text;
    const char* const firm = "select FIRMNAME from FIRM where FIRMNAME = 'ООО Вектор'";

    const std::string asked =
        "Отменить вводимую продажу?\nВместе с ней будет удалено добавленное при ее вводе: фирма «ООО Вектор».";
    services.scriptAnswers({ui::Answer::No});
    click(w->btnCancel);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, asked);
    EXPECT_EQ(services.messages[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(dmMain->qrySell.state(), db::DatasetState::Insert) << "No: the sale is still typed";
    EXPECT_EQ(work(firm), (Rows{{"ООО Вектор"}}));

    // The window's close asks the same, the firm named.
    services.scriptAnswers({ui::Answer::No});
    w->closeWindow();
    QApplication::processEvents();
    ASSERT_EQ(services.messages.size(), 2u);
    EXPECT_EQ(services.messages[1].text,
              "Продажа не сохранена. Закрыть окно без сохранения?\nВместе с ней будет удалено добавленное "
              "при ее вводе: фирма «ООО Вектор».");

    services.scriptAnswers({ui::Answer::Yes});
    click(w->btnCancel);
    ASSERT_EQ(services.messages.size(), 3u);
    EXPECT_EQ(services.messages[2].text, asked);
    EXPECT_NE(dmMain->qrySell.state(), db::DatasetState::Insert);
    EXPECT_EQ(work(firm), Rows{});
    EXPECT_EQ(query(firm), Rows{});

    // A sale with nothing of other tables is dropped without a question.
    startSale(*w, "Продажа", "Наличными", QDate(2010, 1, 10));
    typeInto(w->edtPasName, "ПЕТРОВ П.П.");
    click(w->btnCancel);
    EXPECT_EQ(services.messages.size(), 3u) << services.messages.back().text;
    EXPECT_NE(dmMain->qrySell.state(), db::DatasetState::Insert);
}

}  // namespace
