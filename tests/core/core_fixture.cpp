/*
 * Builds one template database per process, then runs the program on a copy of it while a script
 * answers its modal dialogs. startAs() shows the order the parts need: database copy, settings,
 * script, and start() last, because the login dialog comes up inside it. The script's steps wait
 * in a queue that drive() empties, one step for each dialog shown. Alongside, a check of the books
 * begins with the copy, takes its starting state at the first start() and lasts until another
 * check replaces it or the fixture ends.
 */
#include "tests/core/core_fixture.h"
#include "tests/support/db_rows.h"
#include "tests/support/fixture_database.h"

#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/app_control.h"
#include "platform/ui/db_login_dialog.h"
#include "core/mv_login.h"

namespace core_test {
namespace {

using testing_support::addUser;
using testing_support::execIn;

// Two cashiers with blanks and custody rows each, a cashier user and an
// accountant user beside the builder's administrator.
void addFixtureRows(db::Connection& c) {
    execIn(c, "insert into PERSON (IDPERSON, PERSONNAME) values (100, 'Иванов И.И.')");
    execIn(c, "insert into PERSON (IDPERSON, PERSONNAME) values (101, 'Петров П.П.')");
    // Set above the keys given by hand, so a key drawn later cannot collide with 100 or 101; the
    // next one in steps of 1 is 201.
    execIn(c, "set generator GEN_PERSON_ID to 200");
    addUser(c, 2, kCashierLogin, kCashierPassword, 3, "100");
    addUser(c, 3, kAccountantLogin, kAccountantPassword, 2, "null");
    // Numbers run against the keys here: blank 1 has 0000002 and blank 2 has 0000001, so sorting
    // by number and by key give different orders.
    execIn(c, "insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, IDPERSON) "
              "values (1, 1, 'AA', '0000002', 100)");
    execIn(c, "insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, IDPERSON) "
              "values (2, 1, 'AA', '0000001', 101)");
    execIn(c, "insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, IDPERSON) "
              "values (3, 2, 'AA', '0000003', null)");
    // Custody agrees with the holders above: blank 1 with person 100, blank 2 with 101. Blank 3
    // has no holder and so no row.
    execIn(c, "insert into BSOLOG (IDBSOLOG, IDBSOORDER, IDPERSON, DATEIN) "
              "values (1, 1, 100, '01.01.2010')");
    execIn(c, "insert into BSOLOG (IDBSOLOG, IDBSOORDER, IDPERSON, DATEIN) "
              "values (2, 2, 101, '01.01.2010')");
    execIn(c, "set generator GEN_BSOORDER_ID to 100");
    execIn(c, "set generator GEN_BSOLOG_ID to 100");
}

}  // namespace

// The file is shared by the tests of the process, so they work on copies and must not write to it.
const std::string& templateDatabase() {
    return testing_support::builtOnce("core.fdb", kAdminPassword, addFixtureRows);
}

DialogStep typeLogin(std::string login, std::string password) {
    return {DialogStep::Type, std::move(login), std::move(password)};
}

DialogStep cancel() { return {DialogStep::Cancel, {}, {}}; }

// The termination state outlives a single fixture, so each test clears it first.
CoreTest::CoreTest() { core::resetTermination(); }

// Runs before the members are destroyed, so the program ends while the driver, the services and
// the folder still exist.
CoreTest::~CoreTest() { stop(); }

void CoreTest::writeSettings(std::string text) {
    for (size_t at = text.find("$DB"); at != std::string::npos; at = text.find("$DB"))
        text.replace(at, 3, databaseFile());
    std::ofstream out(settingsFile(), std::ios::binary);
    out << text;
}

void CoreTest::writeStandardSettings(const std::string& more) {
    writeSettings("[Date]\nDateBegin=01.01.2010\nDateEnd=31.01.2010\n[Database]\nName=$DB\n" + more);
}

void CoreTest::copyDatabase() {
    // The running check reads the file that is about to be overwritten, so it has to finish first.
    endBooksCheck();
    std::filesystem::copy_file(templateDatabase(), databaseFile(),
                               std::filesystem::copy_options::overwrite_existing);
    checkBooks({databaseFile()}, templateDatabase());
}

void CoreTest::checkBooks(const db::ConnectionParams& database, const std::string& copiedFrom) {
    // Assigning to m_books alone would build the new check before the old one ended.
    endBooksCheck();
    using testing_support::BooksChecked;
    m_books = copiedFrom.empty() ? std::make_unique<BooksChecked>(database)
                                 : std::make_unique<BooksChecked>(database, copiedFrom);
    m_booksStarted = false;
}

testing_support::BooksChecked& CoreTest::books() {
    if (!m_books) {
        ADD_FAILURE() << "no check of the books runs: the test made no copy of a database";
        // The failure is recorded without leaving the function, so a check is made to keep the
        // returned reference valid.
        checkBooks({databaseFile()});
    }
    return *m_books;
}

void CoreTest::exec(const std::string& sql) { testing_support::execInFile(databaseFile(), sql); }

void CoreTest::execOffice(const std::vector<std::string>& statements, const std::string& shape) {
    const auto run = [&] {
        for (const std::string& sql : statements) exec(sql);
    };
    // Rows that break nothing are the office the program's start reads.
    if (shape.empty())
        run();
    else
        books().setUp(shape, run);
}

Rows CoreTest::query(const std::string& sql) {
    return testing_support::queryRows(databaseFile(), sql);
}

void CoreTest::script(std::vector<DialogStep> steps) {
    // Steps left from an earlier script are dropped, but m_emptyOnShowing keeps growing across
    // scripts.
    m_steps.assign(steps.begin(), steps.end());
    m_driver.reset();  // drivers nest: the old one goes before the new one comes
    m_driver = std::make_unique<ui::ModalDriver>([this](QDialog& d) { return drive(d); });
}

int CoreTest::drive(QDialog& dialog) {
    // Recorded before any step is played, since typing fills both edits.
    if (auto* login = qobject_cast<TfrmLogin*>(&dialog))
        m_emptyOnShowing.push_back(login->edtLogin->text().isEmpty() &&
                                   login->edtPassWord->text().isEmpty());
    if (m_steps.empty()) {
        ADD_FAILURE() << "a dialog beyond the script: " << dialog.objectName().toStdString();
        m_steps.push_back(cancel());
    }
    // Copied, because pop_front() destroys the element.
    const DialogStep step = m_steps.front();
    m_steps.pop_front();
    if (auto* login = qobject_cast<TfrmLogin*>(&dialog)) {
        switch (step.kind) {
            case DialogStep::Type:
                login->edtLogin->setText(QString::fromStdString(step.first));
                login->edtPassWord->setText(QString::fromStdString(step.second));
                login->OKButton->click();
                break;
            case DialogStep::Cancel: login->BitBtn1->click(); break;
            case DialogStep::Escape: QTest::keyClick(login, Qt::Key_Escape); break;
            case DialogStep::CloseBox: login->reject(); break;
        }
    } else if (auto* database = qobject_cast<ui::DatabaseLoginDialog*>(&dialog)) {
        // Escape and CloseBox have no form of their own here; they press Cancel too.
        if (step.kind == DialogStep::Type) {
            database->edtUser->setText(QString::fromStdString(step.first));
            database->edtPassword->setText(QString::fromStdString(step.second));
            database->btnOK->click();
        } else {
            database->btnCancel->click();
        }
    } else {
        // The step is already used up by now. Rejecting ends the modal loop, so the test fails
        // instead of hanging.
        ADD_FAILURE() << "an unexpected dialog: " << dialog.objectName().toStdString();
        dialog.reject();
    }
    return dialog.result();
}

bool CoreTest::start(core::MenuBindings bindings) {
    // Only the first start after checkBooks() sets the starting state. With start, stop, start,
    // the changes of the first run stay under the check.
    if (m_books && !m_booksStarted) m_books->startHere();
    m_booksStarted = true;
    core::ProgramOptions options;
    options.settingsFile = settingsFile();
    options.menuBindings = std::move(bindings);
    options.newDatabaseAdminPassword = newDatabasePassword;
    options.upgradeAttempts = upgradeAttempts;
    // The new program is built before the assignment drops an old one, so call stop() between two
    // runs.
    m_program = std::make_unique<core::Program>(std::move(options));
    return m_program->start();
}

bool CoreTest::startAs(const std::string& login, const std::string& password,
                       const std::string& moreSettings, core::MenuBindings bindings) {
    copyDatabase();
    writeStandardSettings(moreSettings);
    script({typeLogin(login, password)});
    return start(std::move(bindings));
}

void CoreTest::stop() {
    // Objects given to deleteLater() would otherwise wait for an event loop and could outlive the
    // test. A second call finds nothing to reset, so the destructor may follow an explicit stop().
    m_program.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::string CoreTest::errorLog() const {
    // Without a log file the stream yields nothing and the result is an empty string.
    std::ifstream in(m_dir.file("Error.log"), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace core_test
