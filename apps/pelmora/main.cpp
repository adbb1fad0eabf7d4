// Pelmora: turns an Amadeus sales workbook into sales in Morvel's database.
//
// It reads the [Database] section of Morvel's settings file, Morvel.ini
// beside this program; with no database named there it opens Morvel's
// embedded database Morvel.fdb beside that file.

#include <QCoreApplication>
#include <QTimer>
#include <exception>

#include "importer/database_settings.h"
#include "platform/ui/db_login_dialog.h"
#include "importer/u_import_from_amadeus.h"
#include "importer/u_pelmora_dm.h"
#include "platform/ui/application.h"
#include "platform/ui/events.h"
#include "platform/ui/qt_services.h"

int main(int argc, char* argv[]) {
    ui::Application app(argc, argv);
    QCoreApplication::setApplicationName("Pelmora");
    ui::QtServices services;
    ui::setProgramTitle("Pelmora");
    try {
        // Also while the database login box is open.
        app.quitOnTerminationSignals();
        const std::filesystem::path settings =
            std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) /
            pelmora::kSettingsFileName;
        TDataModule2 dataModule({settings, ui::askDatabaseLogin});
        TForm1 form(dataModule, [] { QTimer::singleShot(0, qApp, &QCoreApplication::quit); });
        services.setStatusLine(form.statusLine());
        form.show();
        // A connection that fails is shown; the window stays, and the next
        // step tries again.
        ui::runHandler([&dataModule] { dataModule.DataModuleCreate(); });
        app.quitOnTerminationSignals();
        return app.exec();
    } catch (const std::exception& e) {
        ui::showDefaultError(e);
        return 1;
    }
}
