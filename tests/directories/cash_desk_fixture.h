#pragma once
// The program started as main() starts it, in a folder of its own, for the
// cash-desk windows: a copy of a database built once per test binary with
// the fixture day (see cash_desk_fixture.cpp), the settings file with the
// period of January 2010, the report templates under templates/, the user
// services recorded, reports saved and not shown, the login played by a script.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/books_check.h"
#include "tests/support/db_rows.h"
#include "core/mv_dm.h"
#include "core/mv_main.h"
#include "core/program.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_services.h"
#include "tests/support/temp_dir.h"

namespace cash_desk_test {

inline const std::string kAdminLogin = "admin";
inline const std::string kAdminPassword = "Adm1n-Pass";
inline const std::string kCashierLogin = "kassa";  // role 3, person 100
inline const std::string kCashierPassword = "Kassa-Pass1";
inline const std::string kAccountantLogin = "buh";  // role 2
inline const std::string kAccountantPassword = "Buh-Pass1";

inline constexpr int kIvanov = 100;  // "Иванов И.И.", the cashier user's person
inline constexpr int kPetrov = 101;  // "Петров П.П."

// Every row of a select, each value as text; NULL reads as "<null>".
using Rows = testing_support::Rows;

class CashDeskTest : public ::testing::Test {
protected:
    CashDeskTest();
    ~CashDeskTest() override;

    // Puts a copy of the fixture database in the test's folder (startAs
    // does, unless it was done before: a test may change the copy first).
    void copyDatabase();
    // Writes the settings, logs in and shows the main window; asserts it worked.
    void startAs(const std::string& login, const std::string& password);
    // Ends the run without the exit routine: what is not committed is lost.
    void stop();
    // The exit routine (it commits), then the end of the run.
    void exitProgram();

    TdmMain& dm() const { return *m_program->dataModule(); }
    TfrmMain& mainWindow() const { return *m_program->mainWindow(); }
    template <class W>
    W* open() {
        W* window = mainWindow().template openChild<W>();
        EXPECT_NE(window, nullptr);
        return window;
    }
    // Runs posted events (deferred deletes of closed windows).
    static void settle();

    // Statements and queries on the database file through a connection of
    // their own, each in its own committed transaction: they see what the
    // program committed, nothing it has only posted.
    void exec(const std::string& sql);
    Rows query(const std::string& sql);

    std::string databaseFile() const { return m_dir.file("Morvel.fdb"); }
    // Error.log of the run, without its start stamp.
    std::string errorLogLines() const;

    testing_support::TempDir m_dir;
    // The books of the copy checked whole at the test's end (see
    // tests/support/books_check.h), from the program's first start on.
    std::unique_ptr<testing_support::BooksChecked> m_books;
    testing_support::ScopedCurrentDir m_cwd{m_dir.path()};
    ui::RecordingServices services;

private:
    bool m_booksStarted = false;
    std::unique_ptr<ui::ModalDriver> m_driver;
    std::unique_ptr<core::Program> m_program;
    std::string m_login, m_password;
    bool m_copied = false;
};

}  // namespace cash_desk_test
