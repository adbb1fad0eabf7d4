/*
 * Fills a test database with a small office of sales, then starts the program's desk on it and
 * works its windows as a user would. A test seeds first and starts second, so the rows are there
 * when the desk opens. The click helpers look up their targets in the running main window or take
 * a grid from it, so they need a successful start. What the clicks led to can be read back from a
 * grid as text.
 */
#include "tests/sale/companions_fixture.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "core/mv_date.h"
#include "core/mv_dm.h"
#include "core/mv_main.h"
#include "core/task_bindings.h"
#include "sale/find_window.h"
#include "sale/menu_bindings.h"
#include "sale/mv_person_tree.h"
#include "sale/sell_buh_window.h"

namespace sale_test {

CompanionsTest::CompanionsTest() {
    // The desk's query file is put into the test's own folder before any start. copy_file throws
    // when the source is missing or the target is already there.
    std::filesystem::copy_file(MV_SELL_QRY, m_dir.file("Sell.qry"));
}

void CompanionsTest::seedOffice() {
    prepareDatabase();
    // Keep the order: the passenger, the place and the sales stand before the rows that name them.
    const char* const statements[] = {
        "insert into PASSENGER (IDPASSENGER, IDFIRM, IDDOCUMENTTYPE, FIRM, PASSENGERNAME, "
        "DOCUMENTSERIA, DOCUMENTNUMBER) values (1, 5, 1, 'Альфа', 'СИДОРОВ С.С.', '4500', '123456')",
        "set generator GEN_PASSENGER_ID to 100",
        "insert into PLACE (PLACE_ID, PLACE_NAME) values (1, 'Касса на вокзале')",
        "insert into PKP (PKPID, PKP) values (2, 'Воинские')",
        "insert into COUNTRY (ID_AURA, CODE_LAT, SNAME_RUS, LNAME_RUS) "
        "values (643, 'RU', 'Россия', 'Российская Федерация')",
        "insert into SELL (IDSELL, IDPERSON, IDBSO, IDOPERATIONTYPE, IDPAYTYPE, PAYCODE, IDCARRYTYPE, "
        "IDPLACE, PASSENGER, SELLDATE, BSONUMBER, PRICE, TAXRU, ITOGO, VSEGOSPASS) "
        "values (1, 100, 1, 1, 1, 1, 2, 1, 1, '05.01.2010', '0000005', 1000, 200, 1200, 1200)",
        "insert into SELL (IDSELL, IDPERSON, IDBSO, IDOPERATIONTYPE, IDPAYTYPE, PAYCODE, SELLDATE, "
        "BSONUMBER, PRICE, TAXRU, ITOGO, VSEGOSPASS) "
        "values (6, 100, 1, 1, 1, 1, '05.01.2010', '0000004', 400, 50, 450, 450)",
        "insert into SELL (IDSELL, IDPERSON, IDBSO, IDOPERATIONTYPE, IDPAYTYPE, PAYCODE, SELLDATE, "
        "BSONUMBER, PRICE, TAXRU, ITOGO, VSEGOSPASS) "
        "values (2, 100, 1, 2, 1, 1, '07.01.2010 10:30', '0000006', -500, 0, -500, -500)",
        "insert into SELL (IDSELL, IDPERSON, IDBSO, IDOPERATIONTYPE, IDPAYTYPE, PAYCODE, SELLDATE, "
        "BSONUMBER, PRICE, TAXRU, ITOGO, VSEGOSPASS) "
        "values (3, 101, 1, 1, 1, 1, '07.01.2010', '0000007', 700, 100, 800, 800)",
        "insert into SELL (IDSELL, IDPERSON, IDBSO, IDOPERATIONTYPE, IDPAYTYPE, PAYCODE, SELLDATE, "
        "BSONUMBER, PRICE, TAXRU, ITOGO, VSEGOSPASS) "
        "values (4, 100, 1, 1, 1, 1, '05.02.2010', '0000008', 900, 0, 900, 900)",
        "insert into SELL (IDSELL, IDPERSON, IDBSO, IDOPERATIONTYPE, IDPAYTYPE, PAYCODE, SELLDATE, "
        "BSONUMBER, PRICE, TAXRU, ITOGO, VSEGOSPASS) "
        "values (5, 101, 1, 1, 1, 1, '15.12.2009', '0000009', 300, 0, 300, 300)",
        "insert into SELL (IDSELL, IDPERSON, IDBSO, IDTARIFF, IDOPERATIONTYPE, IDPAYTYPE, PAYCODE, "
        "IDCARRYTYPE, IDAIR, IDPLACE, PASSENGER, FIRM, SELLDATE, BSONUMBER, K95NUMBER, IDNUMBER, "
        "PERSENT, PRICE, TAXRU, ITOGO, VSEGOSPASS, NOTES, TRACE_RZD, IDPKP, IDCOUNTRY, CLOSED, REP_ID) "
        "values (20, 100, 1, 3, 1, 1, 1, 2, 1, 1, 1, 'Альфа', '10.01.2010', '0000010', '777', "
        "'12345', 5, 1000, 200, 1200, 1200, 'группа', 'МОСКВА-ОМСК', 2, 643, 0, 9)",
        "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PERSENT, PRICE, TAXRU) "
        "values (10, 1, 1, 1, 5, 1000, 200)",
        "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE, ITOGO, VSEGOSPASS, COMMISION, VSEGO) "
        "values (11, 1, 1, 2, 100, 100, 100, 5, 95)",
        "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (10, 1, 1)",
        "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, K95NUMBER, PERSENT, PRICE, TAXRU, "
        "ITOGO, VSEGO, VSEGOSPASS, COMMISION, FLIGHT, TARIF_CODE, DATEDEPART, STO, CLOSED) "
        "values (200, 20, 1, 1, '777', 5, 600, 100, 700, 670, 700, 30, '1234', 'YOW', '12.01.2010', 1, 0)",
        "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PERSENT, PRICE, TAXRU, ITOGO, VSEGO, "
        "VSEGOSPASS, COMMISION, FLIGHT, DATEDEPART) "
        "values (201, 20, 1, 2, 5, 400, 100, 500, 480, 500, 20, '1235', '15.01.2010')",
        "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (200, 1, 20)",
        "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (201, 3, 20)",
        "insert into TAXES (IDTAXES, TAXCODE, TAXSUMMA, IDSELL) values (200, 'YQ', 150, 20)",
        "set generator GEN_SELL_ID to 100",
        "set generator GEN_CUPON_ID to 1000",
        "set generator GEN_TRACE_ID to 1000",
        "set generator GEN_TAXES_ID to 1000",
    };
    // The generators end up past the seeded keys. Seeded sales stop at 20 and GEN_SELL_ID stands
    // at 100, so the first sale a test stores gets 101, and "IDSELL > 100" picks out the new ones.
    for (const char* sql : statements) exec(sql);
}

bool CompanionsTest::startCompanions(const std::string& login, const std::string& password) {
    // Called here as well as in seedOffice(), so a test may start without seeding; a repeated call
    // has to keep the rows seeded in between.
    prepareDatabase();
    writeStandardSettings("IDFirm=7\n");
    // Queued before start(), since the login is asked for while the desk starts.
    script({core_test::typeLogin(login, password)});
    // The sale's items and the core's (the working period among them), as the program binds them.
    const bool started = start(core::joined({sale::menuBindings(), core::taskBindings()}));
    // Without a started desk there is no main window to work on, so the caller gets false and
    // should assert on it.
    if (!started) return false;
    // A fixed, roomy size keeps grid rows in view; the row clicks aim at positions on the screen.
    frmMain->resize(1280, 900);
    frmMain->show();
    QApplication::setActiveWindow(frmMain);
    // Waits until the window is really active and gives false if the time runs out.
    return QTest::qWaitForWindowActive(frmMain);
}

// A failed ASSERT returns from this helper alone; the calling test runs on, marked as failed.
void CompanionsTest::clickFind() {
    auto* button = frmMain->findChild<QToolButton*>("ToolButton11");
    ASSERT_NE(button, nullptr);
    // A disabled button swallows a mouse click without a sign, so the state is checked first.
    ASSERT_TRUE(button->isEnabled()) << "\"Поиск\" is not live";
    QTest::mouseClick(button, Qt::LeftButton);
}

// Goes through the menu item's own click() and not the mouse; its false result becomes the test's
// failure.
void CompanionsTest::clickItem(const char* name) {
    ui::MenuItem* item = frmMain->mainMenu().byName(name);
    ASSERT_NE(item, nullptr) << name;
    ASSERT_TRUE(item->click()) << name << " cannot be clicked";
}

// Rows count from 0. visualRect() answers in viewport coordinates, so the event goes to the
// viewport and not to the view. Nothing scrolls here: the row must exist and be in view.
void CompanionsTest::clickRow(ui::DbGrid& grid, int visibleRow) {
    QTableView* view = grid.view();
    const QPoint at = view->visualRect(view->model()->index(visibleRow, 0)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
}

void CompanionsTest::doubleClickRow(ui::DbGrid& grid, int visibleRow) {
    QTableView* view = grid.view();
    const QPoint at = view->visualRect(view->model()->index(visibleRow, 0)).center();
    // The single click makes this row the pressed one; Qt's item views treat a double click on a
    // row not pressed before as a mere press.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

void CompanionsTest::activate(ui::ChildWindow& window) {
    // Setting the child that is already active changes nothing, so a test that wants the
    // activation to run must activate another window first.
    frmMain->mdiArea()->setActiveSubWindow(window.subWindow());
}

std::vector<std::string> CompanionsTest::columnTexts(const ui::DbGrid& grid,
                                                     const std::string& field) {
    std::vector<std::string> texts;
    // Cells are found by field name, so moving a column does not matter; an empty grid gives an
    // empty list.
    for (int row = 0; row < grid.visibleRowCount(); ++row)
        texts.push_back(grid.cellText(row, field).toStdString());
    return texts;
}

}  // namespace sale_test
