#pragma once
// The login prompt of the database connection: asked when the settings turn
// [Database] LoginPrompt on, before the program connects.

#include <QDialog>
#include <optional>
#include <string>

#include "core/database_component.h"
#include "platform/ui/controls.h"

namespace core {

// "Вход в базу данных": the user name (proposed) and the password.
class DatabaseLoginDialog final : public QDialog {
    Q_OBJECT
public:
    DatabaseLoginDialog(const std::string& database, const std::string& user,
                        QWidget* parent = nullptr);

    ui::Edit* edtUser;
    ui::Edit* edtPassword;
    ui::Button* btnOK;
    ui::Button* btnCancel;
};

// Shows the dialog modally (ui::showModal); the user and password typed, or
// nothing when it was cancelled. Throws what showModal throws.
std::optional<DatabaseLogin> askDatabaseLogin(const std::string& database, const std::string& user);

}  // namespace core
