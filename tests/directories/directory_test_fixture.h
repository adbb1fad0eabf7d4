#pragma once
// The program started as main() starts it (see tests/core/core_fixture.h),
// with the main window shown and the menu items of the directory and blank
// stock windows live, and what a back-office user does with those windows:
// menu clicks, typing into grid cells and edits, choosing in lookups.

#include <QString>
#include <string>
#include <vector>

#include "core/menu_bindings.h"
#include "core/mv_main.h"
#include "directories/directory_window.h"
#include "platform/ui/bound_controls.h"
#include "platform/ui/grid.h"
#include "tests/core/core_fixture.h"

class TfrmBSOOrder;

namespace directories_test {

using core_test::Rows;

class DirectoryTest : public core_test::CoreTest {
protected:
    // Starts the program as `login` with the directories' own menu bindings
    // (directories::menuBindings(), as the program binds them) on a fresh copy
    // of the database, after running `setup` (statements, committed) on it,
    // and shows the main window; fails the test when the program does not start.
    // `shape` names how an office comes by the rows of `setup` where they
    // break a promise of the books (BooksChecked::setUp).
    void startShown(const std::string& login, const std::string& password,
                    const std::vector<std::string>& setup = {}, const std::string& shape = {});

    // Starts the program again on the database the last run left (after a
    // receipt ended it), logging in as `login`, and shows the main window.
    void restartShown(const std::string& login, const std::string& password);

    // Clicks the menu item named `item` as a user would; false when it cannot be reached.
    bool clickMenu(const char* item);
    // The active child window as W (nullptr when it is not one).
    template <class W>
    W* active() const {
        return dynamic_cast<W*>(frmMain->activeChild());
    }
    // The directory window the menu item `item` opens (nullptr, the test failed, when none).
    directories::TfrmDirectory* openDirectory(const char* item) {
        EXPECT_TRUE(clickMenu(item)) << item;
        auto* window = active<directories::TfrmDirectory>();
        EXPECT_NE(window, nullptr) << item;
        return window;
    }

    // Every row of `sql` run in the program's own transaction, so pending
    // (not yet committed) work shows; each value as text, NULL as "<null>".
    Rows inProgram(const std::string& sql);
    // The first value of the first row of inProgram(sql).
    std::string valueInProgram(const std::string& sql);

    // Runs the posted events: deferred deletes, queued repaints.
    static void settle();
    static void focus(QWidget* control);
    // Types text key by key into the focused control.
    static void typeText(QWidget* control, const QString& text);
    // Makes a grid cell the current one, the grid focused.
    static void chooseCell(ui::DbGrid& grid, int row, const std::string& field);
    // Types `text` over a grid cell and presses Enter, as a user edits in place.
    static void typeInCell(ui::DbGrid& grid, int row, const std::string& field, const QString& text);
    // Chooses the entry shown as `text` with the keyboard; fails when absent.
    static void choose(ui::DbLookupEdit* edit, const QString& text);
    // The first shown row whose cell of `field` reads `text`; -1 when none.
    static int rowOf(const ui::DbGrid& grid, const std::string& field, const QString& text);
    // A mouse click on a shown row (the grid's click event runs).
    static void clickRow(ui::DbGrid& grid, int row);
    // Fills the receipt form on a new row (received 05.01.2010) and presses OK.
    static void receive(TfrmBSOOrder& window, const QString& type, const QString& series,
                        const QString& first, int count);
    // The captions of the grid's shown columns, joined with "|".
    static std::string visibleCaptions(const ui::DbGrid& grid);
};

}  // namespace directories_test
