#pragma once
// The program started as main() starts it, in a folder of its own: the
// settings file and a copy of a database built once per test binary side by
// side, the folder current (Error.log goes there), the user services
// recorded, and the login dialog played by a script instead of a user.

#include <gtest/gtest.h>

#include <QDialog>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/books_check.h"
#include "tests/support/db_rows.h"
#include "core/menu_bindings.h"
#include "core/program.h"
#include "platform/db/database.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_services.h"
#include "tests/support/temp_dir.h"

namespace core_test {

// The users of the template database (see core_fixture.cpp for its rows).
inline const std::string kAdminLogin = "admin";
inline const std::string kAdminPassword = "Adm1n-Pass";
inline const std::string kCashierLogin = "kassa";
inline const std::string kCashierPassword = "Kassa-Pass1";
inline const std::string kAccountantLogin = "buh";
inline const std::string kAccountantPassword = "Buh-Pass1";
inline constexpr int kCashierPerson = 100;  // "Иванов И.И."

// A database made by the builder with the fixture rows, once per process.
const std::string& templateDatabase();

// What the user does with one showing of a dialog.
struct DialogStep {
    enum Kind { Type, Cancel, Escape, CloseBox } kind = Type;
    std::string first;   // login, or database user
    std::string second;  // password
};
DialogStep typeLogin(std::string login, std::string password);
DialogStep cancel();

// Every row of a select, each value as text; NULL reads as "<null>".
using Rows = testing_support::Rows;

class CoreTest : public ::testing::Test {
protected:
    CoreTest();
    ~CoreTest() override;

    std::string settingsFile() const { return m_dir.file("Morvel.ini"); }
    std::string databaseFile() const { return m_dir.file("Morvel.fdb"); }
    // Writes the settings file; "$DB" stands for the database copy's path.
    void writeSettings(std::string text);
    // Settings with the copy as database and the period of January 2010,
    // followed by `more`.
    void writeStandardSettings(const std::string& more = {});
    // Puts a copy of the template beside the settings file.
    void copyDatabase();
    // The books of `database` checked whole at the test's end (see
    // tests/support/books_check.h), a check begun before ended first. The
    // start is read at the program's first start, so what the test puts in
    // before is the office as it came; a test that never starts the program
    // starts from the file the copy was made of (`copiedFrom`), or from the
    // database as it is now.
    void checkBooks(const db::ConnectionParams& database, const std::string& copiedFrom = {});
    // Ends the check now (before a test drops its database).
    void endBooksCheck() { m_books.reset(); }
    // The check of the books; a failure of the test when none runs.
    testing_support::BooksChecked& books();
    // Statements and queries on the copy through a connection of their own,
    // each in a committed transaction (before or after the program's run).
    void exec(const std::string& sql);
    Rows query(const std::string& sql);
    // Runs `statements` as exec() does: rows of the office as it came, put
    // in before the program's first start. `shape` names how an office comes
    // by them where they break a promise of the books (BooksChecked::setUp).
    void execOffice(const std::vector<std::string>& statements, const std::string& shape = {});

    // The dialogs the program will show, in order; a showing beyond the
    // script cancels (so a wrong test cannot loop) and fails the test.
    void script(std::vector<DialogStep> steps);
    int dialogsShown() const { return m_driver ? m_driver->dialogsShown() : 0; }
    // Whether both edits were empty each time the login dialog came up.
    const std::vector<bool>& emptyOnShowing() const { return m_emptyOnShowing; }

    // Starts the program as main() does; true when it goes on to its loop.
    bool start(core::MenuBindings bindings = {});
    // Copies the database, writes the standard settings, logs in as `login`.
    bool startAs(const std::string& login, const std::string& password,
                 const std::string& moreSettings = {}, core::MenuBindings bindings = {});
    // Ends the run: main window, then data module.
    void stop();
    core::Program& program() { return *m_program; }

    // The bytes of Error.log in the test's folder.
    std::string errorLog() const;

    testing_support::TempDir m_dir;
    std::unique_ptr<testing_support::BooksChecked> m_books;  // ends before the folder goes
    testing_support::ScopedCurrentDir m_cwd{m_dir.path()};
    ui::RecordingServices services;
    std::optional<std::string> newDatabasePassword;
    std::optional<int> upgradeAttempts;  // unset: the program's own

private:
    int drive(QDialog& dialog);

    bool m_booksStarted = false;  // the program started since the check began
    std::deque<DialogStep> m_steps;
    std::vector<bool> m_emptyOnShowing;
    std::unique_ptr<ui::ModalDriver> m_driver;
    std::unique_ptr<core::Program> m_program;
};

}  // namespace core_test
