/*
 * Asks for a login and password in a modal dialog and checks them against the USERS table.
 * execute() resets the outcome, empties the fields and runs the dialog; the button handlers set
 * the outcome that it returns. A verified user is also left in the shared data module, as
 * LoginUser with LoginFailed cleared, so dmMain must be there before OK is pressed. Trying again
 * after a refusal is left to the caller, on the same object if the red line is to be seen.
 */
#include "core/mv_login.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <exception>

#include "core/mv_dm.h"
#include "platform/log/error_log.h"
#include "platform/ui/application.h"
#include "platform/ui/modal.h"
#include "platform/ui/services.h"
#include "schema/password_hash.h"

namespace {
const char* const kRefused = "Неверный логин или пароль";
}

TfrmLogin::TfrmLogin(QWidget* parent)
    : QDialog(parent),
      edtLogin(new ui::Edit("edtLogin", this)),
      edtPassWord(new ui::Edit("edtPassWord", this)),
      OKButton(new ui::Button("OKButton", "OK", this)),
      BitBtn1(new ui::Button("BitBtn1", "Отмена", this)),
      lblRefused(new ui::Label("lblRefused", "", this)) {
    setObjectName("frmLogin");
    setWindowTitle("Введите логин и пароль");
    edtPassWord->setEchoMode(QLineEdit::Password);
    lblRefused->setFontColor(Qt::red);
    lblRefused->hide();
    OKButton->setDefault(true);
    // The dialog closes after every OK, whatever the check found.
    OKButton->onClick = [this] {
        // accept() does not mean a verified login: the answer is in m_outcome, and execute()
        // ignores the dialog's own result.
        OKButtonClick();
        accept();
    };
    BitBtn1->onClick = [this] {
        BitBtn1Click();
        reject();
    };

    auto* fields = new QHBoxLayout;
    fields->addWidget(new QLabel("Логин", this));
    fields->addWidget(edtLogin);
    fields->addWidget(new QLabel("Пароль", this));
    fields->addWidget(edtPassWord);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(BitBtn1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(lblRefused);
    layout->addLayout(buttons);
}

TfrmLogin::Outcome TfrmLogin::execute() {
    // Stands for a dialog closed without either button, and keeps the outcome of an earlier run
    // from being returned again.
    m_outcome = Outcome::Refused;
    FormActivate();
    ui::showModal(*this);
    // A dialog ended by a stop the system asked for (a logout, a shutdown)
    // ends the program as "Выход" does, instead of coming back.
    if (m_outcome == Outcome::Refused && ui::Application::stopRequested()) BitBtn1Click();
    return m_outcome;
}

// Leaves lblRefused alone, so the reason for the last refusal stays in view above the emptied
// fields.
void TfrmLogin::FormActivate() {
    edtPassWord->clear();
    edtLogin->clear();
    edtLogin->setFocus();
}

void TfrmLogin::keyPressEvent(QKeyEvent* event) {
    // QDialog's own Escape would only reject, leaving the outcome Refused; going through the
    // button makes it Cancelled.
    if (event->key() == Qt::Key_Escape) {
        BitBtn1->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmLogin::BitBtn1Click() {
    ui::showStatus("Выход");
    m_outcome = Outcome::Cancelled;
}

void TfrmLogin::OKButtonClick() {
    try {
        m_outcome = check();
    } catch (const std::exception& e) {
        // A check that cannot finish refuses: nobody gets in unverified.
        mvlog::errorLog().writeFailure("ошибка проверки логина ", e.what());
        ui::showStatus(kRefused);
        ui::showMessage(std::string("Не удалось проверить логин и пароль:\n") + e.what(), "Ошибка",
                        ui::Buttons::Ok, ui::Icon::Error);
        m_outcome = Outcome::Refused;
    }
    // The main window's status line is not on the screen yet: the dialog,
    // which comes back empty, says itself why.
    const bool refused = m_outcome == Outcome::Refused;
    lblRefused->setText(refused ? kRefused : "");
    lblRefused->setVisible(refused);
}

// Queries twice: the whole table first, to tell a database with no users from a wrong login, then
// the rows of this login. With no users the answer is NoUsers even if the fields are blank.
TfrmLogin::Outcome TfrmLogin::check() {
    TdmMain& dm = *dmMain;
    ui::showStatus("проверяем логин и пароль");
    db::Query& users = dm.qryUsers;
    users.sql().clear();
    users.sql().add("select * from USERS ");
    users.open();
    users.last();
    // Set ahead of the returns below, so that only the verified one leaves a user behind.
    dm.LoginFailed = true;
    dm.LoginUser.reset();
    if (users.isEmpty()) return Outcome::NoUsers;

    const std::string login = edtLogin->text().toStdString();
    const std::string password = edtPassWord->text().toStdString();
    if (login.empty() || password.empty()) {
        ui::showStatus(kRefused);
        return Outcome::Refused;
    }
    users.sql().clear();
    users.sql().add("select * from USERS ");
    users.sql().add("Where login = ", login);
    users.open();
    users.last();
    // The emptiness test comes first, so no password is read from a missing row. An unknown login
    // and a wrong password get the same words.
    if (!users.isEmpty() &&
        mvschema::verifyPassword(users.fieldByName("PASSWORD1").asString(), password)) {
        VerifiedUser user;
        user.id = users.fieldByName("IDUSERS").asInteger();
        user.login = users.fieldByName("LOGIN").asString();
        user.role = static_cast<int>(users.fieldByName("IDROLE").asInteger());
        // A NULL IDPERSON is recorded only here, so look at hasPerson before using personId.
        user.hasPerson = !users.fieldByName("IDPERSON").isNull();
        user.personId = users.fieldByName("IDPERSON").asInteger();
        // Stored once every field is read: if a read throws, LoginUser stays empty and LoginFailed
        // true.
        dm.LoginUser = user;
        dm.LoginFailed = false;
        ui::showStatus("Верный логин или пароль");
        return Outcome::Verified;
    }
    ui::showStatus(kRefused);
    return Outcome::Refused;
}
