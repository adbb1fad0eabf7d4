/*
 * Drives the started program through its real widgets. A run is prepared as a database copy with
 * setup statements, followed by a scripted login; after that the helpers send key and mouse events
 * or read back what the grids and the program's own transaction hold. startShown ends in
 * restartShown, so both share one login path and differ in whether the database is a new copy.
 * Cell editing is built in layers: typeInCell finds its place through chooseCell, types through
 * typeText and lets settle deliver what the editor left queued. The helpers reaching for frmMain
 * or dmMain need a successful start first.
 */
#include "tests/directories/directory_test_fixture.h"
#include "tests/support/db_rows.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include "core/app_control.h"
#include "core/mv_dm.h"
#include "directories/blank_issue.h"
#include "directories/blank_payments.h"
#include "directories/blank_receipt.h"
#include "directories/blank_transfer.h"
#include "directories/directory_windows.h"
#include "directories/menu_bindings.h"

namespace directories_test {

void DirectoryTest::startShown(const std::string& login, const std::string& password,
                               const std::vector<std::string>& setup, const std::string& shape) {
    copyDatabase();
    execOffice(setup, shape);
    restartShown(login, password);
}

void DirectoryTest::restartShown(const std::string& login, const std::string& password) {
    stop();
    core::resetTermination();
    writeStandardSettings();
    // The login is queued before start(), as the test has no turn in between to type it.
    script({core_test::typeLogin(login, password)});
    ASSERT_TRUE(start(directories::menuBindings()));
    frmMain->resize(1200, 800);
    frmMain->show();
    QApplication::setActiveWindow(frmMain);
    ASSERT_TRUE(QTest::qWaitForWindowActive(frmMain));
}

bool DirectoryTest::clickMenu(const char* item) {
    ui::MenuItem* found = frmMain->mainMenu().byName(item);
    return found && found->click();
}

Rows DirectoryTest::inProgram(const std::string& sql) {
    return testing_support::fetchRows(*dmMain->IBTransactionSell, sql);
}

std::string DirectoryTest::valueInProgram(const std::string& sql) {
    const Rows rows = inProgram(sql);
    // An empty result fails the test but does not stop it: the caller goes on with an empty
    // string.
    if (rows.empty() || rows.front().empty()) {
        ADD_FAILURE() << "no row: " << sql;
        return {};
    }
    return rows.front().front();
}

void DirectoryTest::settle() {
    QCoreApplication::processEvents();
    // processEvents() does not carry out deleteLater(), so the deferred deletes are sent
    // explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void DirectoryTest::focus(QWidget* control) {
    control->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), control) << control->objectName().toStdString();
}

void DirectoryTest::receive(TfrmBSOOrder& window, const QString& type, const QString& series,
                            const QString& first, int count) {
    ASSERT_TRUE(window.DBNavigator->click(ui::DbNavigator::Button::Insert));
    choose(window.ledBSO, type);
    focus(window.edSeria);
    typeText(window.edSeria, series);
    focus(window.edNumber);
    typeText(window.edNumber, first);
    window.edtDataIn->setValue(db::DateTime::date(2010, 1, 5));
    window.dxSpinEdit1->setValue(count);
    window.btnOK->click();
}

void DirectoryTest::typeText(QWidget* control, const QString& text) {
    // The event carries the character as its text, since Qt::Key has no codes for Cyrillic
    // letters.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void DirectoryTest::typeInCell(ui::DbGrid& grid, int row, const std::string& field,
                               const QString& text) {
    QTableView* view = grid.view();
    const int column = grid.columnIndex(field);
    ASSERT_GE(column, 0) << field;
    chooseCell(grid, row, field);
    QTest::keyClick(view, Qt::Key_F2);  // opens the cell's editor
    // F2 moves the focus into the editor; on a read-only cell none opens and the cast gives null.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << "no editor on " << field;
    // The old text is cleared first, so an empty `text` leaves the cell emptied.
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    typeText(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    settle();  // the view writes the cell on its next pass, as it does for a user
}

void DirectoryTest::chooseCell(ui::DbGrid& grid, int row, const std::string& field) {
    QTableView* view = grid.view();
    const QModelIndex cell = view->model()->index(row, grid.columnIndex(field));
    // Moving to another row selects that row's first cell: the cell is chosen again.
    view->setCurrentIndex(cell);
    view->setCurrentIndex(cell);
    view->setFocus(Qt::OtherFocusReason);
}

void DirectoryTest::choose(ui::DbLookupEdit* edit, const QString& text) {
    ASSERT_NE(edit, nullptr);
    const int index = edit->findText(text);
    ASSERT_GE(index, 0) << text.toStdString() << " is not offered";
    edit->setFocus(Qt::OtherFocusReason);
    // Home stands on entry 0, so an entry of index 2 takes two presses of Down.
    QTest::keyClick(edit, Qt::Key_Home);
    for (int i = 0; i < index; ++i) QTest::keyClick(edit, Qt::Key_Down);
    ASSERT_EQ(edit->text(), text);
}

int DirectoryTest::rowOf(const ui::DbGrid& grid, const std::string& field, const QString& text) {
    for (int row = 0; row < grid.visibleRowCount(); ++row)
        if (grid.cellText(row, field) == text) return row;
    return -1;
}

void DirectoryTest::clickRow(ui::DbGrid& grid, int row) {
    QTableView* view = grid.view();
    // A hidden column has no area to click in, so the first shown one gives the point.
    int column = 0;
    while (view->isColumnHidden(column)) ++column;
    const QRect cell = view->visualRect(view->model()->index(row, column));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
}

std::string DirectoryTest::visibleCaptions(const ui::DbGrid& grid) {
    std::string out;
    for (int c = 0; c < grid.columnCount(); ++c) {
        // A hidden column leaves no gap: A, hidden B and C give "A|C".
        if (!grid.column(c).visible()) continue;
        if (!out.empty()) out += "|";
        out += grid.column(c).caption().toStdString();
    }
    return out;
}

}  // namespace directories_test
