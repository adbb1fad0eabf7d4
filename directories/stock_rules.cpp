#include "directories/stock_rules.h"

#include "core/mv_dm.h"
#include "platform/ui/field_link.h"
#include "platform/ui/services.h"
#include "schema/fixed_ids.h"

namespace directories {
namespace {

// The person of the logged-in cashier; NULL when the user has none (he then
// sees no blanks at all).
db::Value cashierPerson(const TdmMain& dm) {
    if (!dm.LoginUser || !dm.LoginUser->hasPerson) return {};
    return db::Value(static_cast<long long>(dm.LoginUser->personId));
}

// The blank as a run read it, the WHERE of its write (values bound).
void addAsRead(db::SqlText& sql, std::int64_t blankId, const BlankAsRead& read) {
    sql.add("where IDBSOORDER = ", static_cast<long long>(blankId));
    if (read.holder == mvschema::fpStock) {
        sql.add("and (IDPERSON is null or IDPERSON = ", static_cast<long long>(mvschema::fpStock),
                ")");
    } else {
        sql.add("and IDPERSON = ", static_cast<long long>(read.holder));
    }
    if (read.unsold) sql.add("and IDSELL is null");
}

bool stillAsRead(TdmMain& dm, std::int64_t blankId, const BlankAsRead& read) {
    db::Query& check = dm.qryCommand;
    check.sql().clear();
    check.sql().add("select count(*) from BSOORDER");
    addAsRead(check.sql(), blankId, read);
    check.open();
    const bool same = check.field(0).asInteger() > 0;
    check.close();
    return same;
}

std::string trimmed(const std::string& text) {
    return QString::fromStdString(text).trimmed().toStdString();
}

}  // namespace

std::string typedBlankWords(const std::string& action, const std::string& blankType,
                            const db::Dataset& stock) {
    std::string words = action + " БСО";
    if (const std::string type = trimmed(blankType); !type.empty()) words += " " + type;
    if (const std::string series = trimmed(stock.fieldByName("SERIA").asString()); !series.empty())
        words += " серии " + series;
    if (const std::string number = trimmed(stock.fieldByName("NUMBER").asString()); !number.empty())
        words += " № " + number;
    return words;
}

void setStockListText(TdmMain& dm) {
    db::Query& stock = dm.qryBSOOrder;
    stock.sql().clear();
    stock.sql().add(
        "select distinct idbsoorder, bsoname, o.idbso, seria, number, bsodatain, bsodataout, "
        "idsell, o.idperson, closed");
    stock.sql().add("from BSOORDER o");
    stock.sql().add("inner join bso on  o.idbso = bso.idbso");
    // The stock's text is sent as written (no named parameters): the holder is "?".
    if (dm.IsCashier) stock.sql().add("Where o.idperson = ?");
    stock.sql().add("Order by SERIA, NUMBER");
    // Set once the text is complete: a change of the text forgets a bare "?"'s value.
    if (dm.IsCashier) stock.setParam(size_t{0}, cashierPerson(dm));
}

void setCustodyListText(TdmMain& dm, bool allRows, bool orderByBlank) {
    db::Query& custody = dm.qryvBSOLog;
    custody.sql().clear();
    custody.sql().add("select * from VBSOLOG1");
    const bool openOnly = !allRows || dm.IsCashier;
    if (openOnly) custody.sql().add("Where DateOut is Null");
    // A cashier sees open rows only, and only his own.
    if (dm.IsCashier)
        custody.sql().add("and IDBSOLOG in (select IDBSOLOG from BSOLOG where IDPERSON = ",
                          cashierPerson(dm), ")");
    if (orderByBlank) custody.sql().add("Order by IDBSOOrder");
}

bool takeTypedStockInput(TdmMain& dm) {
    try {
        ui::commitFocusedControl(&dm.dsBSOOrder);
        return true;
    } catch (const db::Error& e) {
        if (e.category() != db::Error::Category::Conversion) throw;
        ui::showMessage(e.what(), "", ui::Buttons::Ok, ui::Icon::Warning);
        return false;
    }
}

void applyPeriodLock(TdmMain& dm, db::Dataset& stock, QPushButton& action,
                     ui::DbNavigator& navigator, QWidget& editPanel) {
    if (!dm.IsCashier) return;
    const bool closed = stock.fieldByName("CLOSED").asInteger() == mvschema::cfClosed;
    action.setEnabled(!closed);
    navigator.button(ui::DbNavigator::Button::Delete)->setVisible(!closed);
    navigator.button(ui::DbNavigator::Button::Edit)->setVisible(!closed);
    editPanel.setVisible(!closed);
    if (closed && stock.state() == db::DatasetState::Edit) stock.cancel();
}

BlankTaken::BlankTaken(std::int64_t blank, bool busy)
    : std::runtime_error(busy ? "БСО сейчас передается на другом рабочем месте"
                              : "БСО уже передан или продан на другом рабочем месте"),
      m_blank(blank),
      m_busy(busy) {}

void setBlankHolder(TdmMain& dm, std::int64_t blankId, std::int64_t person,
                    const std::optional<db::DateTime>& issued, const BlankAsRead& read) {
    // The same columns as a post through the stock dataset writes: its select
    // has no replication stamps, so they become empty (not yet exported).
    db::Query& command = dm.qryCom1;
    command.sql().clear();
    command.sql().add("update BSOORDER set IDPERSON = ", static_cast<long long>(person));
    if (issued) command.sql().add(", BSODATAOUT = ", *issued);
    command.sql().add(", REP_ID = null, DATE_CHANGE = null, DATE_REP = null");
    addAsRead(command.sql(), blankId, read);
    std::int64_t written = 0;
    try {
        written = command.execSql();
    } catch (const db::Error& e) {
        if (e.category() != db::Error::Category::LockConflict) throw;
        // Another desk's work held the blank: still open if the blank still
        // reads as before, committed meanwhile if not.
        throw BlankTaken(blankId, stillAsRead(dm, blankId, read));
    }
    if (written == 0) throw BlankTaken(blankId, false);
}

void closeCustody(TdmMain& dm, std::int64_t blankId, std::int64_t giver, const db::DateTime& date) {
    db::Query& command = dm.qryCom1;
    command.sql().clear();
    command.sql().add("update BSOLOG set DATEOUT = ", date);
    command.sql().add("where IDBSOORDER = ", static_cast<long long>(blankId),
                      " and IDPERSON = ", static_cast<long long>(giver));
    command.sql().add("and DATEOUT is null");
    try {
        command.execSql();
    } catch (const db::Error& e) {
        if (e.category() != db::Error::Category::LockConflict) throw;
        throw BlankTaken(blankId, true);
    }
}

std::string blankName(TdmMain& dm, std::int64_t blankId) {
    db::Query& read = dm.qryCommand;
    read.sql().clear();
    read.sql().add("select SERIA, NUMBER from BSOORDER where IDBSOORDER = ",
                   static_cast<long long>(blankId));
    read.open();
    std::string name = read.fieldByName("SERIA").asString();
    if (!name.empty()) name += " ";
    name += read.fieldByName("NUMBER").asString();
    read.close();
    return name;
}

std::string blankUnderWayText(TdmMain& dm, std::int64_t blankId) {
    return "БСО " + blankName(dm, blankId) +
           " сейчас передается на другом рабочем месте. Передача не выполнена, ничего не "
           "записано; повторите, когда там закончат.";
}

void openCustodyRow(TdmMain& dm, std::int64_t blankId, std::int64_t person,
                    const db::DateTime& taken) {
    db::Query& log = dm.qryBSOLog;
    log.open();
    log.insert();
    log.fieldByName("IDBSOORDER").setAsInteger(blankId);
    log.fieldByName("IDPERSON").setAsInteger(person);
    log.fieldByName("DATEIN").setAsDateTime(taken);
    log.post();
}

}  // namespace directories
