#include "core/archive.h"

#include "core/menu_rights.h"
#include "core/mv_dm.h"
#include "core/mv_main.h"
#include "platform/db/backup.h"
#include "platform/db/savepoint.h"
#include "platform/log/error_log.h"
#include "platform/ui/events.h"
#include "platform/ui/services.h"

namespace core {
namespace {

// The item's position in the main menu (System > Архив).
constexpr int kSystemMenu = 7;
constexpr int kArchiveItem = 2;

// A failure the user can act on (another desk's work on the rows) is a
// refusal; any other shows the error box.
void fail(const std::string& description, const std::exception& failure, const std::string& told) {
    mvlog::errorLog().writeFailure(description, failure.what());
    if (ui::showAsRefusal(told, failure)) return;
    ui::showMessage(told + "\n" + failure.what(), "Ошибка", ui::Buttons::Ok, ui::Icon::Error);
}

bool allowed(TdmMain& dm) {
    if (dm.LoginUser &&
        userMayRunMenuItem(dm.IBDatabase.connection(), *dm.LoginUser, kSystemMenu, kArchiveItem))
        return true;
    ui::showRefusal("У пользователя нет права архивировать данные.");
    return false;
}

// Runs the deletion in a step of the shared transaction, committed by the
// data module's rule; a failure undoes the step alone, the other windows'
// lists staying open. True when it was committed.
bool deleteOldData(TdmMain& dm, const db::DateTime& firstKeptDay) {
    std::string step;
    try {
        db::Savepoint deletion(*dm.IBTransactionSell);
        deleteDataBefore(*dm.IBTransactionSell, firstKeptDay, [&](const std::string& text) {
            step = text;
            ui::showStatus(text);
        });
        ui::showStatus("запись транзакции");
        dm.commitStep(deletion);
        return true;
    } catch (const std::exception& e) {
        fail(step == kDeletingBlanks ? "сбой удаления Order " : "сбой удаления Sell ", e,
             "Данные не удалены: база осталась как была.");
        return false;
    }
}

}  // namespace

std::string archiveCopyName(const std::string& databaseName) {
    return db::pathOnEngine(databaseName) + "~";
}

void runArchive(TfrmMain& main) {
    TdmMain& dm = *dmMain;
    if (!allowed(dm)) return;
    // The archive commits the shared transaction before it copies the database.
    if (dm.saleEnteredStops()) return;
    const std::optional<db::DateTime> begin = db::DateTime::parse(dm.DateBegin);
    if (!begin) {
        ui::showRefusal("Начало рабочего периода \"" + dm.DateBegin +
                        "\" не является датой: архивировать нечего.");
        return;
    }
    if (ui::showMessage("Удалить данные ранее " + dm.DateBegin, "Внимание", ui::Buttons::YesNo,
                        ui::Icon::Question) != ui::Answer::Yes)
        return;

    ui::BusyCursor busy;
    ui::showStatus("запись транзакции");
    dm.commitWork();

    ui::showStatus("Копируем базу");
    const db::ConnectionParams& params = dm.IBDatabase.connection().params();
    try {
        db::backupDatabase(params, archiveCopyName(params.database));
    } catch (const std::exception& e) {
        fail("сбой копирования файла ", e, "Копия базы не сделана, данные не удалены.");
        main.OpenDirectories();
        return;
    }
    deleteOldData(dm, begin->dateOnly());
    main.OpenDirectories();
}

}  // namespace core
