// Morvel: the books of an air-ticket sales office.
//
//     Morvel                              the program
//     Morvel --build-database <database>  makes a new database with the schema
//                                         and a first administrator, then ends
//     Morvel --set-user LOGIN [--person ID] [--role ID]
//                                         adds a user, or sets a user's password,
//                                         in the database of the settings file,
//                                         then ends (0 done, 1 failed, 2 wrong
//                                         arguments, 4 refused, 128 + the
//                                         signal when stopped at its prompt)
//
// The settings file is the program's own path with ".ini"; with no database
// named there, the embedded database Morvel.fdb beside it is used (and made
// on first run).

#include <QCoreApplication>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "apps/morvel/menu_windows.h"
#include "apps/morvel/password_prompt.h"
#include "core/app_control.h"
#include "core/mv_main.h"
#include "core/program.h"
#include "core/user_account.h"
#include "importer/database_settings.h"
#include "platform/ui/application.h"
#include "platform/ui/events.h"
#include "platform/ui/qt_services.h"
#include "schema/builder.h"

namespace {

// For a server database ("host:path") the user and password come from the
// environment, as every Firebird tool takes them.
int buildDatabase(int argc, char* argv[]) {
    if (argc != 3) {
        std::cerr << "Использование: " << argv[0] << " --build-database <файл базы или host:путь>\n";
        return 2;
    }
    db::ConnectionParams params{argv[2]};
    if (const char* user = std::getenv("ISC_USER")) params.user = user;
    if (const char* password = std::getenv("ISC_PASSWORD")) params.password = password;
    return mvschema::buildDatabaseCommand(params, std::cout, std::cerr);
}

// The database Morvel itself opens, by the settings file beside it. There is
// no window to ask in: a server's user and password come from ISC_USER and
// ISC_PASSWORD when set, as for --build-database.
std::unique_ptr<db::Connection> connectToOfficeDatabase(const std::filesystem::path& settingsFile) {
    const pelmora::DatabaseSettings settings = pelmora::readDatabaseSettings(settingsFile);
    if (!db::isServerName(settings.name) && !std::filesystem::exists(settings.name))
        throw std::runtime_error("нет базы данных " + settings.name +
                                 ": запустите Morvel один раз, и он ее создаст");
    db::ConnectionParams params = pelmora::connectionParams(settings);
    if (const char* user = std::getenv("ISC_USER")) params.user = user;
    if (const char* password = std::getenv("ISC_PASSWORD")) params.password = password;
    return std::make_unique<db::Connection>(params);
}

int setUser(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const std::vector<std::string> arguments(argv + 2, argv + argc);
    if (arguments.empty()) {
        std::cerr << core::setUserUsage(argv[0]);
        return core::ucUsage;
    }
    const std::filesystem::path settingsFile =
        core::settingsFileFor(QCoreApplication::applicationFilePath().toStdString());
    core::UserCommandInput input;
    input.connect = [&settingsFile] { return connectToOfficeDatabase(settingsFile); };
    input.password = [&arguments]() -> std::optional<std::string> {
        const char* given = std::getenv(core::kUserPasswordVariable);
        if (given && *given) return std::string(given);
        return morvel::askPassword(arguments.front());
    };
    const int code = core::setUserCommand(arguments, input, std::cout, std::cerr);
    if (code == core::ucUsage) std::cerr << core::setUserUsage(argv[0]);
    return code;
}

int run(int argc, char* argv[]) {
    ui::Application app(argc, argv);
    QCoreApplication::setApplicationName("Morvel");
    ui::QtServices services;
    try {
        // Also while the first administrator's password box is open.
        app.quitOnTerminationSignals();
        core::ProgramOptions options;
        options.settingsFile =
            core::settingsFileFor(QCoreApplication::applicationFilePath().toStdString());
        options.menuBindings = morvel::menuWindows();
        options.connected = [&app] { app.quitOnTerminationSignals(); };
        options.mainWindowBuilt = [&services](TfrmMain& main) {
            services.setStatusLine(main.statusLine());
        };
        core::Program program(std::move(options));
        if (!program.start()) return core::terminationCode();
        program.mainWindow()->showMaximized();
        return app.exec();
    } catch (const std::exception& e) {
        ui::showDefaultError(e);
        return 1;
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc >= 2 && std::string(argv[1]) == "--build-database") return buildDatabase(argc, argv);
    if (argc >= 2 && std::string(argv[1]) == "--set-user") return setUser(argc, argv);
    return run(argc, argv);
}
