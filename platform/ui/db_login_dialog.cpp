/*
 * Builds a modal prompt for a database user and password and returns what was typed. The buttons
 * only accept or reject the dialog; askDatabaseLogin then turns that result into a login or
 * nothing.
 */
#include "platform/ui/db_login_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/ui/modal.h"

namespace ui {

DatabaseLoginDialog::DatabaseLoginDialog(const std::string& database, const std::string& user,
                                         QWidget* parent)
    : QDialog(parent),
      edtUser(new Edit("edtUser", this)),
      edtPassword(new Edit("edtPassword", this)),
      btnOK(new Button("btnOK", "OK", this)),
      btnCancel(new Button("btnCancel", "Отмена", this)) {
    setObjectName("dlgDatabaseLogin");
    setWindowTitle("Вход в базу данных");
    // Only the user name is filled in beforehand; the password starts empty.
    edtUser->setText(QString::fromStdString(user));
    edtPassword->setEchoMode(QLineEdit::Password);
    // Enter in either edit presses OK.
    btnOK->setDefault(true);
    btnOK->onClick = [this] { accept(); };
    btnCancel->onClick = [this] { reject(); };

    auto* form = new QFormLayout;
    form->addRow(new QLabel(QString::fromStdString(database), this));
    form->addRow("Пользователь", edtUser);
    form->addRow("Пароль", edtPassword);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

// The dialog lives on the stack, so both texts are copied out before it is destroyed. They are
// passed on as typed: empty or untrimmed input is not refused here.
std::optional<db::DatabaseLogin> askDatabaseLogin(const std::string& database, const std::string& user) {
    DatabaseLoginDialog dialog(database, user);
    if (showModal(dialog) != QDialog::Accepted) return std::nullopt;
    return db::DatabaseLogin{dialog.edtUser->text().toStdString(), dialog.edtPassword->text().toStdString()};
}

}  // namespace ui
