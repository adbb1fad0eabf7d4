// Morvel: the books of an air-ticket sales office.
//
//     Morvel                              the program
//     Morvel --build-database <database>  makes a new database with the schema
//                                         and a first administrator, then ends
//
// The settings file is the program's own path with ".ini"; with no database
// named there, the embedded database Morvel.fdb beside it is used (and made
// on first run).

#include <QCoreApplication>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "apps/morvel/menu_windows.h"
#include "core/app_control.h"
#include "core/mv_main.h"
#include "core/program.h"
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
    return run(argc, argv);
}
