#include "directories/stock_rules.h"

#include <functional>

#include "core/delete_rules.h"
#include "core/mv_dm.h"
#include "platform/log/error_log.h"
#include "platform/text/text_rules.h"
#include "platform/ui/events.h"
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

// "БСО <type> серии <series> № <number>", a part left out when empty.
std::string blankWords(const std::string& blankType, const std::string& series,
                       const std::string& number) {
    std::string words = "БСО";
    if (const std::string type = text::trimmed(blankType); !type.empty()) words += " " + type;
    if (const std::string s = text::trimmed(series); !s.empty()) words += " серии " + s;
    if (const std::string n = text::trimmed(number); !n.empty()) words += " № " + n;
    return words;
}

// What a sale names a blank by, as stored.
struct StoredBlank {
    std::int64_t type = 0;
    std::string typeName;
    std::string series;
    std::string number;
};

std::string textOf(const db::Value& value) {
    return value.isNull() ? std::string() : value.toString();
}

std::optional<StoredBlank> storedBlank(db::Transaction& committed, const db::Value& blankId) {
    db::Statement read(committed,
                       "select o.IDBSO, b.BSONAME, o.SERIA, o.NUMBER from BSOORDER o "
                       "left join BSO b on b.IDBSO = o.IDBSO where o.IDBSOORDER = :ID");
    read.setParam("ID", blankId);
    read.execute();
    if (!read.fetch()) return std::nullopt;
    StoredBlank blank{read.getInt64(0), read.getString(1), textOf(read.value(2)),
                      textOf(read.value(3))};
    read.closeCursor();
    return blank;
}

// Whether the stock's row gives its blank another type, series or number
// than the one stored (NULL and an empty text are the same).
bool renames(const db::Dataset& stock, const StoredBlank& stored) {
    const db::Field& type = stock.fieldByName("IDBSO");
    return type.isNull() || type.asInteger() != stored.type ||
           textOf(stock.fieldByName("SERIA").value()) != stored.series ||
           textOf(stock.fieldByName("NUMBER").value()) != stored.number;
}

// The stock's current blank as committed, when `refused` says a change of
// it matters, and the sale naming it: the box "<notDone>: по БСО … есть
// <sale>. <why>" is shown and true returned; false when no sale names it.
bool refuseChangeOfSoldBlank(TdmMain& dm, const std::function<bool(const StoredBlank&)>& refused,
                             const std::string& notDone, const std::string& why) {
    const db::Value blankId = dm.qryBSOOrder.fieldByName("IDBSOORDER").value();
    if (blankId.isNull()) return false;  // a new row: no sale can name it
    db::Transaction committed(dm.IBDatabase.connection(), db::Isolation::ReadCommittedReadOnly);
    committed.start();
    const std::optional<StoredBlank> stored = storedBlank(committed, blankId);
    if (!stored || !refused(*stored)) return false;
    const std::string sale = core::saleNaming(committed, "BSOORDER", blankId);
    if (sale.empty()) return false;
    ui::showRefusal(notDone + ": по " + blankWords(stored->typeName, stored->series, stored->number) +
                    " есть " + sale + ". " + why);
    return true;
}

}  // namespace

std::string typedBlankWords(const std::string& action, const std::string& blankType,
                            const db::Dataset& stock) {
    return action + " " +
           blankWords(blankType, stock.fieldByName("SERIA").asString(),
                      stock.fieldByName("NUMBER").asString());
}

bool refuseRenamingSoldBlank(TdmMain& dm) {
    return refuseChangeOfSoldBlank(
        dm, [&dm](const StoredBlank& stored) { return renames(dm.qryBSOOrder, stored); },
        "Исправление не записано",
        "Тип, серия и номер БСО, по которому есть продажа, не исправляются: продажа осталась бы "
        "без своего бланка. Дату можно исправить, оставив их прежними.");
}

void showWriteFailure(const std::exception& failure, const std::string& notStored) {
    if (dynamic_cast<const ui::Refusal*>(&failure)) return ui::showRefusal(failure.what());
    const auto* error = dynamic_cast<const db::Error*>(&failure);
    const db::Error::Category category = error ? error->category() : db::Error::Category::Other;
    if (category == db::Error::Category::LockConflict)
        return ui::showRefusal(
            notStored +
            ": на другом рабочем месте в это время изменяли записи склада, "
            "которые затрагивает и эта операция. Повторите, когда там закончат.");
    if (category == db::Error::Category::Constraint)
        return ui::showRefusal(notStored +
                               ": записанные в базе данные не допускают такой записи. Проверьте "
                               "введенное и повторите.");
    // A rule of the database (a closed period) says why in its own words.
    if (ui::showAsRefusal(notStored, failure)) return;
    ui::showMessage(mvlog::errorLog().lastLine(), "Ошибка", ui::Buttons::Ok, ui::Icon::Error);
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
        ui::showRefusal(e.what());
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
