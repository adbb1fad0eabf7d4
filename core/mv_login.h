#pragma once
// The login dialog TfrmLogin: a login name and a password, checked against
// USERS when OK is pressed. The main window shows it again and again while
// the login is refused.

#include <QDialog>

#include "platform/ui/controls.h"

class QKeyEvent;

class TfrmLogin final : public QDialog {
    Q_OBJECT
public:
    enum class Outcome {
        Refused,    // no match, an empty field, a failed check, or closed by its close box
        Verified,   // a USERS row matched: dmMain->LoginUser holds it
        NoUsers,    // USERS is empty: nobody can log in
        Cancelled,  // "Отмена" or Esc: the program ends
    };

    explicit TfrmLogin(QWidget* parent = nullptr);

    // Empties both edits and shows the dialog modally (ui::showModal);
    // returns the outcome of this showing. Throws what showModal throws.
    Outcome execute();
    Outcome outcome() const { return m_outcome; }

    // The check behind OK: the login name travels as a parameter, the
    // password is compared with the salted hash of the USERS row (the last
    // row of that login). A match sets dmMain->LoginUser and LoginFailed
    // false. A failure of the check is logged ("- ошибка проверки логина "),
    // shown, and refuses the login. Each step sets the status text of the
    // main window; a refusal also shows "Неверный логин или пароль" in the
    // dialog, for its next showing. Never throws.
    void OKButtonClick();
    // Cancel: status "Выход".
    void BitBtn1Click();

    ui::Edit* edtLogin;
    ui::Edit* edtPassWord;
    ui::Button* OKButton;
    ui::Button* BitBtn1;
    ui::Label* lblRefused;  // "Неверный логин или пароль" after a refused OK

protected:
    // Esc is the cancel button, as on the office's own dialogs; the close
    // box only closes (and the dialog comes back).
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormActivate();
    Outcome check();

    Outcome m_outcome = Outcome::Refused;
};
