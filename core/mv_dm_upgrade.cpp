// The start's upgrade of a database made by an earlier version, as a desk
// meets it: what it does is shown on the splash while it works, what it did
// is logged, and what it could not do, or left as it found it, is told once.

#include <algorithm>
#include <string>
#include <vector>

#include "core/mv_dm.h"
#include "platform/ini/ini_file.h"
#include "platform/log/error_log.h"
#include "platform/ui/services.h"
#include "schema/upgrade.h"

namespace {

// The settings keep what the start last told of the upgrade: a desk whose
// login may not change the schema, or that runs an older program on a newer
// database, is told once, not at every start. The settings, not the log:
// they are the desk's own memory that the start reads anyway, while the log
// is for reading, and an office may clear it.
constexpr const char* kToldSection = "Database";
constexpr const char* kToldKey = "UpgradeTold";

// Why a change stayed undone while other desks' work held it.
constexpr const char* kHeldByOthers = "с базой все это время работали другие рабочие места";

std::string joined(const std::vector<std::string>& lines, const char* between) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : between) + line;
    return text;
}

std::vector<std::string> lackingWhats(const mvschema::UpgradeResult& result) {
    std::vector<std::string> whats;
    for (const auto& lacking : result.lacking) whats.push_back(lacking.what);
    return whats;
}

// What there is to tell of `result` in one line ("" for nothing): a new
// thing to tell differs from the one told before.
std::string toldKey(const mvschema::UpgradeResult& result, const std::string& database,
                    const std::string& user) {
    std::vector<std::string> told = lackingWhats(result);
    told.insert(told.end(), result.left.begin(), result.left.end());
    if (result.newerVersion) told.push_back("версия " + std::to_string(result.newerVersion));
    if (told.empty()) return "";
    return database + " " + user + ": " + joined(told, "; ");
}

}  // namespace

// A database made by an earlier version gains what the schema added since,
// before anything is written to it; the log says what.
void TdmMain::upgradeDatabase() {
    bool shown = false;
    const mvschema::UpgradeResult result = mvschema::upgradeDatabase(
        IBDatabase.connection(),
        [&shown](const std::string& text) {
            shown = true;
            ui::showStatus(text);
        },
        m_options.upgradeAttempts.value_or(mvschema::kUpgradeAttempts));
    if (shown) ui::showStatus("");
    for (const std::string& line : result.done)
        mvlog::errorLog().writeLine("+ База данных дополнена: " + line);
    tellUpgradeOnce(result);
}

void TdmMain::tellUpgradeOnce(const mvschema::UpgradeResult& result) {
    const std::string told =
        toldKey(result, IBDatabase.DatabaseName, IBDatabase.connection().params().user);
    try {
        ini::IniFile settings(m_options.settingsFile);
        if (settings.readString(kToldSection, kToldKey, "") == told) return;
        settings.writeString(kToldSection, kToldKey, told);
    } catch (const ini::Error& e) {
        // Told again at the next start rather than never.
        mvlog::errorLog().writeFailure("сбой записи файла настроек ", e.what());
    }
    if (told.empty()) return;
    if (result.newerVersion) tellNewerDatabase(result.newerVersion);
    for (const std::string& line : result.left)
        mvlog::errorLog().writeLine("+ Дополнение базы данных: " + line +
                                    ": его изменили в офисе или более новая версия программы");
    if (!result.lacking.empty()) tellUpgradeLacking(result);
}

void TdmMain::tellNewerDatabase(int version) {
    const std::string newer = std::to_string(version);
    const std::string own = std::to_string(mvschema::kSchemaVersion);
    mvlog::errorLog().writeLine("+ База данных " + IBDatabase.DatabaseName +
                                " более новой версии устройства (" + newer + "), чем знает эта программа (" +
                                own + "): программа ее не меняет");
    tell("Базу данных " + IBDatabase.DatabaseName +
             " дополнила более новая версия программы: устройство базы версии " + newer +
             ", а эта программа знает версии до " + own +
             ".\nЭта программа базу не меняет и работает с ней как есть. Чтобы работать со всем, что "
             "добавила новая версия, установите ее и на этом рабочем месте.",
         "", ui::Icon::Information);
}

// The box says what the database lacks and why in the program's words; the
// server's own words follow after «Ответ сервера:» (a refusal for want of
// rights says all there is in its own), and the log has them for each line.
void TdmMain::tellUpgradeLacking(const mvschema::UpgradeResult& result) {
    std::vector<std::string> lacking;
    std::vector<std::string> serverWords;
    bool held = false;
    for (const auto& line : result.lacking) {
        mvlog::errorLog().writeFailure("сбой дополнения базы данных ",
                                       line.what + ": " + line.serverWords);
        lacking.push_back(line.what + ": " + (line.heldByOthers ? kHeldByOthers : "сервер отказал"));
        held = held || line.heldByOthers;
        if (std::find(serverWords.begin(), serverWords.end(), line.serverWords) == serverWords.end())
            serverWords.push_back(line.serverWords);
    }
    const std::string database =
        "База данных " + IBDatabase.DatabaseName + " создана прежней версией программы";
    const std::string meanwhile =
        "\nДо тех пор программа работает с этой базой, как прежняя версия.";
    if (result.refusedForRights) {
        tell(database + ", и этой версии нужно добавить в нее:\n" +
                 joined(lackingWhats(result), "\n") + "\nУ пользователя " +
                 IBDatabase.connection().params().user +
                 " нет прав менять устройство базы. Дополнит ее владелец базы данных или "
                 "администратор сервера (SYSDBA), один раз запустив эту версию программы под своим "
                 "именем." +
                 meanwhile,
             "", ui::Icon::Warning);
        return;
    }
    const std::string again =
        std::string("\nПрограмма попробует дополнить ее при следующем запуске") +
        (held ? "; скорее всего это удастся, когда другие рабочие места не работают с базой." : ".");
    tell(database + ", и в нее не удалось добавить то, что нужно этой версии:\n" +
             joined(lacking, "\n") + again + meanwhile + "\n\nОтвет сервера: " +
             joined(serverWords, "\n"),
         "", ui::Icon::Warning);
}
