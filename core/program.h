#pragma once
// The program's start, in the order the office's program always had:
// title and help file, the data module (log, settings, connection), then the
// main window, whose creation runs the login. main() then shows the window
// and runs the event loop; the tests drive the same start.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/menu_bindings.h"

class TdmMain;
class TfrmMain;

namespace core {

struct ProgramOptions {
    // The settings file: the program's path with ".ini" for an extension.
    std::filesystem::path settingsFile;
    // What the main menu's items open.
    MenuBindings menuBindings;
    // Runs after the main window is built and before its creation handler
    // (main() ties the status line to the services here).
    std::function<void(TfrmMain&)> mainWindowBuilt;
    // Runs once the data module has tried to connect, before the login
    // (main() takes over the termination signals here, after the database
    // client has set its own).
    std::function<void()> connected;
    // The first administrator's password of a database made on first run
    // (tests); unset: MORVEL_ADMIN_PASSWORD or a password shown once.
    std::optional<std::string> newDatabaseAdminPassword;
    // How many times the start's upgrade tries a change other desks' work
    // holds (tests); unset: mvschema::kUpgradeAttempts.
    std::optional<int> upgradeAttempts;
};

// The title of the program: the caption of message boxes that name none.
inline constexpr const char* kProgramTitle = "Программа расчетов по Morvel";
// The help file, opened from the current folder by "Помощь > Справка".
inline constexpr const char* kHelpFileName = "Программа учета продаж АБ.chm";

// The settings file of the program at `programFile`: the same path with the
// extension ".ini" (Morvel -> Morvel.ini, beside it).
std::filesystem::path settingsFileFor(const std::filesystem::path& programFile);

class Program {
public:
    explicit Program(ProgramOptions options);
    // The main window goes first, then the data module.
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Sets the title and help file, builds the data module and runs its
    // creation handler, then builds the main window and runs its creation
    // handler (the login). True when the program goes on to its event loop;
    // false when it must end (terminationCode() says how). Throws what the
    // constructors throw (a menu binding naming no item).
    bool start();

    TdmMain* dataModule() const { return m_dataModule.get(); }
    TfrmMain* mainWindow() const { return m_mainWindow.get(); }

private:
    ProgramOptions m_options;
    std::unique_ptr<TdmMain> m_dataModule;
    std::unique_ptr<TfrmMain> m_mainWindow;
};

}  // namespace core
