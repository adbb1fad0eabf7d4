#pragma once
// "System > Архив": keeps a copy of the database, then deletes the sales
// and used blanks from before the working period (archive_deletion.h).

#include <string>

#include "core/archive_deletion.h"
#include "platform/db/database.h"

class TfrmMain;

namespace core {

// The archive copy of the database `databaseName`: its name with "~"
// appended, as a path on the machine whose engine holds the database (the
// part after "host:" for a server).
std::string archiveCopyName(const std::string& databaseName);

// The item "Архив" (N46). Refused with a box when the user's rights do not
// allow it now (userMayRunMenuItem) or the period's start (dmMain->DateBegin)
// is not a date. Asks "Удалить данные ранее " + DateBegin (caption "Внимание",
// Yes/No, question icon); any answer but Yes ends there. Then, under the
// hourglass, each step in the status line: commits the shared transaction
// ("запись транзакции", TdmMain::commitWork, retaining it), so the copy
// holds this desk's work too; takes the copy with the engine's backup
// ("Копируем базу", db::backupDatabase into archiveCopyName); deletes the
// old data in a step of the shared transaction ("Удаляем продажи",
// "Удаляяем БСО", deleteDataBefore) and commits it (TdmMain::commitStep).
// When the copy fails nothing is deleted; when a deletion or its commit
// fails the step is undone whole. Either failure is logged ("- сбой
// копирования файла ", "- сбой удаления Sell ", "- сбой удаления Order ")
// and shown in a box captioned "Ошибка". The shared transaction goes on
// throughout, the open windows' lists with it; at the end the directories
// are open (TfrmMain::OpenDirectories).
// Throws only what the user services, the rights check and the first commit
// throw.
void runArchive(TfrmMain& main);

}  // namespace core
