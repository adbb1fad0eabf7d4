// The main window's creation: the login and what it decides for the run.

#include <string>

#include "core/app_control.h"
#include "core/login_stamp.h"
#include "core/mv_dm.h"
#include "core/mv_login.h"
#include "core/mv_main.h"
#include "platform/log/error_log.h"
#include "schema/fixed_ids.h"

void TfrmMain::FormCreate() {
    // A failed start-up has been reported already: no login without a database.
    if (!dmMain || !dmMain->IBDatabase.connected()) {
        core::requestTermination(1);
        return;
    }
    setMenuEnabled(false);
    if (!runLogin()) {
        setCaptionAndVersion();
        return;
    }
    writeLoginRecord();
    setMenuEnabled(true);
    applyMenuSwitches();
    // Before the rights: nothing that goes wrong with them may leave a
    // cashier with every person and blank of the office.
    restrictCashier();
    applyMenuRights();
    setCaptionAndVersion();
}

// The dialog comes back while the login is refused. False when the program
// must end: cancelled, or nobody can log in.
bool TfrmMain::runLogin() {
    ui::showStatus("Неверный логин или пароль");
    TfrmLogin dialog(this);
    TfrmLogin::Outcome outcome;
    do {
        outcome = dialog.execute();
    } while (outcome == TfrmLogin::Outcome::Refused);

    if (outcome == TfrmLogin::Outcome::Cancelled) {
        core::requestTermination(0);
        return false;
    }
    if (outcome == TfrmLogin::Outcome::NoUsers) {
        ui::showMessage("В базе данных нет ни одного пользователя: войти в программу нельзя.",
                        "Ошибка", ui::Buttons::Ok, ui::Icon::Error);
        core::requestTermination(1);
        return false;
    }
    return true;
}

void TfrmMain::writeLoginRecord() {
    TdmMain& dm = *dmMain;
    db::Query& log = dm.qryLog;
    log.open();
    log.insert();
    log.fieldByName("DateIn").setAsDateTime(core::loginStamp().time);
    log.fieldByName("IDUsers").setAsInteger(dm.LoginUser->id);
    // Committed by the post, as every post is: the other desks count the
    // open login records before a repair that no one else may work during.
    log.post();
    m_loginRecordId = log.fieldByName("IDUSERLOG").asInteger();
}

void TfrmMain::applyMenuSwitches() {
    const TdmMain& dm = *dmMain;
    ui::MainMenu& menu = mainMenu();
    const struct {
        bool hide;
        int top;
        int sub;
    } switches[] = {
        {dm.HideToKassir, 2, 1}, {dm.HideN25, 2, 2}, {dm.HideN37, 3, 2}, {dm.HideN8, 3, 3},
        {dm.HideN21, 4, 3},      {dm.HideN5, 4, 4},  {dm.HideN6, 4, 5},
    };
    for (const auto& s : switches)
        if (s.hide) menu.at(s.top, s.sub).setVisible(false);
    // Зарвик: shown only when the settings ask for it (it stays disabled).
    menu.at(4, 17).setVisible(dm.ShowN74);
}

// A cashier sees only his own person, his own blanks and the blanks he holds.
// The values travel as parameters.
void TfrmMain::restrictCashier() {
    TdmMain& dm = *dmMain;
    dm.IsCashier = false;
    if (dm.LoginUser->role != mvschema::urCashier) return;
    dm.IsCashier = true;
    const db::Value person =
        dm.LoginUser->hasPerson ? db::Value(static_cast<long long>(dm.LoginUser->personId)) : db::Value();

    dm.qryPerson.sql().clear();
    dm.qryPerson.sql().add("select * from PERSON ");
    dm.qryPerson.sql().add("Where idperson = ", person);
    dm.qryPerson.sql().add("Order by PersonName ");
    dm.qryPerson.open();

    // Its text is sent as written (no named parameters): the holder is "?".
    dm.qryBSOOrder.sql().clear();
    dm.qryBSOOrder.sql().add(
        "select distinct idbsoorder, bsoname, o.idbso, seria, number, bsodatain, bsodataout, "
        "idsell, o.idperson, closed");
    dm.qryBSOOrder.sql().add("from BSOORDER o");
    dm.qryBSOOrder.sql().add("inner join bso on  o.idbso = bso.idbso ");
    dm.qryBSOOrder.sql().add("Where o.idperson = ? ");
    dm.qryBSOOrder.setParam(0, person);

    dm.qryvBSOLog.sql().clear();
    dm.qryvBSOLog.sql().add("select * from vBSOLog1 ");
    dm.qryvBSOLog.sql().add("Where DATEOUT is Null");
    dm.qryvBSOLog.sql().add(" and PERSONNAME = ", dm.qryPerson.fieldByName("PERSONNAME").value());
}

// USERMENU rows of the role, joined with the positions in MENU: access 0
// hides the item, 1 shows it, later rows win. A row naming no item of the
// menu is logged and skipped; the others still apply.
void TfrmMain::applyMenuRights() {
    TdmMain& dm = *dmMain;
    db::Query& rights = dm.qryUserMenu;
    rights.sql().clear();
    rights.sql().add("select * from USERMenu ");
    rights.sql().add("left join menu on usermenu.idmenu = menu.idmenu ");
    rights.sql().add("Where idrole = ", dm.LoginUser->role);
    rights.sql().add("Order by usermenu.idusermenu");
    rights.open();
    ui::MainMenu& menu = mainMenu();
    for (rights.first(); !rights.eof(); rights.next()) {
        const db::Field& item1 = rights.fieldByName("ITEM1");
        const db::Field& item2 = rights.fieldByName("ITEM2");
        const db::Field& item3 = rights.fieldByName("ITEM3");
        const auto top = static_cast<int>(item1.asInteger());
        const auto sub = static_cast<int>(item2.asInteger());
        ui::MenuItem* item = nullptr;
        std::string where;
        if (!item3.isNull()) {
            item = menu.find(top, sub, static_cast<int>(item3.asInteger()));
            where = item1.asString() + "." + item2.asString() + "." + item3.asString();
        } else if (!item2.isNull()) {
            item = menu.find(top, sub);
            where = item1.asString() + "." + item2.asString();
        } else if (!item1.isNull()) {
            item = menu.find(top);
            where = item1.asString();
        } else {
            continue;
        }
        if (!item) {
            mvlog::errorLog().writeFailure("сбой прав меню: нет пункта ",
                                           where + " (IDMENU " +
                                               rights.fieldByName("IDMENU").asString() + ")");
            continue;
        }
        const std::int64_t access = rights.fieldByName("ACCESS").asInteger();
        if (access == mvschema::maHidden) item->setVisible(false);
        if (access == mvschema::maVisible) item->setVisible(true);
    }
}
