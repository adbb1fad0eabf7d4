/*
 * Plays a cashier at the program's sale window by sending Qt mouse, key and focus events to its
 * real widgets. The sale database is built once per process and copied for each test, so one
 * test's rows don't reach the next. Blanks have to be stocked before the desk starts; after that
 * come the cashier pick, the day and the sale, each step relying on the window the previous one
 * left active. Focus matters throughout, since the helpers end an edit by moving focus away from
 * it.
 */
#include "tests/sale/sale_fixture.h"
#include "tests/support/db_rows.h"
#include "tests/support/fixture_database.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QMdiSubWindow>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/mv_dm.h"
#include "core/mv_main.h"
#include "platform/db/database.h"
#include "sale/mv_person_tree.h"
#include "sale/sale_window_state.h"

namespace sale_test {
namespace {

using testing_support::execIn;

// The core fixture's database with the directories a sale needs.
const std::string& saleDatabase() {
    // Both statics are set up on the first call and live until the process ends. The folder is
    // declared before the path, so it exists when the initializer puts the file in it.
    static testing_support::TempDir dir;
    static const std::string path = [] {
        const std::string file = dir.file("sale.fdb");
        std::filesystem::copy_file(core_test::templateDatabase(), file);
        db::Connection c({file});
        // The generators are moved to 100 so that rows keyed by them start at 101 and can't
        // collide with the fixed keys above.
        for (const char* sql : {
                 "insert into CITY (IDCITY, CITYNAME, CITYCODE, CITYTYPE) values (1, 'Москва', 'MOW', 'ВВЛ')",
                 "insert into CITY (IDCITY, CITYNAME, CITYCODE, CITYTYPE) values (2, 'Новосибирск', 'OVB', 'ВВЛ')",
                 "insert into CITY (IDCITY, CITYNAME, CITYCODE, CITYTYPE) values (3, 'Франкфурт', 'FRA', 'МВЛ')",
                 "set generator GEN_CITY_ID to 100",
                 "insert into FIRM (IDFIRM, FIRMNAME) values (5, 'Альфа')",
                 "insert into FIRM (IDFIRM, FIRMNAME) values (7, 'Касса')",
                 "set generator GEN_FIRM_ID to 100",
                 "insert into PLACE (PLACE_ID, PLACE_NAME) values (2, 'Аэропорт')",
                 "insert into CURRENCY (IDCURRENCY, NAMECURRENCY, CODECURRENCY) values (1, 'Доллар США', 'USD')",
             })
            execIn(c, sql);
        // Closed before the path is returned, because callers copy the database as a plain file.
        c.close();
        return file;
    }();
    return path;
}

}  // namespace

// The window state outlives a single fixture object, so it is reset here as well as in the
// destructor.
SaleTest::SaleTest() {
    sale::resetSaleWindowState();
    std::filesystem::copy_file(MV_VSELLS_QRY, m_dir.file("vSells.qry"));
}

SaleTest::~SaleTest() {
    // The program is stopped first, so that nothing it does while closing can write to the state
    // after the reset.
    stop();
    sale::resetSaleWindowState();
}

void SaleTest::prepareDatabase() {
    // Both stockBlanks and startDesk come through here. Without this guard the second call would
    // copy the database again and wipe out the blanks already stocked.
    if (m_prepared) return;
    endBooksCheck();
    std::filesystem::copy_file(saleDatabase(), databaseFile(),
                               std::filesystem::copy_options::overwrite_existing);
    checkBooks({databaseFile()}, saleDatabase());
    m_prepared = true;
}

void SaleTest::stockBlanks(const std::vector<std::string>& numbers, int holder, int blankType) {
    prepareDatabase();
    // Holder 0 becomes SQL null, not a person with key 0.
    const std::string person = holder == 0 ? "null" : std::to_string(holder);
    for (const std::string& number : numbers)
        exec("insert into BSOORDER (IDBSOORDER, IDBSO, NUMBER, BSODATAIN, IDPERSON) values "
             "(gen_id(GEN_BSOORDER_ID, 1), " + std::to_string(blankType) + ", '" + number +
             "', '01.01.2010', " + person + ")");
}

// The settings and the scripted login must be in place before start. frmMain is touched only once
// start has succeeded. The wait for activation is needed because Qt reports no focus widget while
// no window is active, and focus() would then fail.
bool SaleTest::startDesk(const std::string& login, const std::string& password,
                         const std::string& moreSettings) {
    prepareDatabase();
    writeStandardSettings("IDFirm=7\n" + moreSettings);
    script({core_test::typeLogin(login, password)});
    if (!start({{"mnuSell", core::openWindow<TfrmPersonTree>()}})) return false;
    frmMain->resize(1280, 900);
    frmMain->show();
    QApplication::setActiveWindow(frmMain);
    return QTest::qWaitForWindowActive(frmMain);
}

TfrmSell* SaleTest::openSaleWindow(const std::string& cashier) {
    if (!frmMain->mainMenu().byName("mnuSell")->click()) {
        ADD_FAILURE() << "the menu item \"Продажа\" cannot be clicked";
        return nullptr;
    }
    auto* picker = qobject_cast<TfrmPersonTree*>(frmMain->activeChild());
    if (!picker) {
        ADD_FAILURE() << "no cashier picker";
        return nullptr;
    }
    ui::DbTreeList& list = *picker->dxDBTreeList1;
    for (int row = 0; row < list.visibleRowCount(); ++row) {
        if (list.cellText(row, "PERSONNAME").toStdString() != cashier) continue;
        QTableView* view = list.view();
        const QModelIndex cell = view->model()->index(row, list.columnIndex("PERSONNAME"));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
        // Objects handed to deleteLater during the pick are destroyed here, since no event loop
        // gets control back to do it before the active child is read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window = qobject_cast<TfrmSell*>(frmMain->activeChild());
        if (!window) ADD_FAILURE() << "no sale window after the pick";
        return window;
    }
    ADD_FAILURE() << "the picker does not list " << cashier;
    return nullptr;
}

void SaleTest::openDay(TfrmSell& w) {
    QTableView* view = w.dxDBGrid1->view();
    const QPoint at = view->model()->rowCount() > 0
                          ? view->visualRect(view->model()->index(0, 0)).center()
                          : view->viewport()->rect().center();
    // A double click as the mouse makes it: a click, then the second press.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

void SaleTest::passThroughEveryField(TfrmSell& w) {
    // Each page is made current before its fields are checked, because widgets on a hidden tab
    // page are not visible and would all be skipped.
    for (QWidget* page : {w.TabSheet1, w.TabSheet2}) {
        w.PageControl->setCurrentWidget(page);
        QApplication::processEvents();
        for (QWidget* field : page->findChildren<QWidget*>()) {
            // Tested just before each field is entered, so one that an earlier field's exit
            // disabled or hid is passed over.
            if (!field->isVisible() || !field->isEnabled() || field->focusPolicy() == Qt::NoFocus ||
                qobject_cast<QAbstractButton*>(field))
                continue;
            field->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
        }
    }
    // Moving on to the OK button makes the last field lose focus too; the button is not pressed.
    w.btnOK->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

void SaleTest::clickSaleRow(TfrmSell& w, const char* field, const std::string& text) {
    ui::DbGrid& grid = *w.dxDBGrid;
    for (int row = 0; row < grid.visibleRowCount(); ++row) {
        if (grid.cellText(row, field).toStdString() != text) continue;
        QTableView* view = grid.view();
        // The blank's number: a column the grid always shows.
        const QModelIndex cell = view->model()->index(row, grid.columnIndex("BSONUMBER"));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
        QApplication::processEvents();
        return;
    }
    ADD_FAILURE() << "the sale grid shows no " << field << " " << text;
}

void SaleTest::startSale(TfrmSell& w, const QString& operation, const QString& payKind,
                         const QDate& date, const QString& place) {
    // A failed ASSERT leaves only the function it stands in: if choose finds no entry, the steps
    // after it still run.
    ASSERT_TRUE(w.DBNavigator->click(ui::DbNavigator::Button::Insert));
    choose(w.dedOperType, operation);
    choose(w.dedPayType, payKind);
    setDate(w.dxDBDateEdit1, date);
    choose(w.dxDBLookupEdit2, place);
}

void SaleTest::focus(QWidget* control) {
    control->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), control) << control->objectName().toStdString();
}

void SaleTest::typeText(QWidget* control, const QString& text) {
    // The character travels as the event's text with no key code, so Cyrillic letters arrive as
    // they are.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Leaving an edit for the cancel button (focused, never clicked) is harmless.
static QWidget* harmlessFocus(QWidget* inside) {
    for (QWidget* w = inside; w; w = w->parentWidget())
        if (auto* form = qobject_cast<TfrmSell*>(w)) return form->btnCancel;
    return nullptr;
}

void SaleTest::typeInto(QWidget* edit, const QString& text, QWidget* next) {
    focus(edit);
    // With the whole line selected, the Delete below clears the old text; without it only the
    // character after the cursor would go.
    if (auto* line = qobject_cast<QLineEdit*>(edit)) line->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    typeText(edit, text);
    // Uses setFocus and not focus(), so an exit handler that sends the focus elsewhere does not
    // fail the test here.
    if (QWidget* leaveTo = next ? next : harmlessFocus(edit)) leaveTo->setFocus(Qt::TabFocusReason);
}

void SaleTest::choose(QComboBox* lookup, const QString& entry) {
    const int index = lookup->findText(entry);
    ASSERT_GE(index, 0) << lookup->objectName().toStdString() << " has no entry "
                        << entry.toStdString();
    lookup->setFocus(Qt::TabFocusReason);
    // Setting the index from code would not emit activated, which Qt keeps for a user's choice, so
    // the signal is emitted by hand.
    emit lookup->activated(index);
}

void SaleTest::setDate(QDateEdit* edit, const QDate& date) {
    focus(edit);
    edit->setDate(date);
    if (QWidget* leaveTo = harmlessFocus(edit)) leaveTo->setFocus(Qt::TabFocusReason);
}

void SaleTest::click(QAbstractButton* button) {
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << button->objectName().toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

Rows SaleTest::work(const std::string& sql) {
    return testing_support::fetchRows(*dmMain->IBTransactionSell, sql);
}

std::string SaleTest::fileText(const std::string& relative) const {
    std::ifstream in(m_dir.path() / relative, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string SaleTest::newLogLines() {
    const std::string log = errorLog();
    // With 120 bytes seen and a log of 150, the last 30 are returned. A log that shrank to 40
    // gives an empty string, and counting goes on from 40.
    const std::string fresh = log.size() > m_logSeen ? log.substr(m_logSeen) : std::string();
    m_logSeen = log.size();
    return fresh;
}

}  // namespace sale_test
