#pragma once
// The login prompt of a database connection: asked when the settings turn
// [Database] LoginPrompt on, before a program connects.

#include <QDialog>
#include <optional>
#include <string>

#include "platform/db/connection_params.h"
#include "platform/ui/controls.h"

namespace ui {

// "Вход в базу данных": the user name (proposed) and the password.
class DatabaseLoginDialog final : public QDialog {
    Q_OBJECT
public:
    DatabaseLoginDialog(const std::string& database, const std::string& user,
                        QWidget* parent = nullptr);

    Edit* edtUser;
    Edit* edtPassword;
    Button* btnOK;
    Button* btnCancel;
};

// Shows the dialog modally (ui::showModal); the user and password typed, or
// nothing when it was cancelled. Throws what showModal throws.
std::optional<db::DatabaseLogin> askDatabaseLogin(const std::string& database, const std::string& user);

}  // namespace ui
