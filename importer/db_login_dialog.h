#pragma once
// The login prompt of Pelmora's connection: asked when Morvel's settings
// turn [Database] LoginPrompt on, before Pelmora connects.

#include <QDialog>
#include <optional>
#include <string>

#include "importer/database_settings.h"
#include "platform/ui/controls.h"

namespace pelmora {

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

}  // namespace pelmora
