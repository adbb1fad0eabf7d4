// The settings file read into the data module: every key with its rule, in
// the order the program has always read them. The [Date] and connection keys
// come before the connection, the rest after it.

#include "core/mv_dm.h"
#include "platform/db/connection_params.h"
#include "platform/ini/ini_file.h"
#include "platform/ini/setting_rules.h"
#include "platform/ui/events.h"
#include "platform/ui/services.h"

namespace {
// The password of the design-time connection parameters ("password=" line)
// unless the settings name another: a built-in password is only a default.
constexpr const char* kDesignPassword = "gravelpit";
}  // namespace

void TdmMain::readPeriodAndConnectionSettings(const ini::IniFile& s) {
    DateBegin = ini::readText(s, "Date", "DateBegin");
    DateEnd = ini::readText(s, "Date", "DateEnd");

    m_designPassword = ini::readTextOr(s, "Database", "Password", kDesignPassword);
    IBDatabase.DatabaseName = defaultDatabaseFile().string();
    IBDatabase.Params = {"user_name=SYSDBA", "password=" + m_designPassword};
    // Only a database the settings name is made when missing: a file that
    // lost its key must not open a fresh database beside the program while
    // the office's own one is elsewhere.
    m_makesMissingDatabase = false;
    const std::string name = ini::readText(s, "Database", "Name");
    if (name != ini::kAbsent) {
        IBDatabase.DatabaseName = db::databaseBeside(name, m_options.settingsFile.parent_path());
        m_makesMissingDatabase = !name.empty() && !db::isServerName(name);
    }
    const std::string params = ini::readText(s, "Database", "Params");
    if (params != ini::kAbsent) IBDatabase.Params = {params};
    if (ini::readOnAtOne(s, "Database", "LoginPrompt")) IBDatabase.LoginPrompt = true;
}

// A number that is not a whole number is shown (naming the key) and the
// field keeps its default; the keys after it are read as usual.
void TdmMain::readNumberSetting(const ini::IniFile& s, const char* section, const char* key,
                                int defaultValue, int& field, bool onlyWhenPresent) {
    try {
        if (onlyWhenPresent) {
            ini::readNumberIfPresent(s, section, key, field);
        } else {
            field = defaultValue;
            field = ini::readNumberOr(s, section, key, defaultValue);
        }
    } catch (const ini::NumberFormatError& e) {
        // The start-up's hourglass is not shown over the box.
        ui::services().cursor->setBusy(false);
        ui::showDefaultError(e);
        ui::services().cursor->setBusy(true);
    }
}

void TdmMain::readDataSettings(const ini::IniFile& s) {
    Afes = ini::readOnAtOne(s, "Database", "Afes");
    Fuel = ini::readOnAtOne(s, "Database", "Fuel");
    AllowOverwrite = ini::readOnAtZero(s, "Database", "NoUpdate");
    NDS = ini::readOnAtOne(s, "Database", "NDS");
    ReportU6 = ini::readOnAtOne(s, "Database", "ReportU6");
    ReportVA = ini::readTextOr(s, "Database", "VA", "13");
    readNumberSetting(s, "Database", "IDFirm", 0, DefaultFirmId, false);
    readNumberSetting(s, "Database", "AddFirm", 0, NoAddFirm, false);
    ReportIA = ini::readOnAtOne(s, "Database", "ReportIA");

    ini::readTextIfPresent(s, "Sign", "Director", Director);
    ini::readTextIfPresent(s, "Sign", "Buhgalter", Buhgalter);

    ReportCarryType = ini::readOnAtOne(s, "Report", "CarryType");
    Report4 = ini::readOnAtOne(s, "Report", "Report4");
    ReportNull = ini::readOnAtOne(s, "Report", "ReportNull");
    ReportABC = ini::readOnAtOne(s, "Report", "ReportABC");
    ReportFine = ini::readOnUnlessZero(s, "Report", "ReportFine");
    ReportKA = ini::readTextOr(s, "Report", "KA", "12");
    ReportMA = ini::readTextOr(s, "Report", "MA", "13");
    ReportUN = ini::readTextOr(s, "Report", "UN", "16");
    ReportNN = ini::readTextOr(s, "Report", "NN", "23");
    ReportKMV = ini::readTextOr(s, "Report", "KMV", "23");
    ReportRZD = ini::readTextOr(s, "Report", "RZD", "44");
    RGP = ini::readOnAtOne(s, "Report", "РГП");
    readNumberSetting(s, "Report", "ReportSU", 0, ReportSU, false);
    readNumberSetting(s, "Report", "ReportRSU", 0, ReportRSU, false);
    readNumberSetting(s, "Report", "ReportAP", 0, ReportAP, true);
    readNumberSetting(s, "Report", "Report560", 0, Report560, true);
    readNumberSetting(s, "Report", "Report277", 0, Report277, true);
    readNumberSetting(s, "Report", "Report670", 0, Report670, true);
    readNumberSetting(s, "Report", "ReportOP", 44, ReportOP, false);
    Report499 = ini::readOnAtOne(s, "Report", "Report499");
    ReportBSO555 = ini::readOnAtOne(s, "Report", "ReportBSO555");
    Report11 = ini::readTextOr(s, "Report", "Report11", "1");
    Report12 = ini::readTextOr(s, "Report", "Report12", "2");
    Report13 = ini::readTextOr(s, "Report", "Report13", "9");
    Report14 = ini::readTextOr(s, "Report", "Report14", "16");
    Report15 = ini::readTextOr(s, "Report", "Report15", "3");
    Report16 = ini::readTextOr(s, "Report", "Report16", "5");
    Report17 = ini::readTextOr(s, "Report", "Report17", "6");
    Report18 = ini::readTextOr(s, "Report", "Report18", "11");
    Report19 = ini::readTextOr(s, "Report", "Report19", "12");
    Report20 = ini::readTextOr(s, "Report", "Report20", "15");
    ReportDNS = ini::readOnWhenPresent(s, "Report", "ReportDNS");
    ReportSbor = ini::readOnWhenPresent(s, "Report", "ReportSbor");
    ReportS7_CKS = ini::readOnWhenPresent(s, "Report", "ReportS7_CKS");
    ReportRovend = ini::readOnAtOne(s, "Report", "Rovend");

    const std::string softName = ini::readText(s, "Name", "SoftName");
    if (softName != ini::kAbsent) SoftName = softName;
    ShortName = ini::readTextOr(s, "Name", "ShortName", "");
    ini::readTextIfPresent(s, "Name", "Email", Email);
    ini::readTextIfPresent(s, "Name", "Phone", Phone);
    ini::readTextIfPresent(s, "Name", "Code", Code);

    HideToKassir = ini::readOnAtOne(s, "Menu", "mnuToKassir");
    HideN37 = ini::readOnAtOne(s, "Menu", "N37");
    HideN5 = ini::readOnAtOne(s, "Menu", "N5");
    HideN6 = ini::readOnAtOne(s, "Menu", "N6");
    HideN8 = ini::readOnAtOne(s, "Menu", "N8");
    HideN21 = ini::readOnAtOne(s, "Menu", "N21");
    HideN25 = ini::readOnAtOne(s, "Menu", "N25");
    ShowN74 = ini::readOnAtOne(s, "Menu", "N75");
    MenuN79 = ini::readOnAtOne(s, "Menu", "N79");

    // The update check: no address, no check.
    ini::readTextIfPresent(s, "Update", "VersionPage", UpdateVersionPage);
    UpdateDownloadPage = UpdateVersionPage;
    ini::readTextIfPresent(s, "Update", "DownloadPage", UpdateDownloadPage);
}
