#include "core/mv_date.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

#include "core/mv_dm.h"
#include "core/mv_main.h"
#include "platform/db/query.h"
#include "platform/ini/ini_file.h"
#include "platform/log/error_log.h"
#include "platform/ui/events.h"
#include "platform/ui/services.h"

namespace core {

void loadQueryFile(db::SqlText& sql, const std::string& name) {
    const std::filesystem::path folder = std::filesystem::current_path();
    std::ifstream probe(folder / name, std::ios::binary);
    if (!probe)
        throw std::runtime_error("Нет файла запроса \"" + name + "\" в папке программы " +
                                 folder.string() + ": без него список продаж не открыть.");
    probe.close();
    sql.loadFromFile((folder / name).string());
}

db::Value cashierPerson(const TdmMain& dm) {
    if (!dm.LoginUser || !dm.LoginUser->hasPerson) return {};
    return db::Value(static_cast<long long>(dm.LoginUser->personId));
}

}  // namespace core

namespace {

// A period whose last day counts whole: rows from `begin` to before `endExclusive`.
struct Period {
    db::DateTime begin;
    db::DateTime endExclusive;
};

Period periodOf(const db::DateTime& first, const db::DateTime& last) {
    const QDate next = QDate(last.year, last.month, last.day).addDays(1);
    return {first.dateOnly(), db::DateTime::date(next.year(), next.month(), next.day())};
}

// The period the data module holds now, when its texts are dates.
std::optional<Period> currentPeriod(const TdmMain& dm) {
    const auto first = db::DateTime::parse(dm.DateBegin);
    const auto last = db::DateTime::parse(dm.DateEnd);
    if (!first || !last) return std::nullopt;
    return periodOf(*first, *last);
}

// ---- the three datasets the period rules -----------------------------------

// The sale list of the period, oldest first.
void buildSaleList(db::Query& q, const Period& p, const TdmMain& dm) {
    db::SqlText& sql = q.sql();
    core::loadQueryFile(sql, core::kSaleListQueryFile);
    sql.add("Where s.SellDate >= ", p.begin, " and s.SellDate < ", p.endExclusive);
    if (dm.IsCashier) sql.add("and s.IDPERSON = ", core::cashierPerson(dm));
    sql.add("Order by s.SellDate");
}

// The totals per day and cashier of the period.
void buildDayTotals(db::Query& q, const Period& p, const TdmMain& dm) {
    db::SqlText& sql = q.sql();
    core::loadQueryFile(sql, core::kDayTotalsQueryFile);
    sql.add("Where s.SellDate >= ", p.begin, " and s.SellDate < ", p.endExclusive);
    if (dm.IsCashier) sql.add("and s.IDPERSON = ", core::cashierPerson(dm));
    sql.add("Group by SellDate,PersonName");
}

// The blanks without a sale (by blank number or К-95 number; refunds and
// penalties do not count) or with one inside the period, in series and
// number order. The two sales are told apart by their aliases. The text goes
// as written (no named parameters): its values are "?" places.
void buildBlankStock(db::Query& q, const Period& p, const TdmMain& dm) {
    q.setParamCheck(false);
    db::SqlText& sql = q.sql();
    sql.clear();
    sql.add("select o.idbsoorder, bso.bsoname, o.idbso, o.seria, o.number, o.bsodatain, "
            "o.bsodataout, o.idperson, coalesce(s1.selldate, s2.selldate) selldate, o.idsell, "
            "o.closed  from BSOORDER o");
    sql.add("inner join bso on  o.idbso = bso.idbso");
    sql.add("left join sell s1 on ((o.number = s1.bsonumber)and(s1.idoperationtype<>2)and(s1.idoperationtype<>4))");
    sql.add("left join sell s2 on ((o.number = s2.k95number)and(s2.idoperationtype<>2)and(s2.idoperationtype<>4))");
    sql.add("Where ((coalesce(s1.selldate, s2.selldate) >= ? and coalesce(s1.selldate, s2.selldate) < ?)"
            "or(coalesce(s1.selldate, s2.selldate) is Null))");
    if (dm.IsCashier) sql.add("and o.idperson = ?");
    sql.add("Order by o.SERIA, o.NUMBER");
    q.setParam(0, p.begin);
    q.setParam(1, p.endExclusive);
    if (dm.IsCashier) q.setParam(2, core::cashierPerson(dm));
}

using Builder = std::function<void(db::Query&, const Period&, const TdmMain&)>;

struct PeriodDataset {
    db::Query* dataset;
    Builder build;
    bool declaredFields;  // the dataset shows declared fields, which the query must return
};

std::vector<PeriodDataset> periodDatasets(TdmMain& dm) {
    return {{&dm.qrySell, buildSaleList, true},
            {&dm.qryvSells, buildDayTotals, false},
            {&dm.qryBSOOrder, buildBlankStock, false}};
}

// Runs each new query once on a query of its own, so that a missing file, a
// query the server refuses or a sale list without the fields the shared
// list declares is found before anything changes.
void tryQueries(TdmMain& dm, const Period& p) {
    for (const PeriodDataset& d : periodDatasets(dm)) {
        db::Query trial(dm.IBTransactionSell.get());
        d.build(trial, p, dm);
        trial.open();
        for (size_t i = 0; d.declaredFields && i < d.dataset->fieldCount(); ++i) {
            const db::Field& wanted = d.dataset->field(i);
            if (!wanted.isLookup() && !trial.findField(wanted.name()))
                throw std::runtime_error("В запросе файла для " + d.dataset->name() +
                                         " нет поля " + wanted.name());
        }
        trial.close();
    }
}

void reload(TdmMain& dm, const Period& p) {
    for (const PeriodDataset& d : periodDatasets(dm)) {
        d.dataset->close();
        d.build(*d.dataset, p, dm);
        d.dataset->open();
    }
}

void writePeriod(const std::filesystem::path& file, const std::string& first,
                 const std::string& last) {
    ini::IniFile settings(file);
    const std::string oldFirst = settings.readString("Date", "DateBegin", "");
    settings.writeString("Date", "DateBegin", first);
    try {
        settings.writeString("Date", "DateEnd", last);
    } catch (...) {
        settings.writeString("Date", "DateBegin", oldFirst);
        throw;
    }
}

}  // namespace

TfrmDate::TfrmDate()
    : ui::ChildWindow("frmDate"),
      Label1(new ui::Label("Label1", "С", this)),
      dteBegin(new ui::DbDateEdit("dteBegin", this)),
      Label2(new ui::Label("Label2", "по", this)),
      dteEnd(new ui::DbDateEdit("dteEnd", this)),
      btnSave(new ui::Button("btnSave", "OK", this)) {
    setWindowTitle("Установка периода");
    btnSave->setDefault(true);
    btnSave->onClick = [this] { btnSaveClick(); };
    auto* dates = new QHBoxLayout;
    dates->addWidget(Label1);
    dates->addWidget(dteBegin);
    dates->addWidget(Label2);
    dates->addWidget(dteEnd);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    auto* column = new QVBoxLayout(this);
    column->addLayout(dates);
    column->addLayout(buttons);
}

void TfrmDate::FormCreate() {
    QMdiSubWindow* frame = subWindow();
    if (!frame) return;
    // A single border with only the system menu.
    frame->setWindowFlags(Qt::SubWindow | Qt::WindowSystemMenuHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint);
    frame->adjustSize();
    if (QMdiArea* area = frame->mdiArea()) {
        const QSize free = area->viewport()->size() - frame->size();
        frame->move(std::max(0, free.width() / 2), std::max(0, free.height() / 2));
    }
}

void TfrmDate::btnSaveClick() {
    ui::BusyCursor busy;
    TdmMain& dm = *dmMain;
    if (dteBegin->isBlank() || dteEnd->isBlank()) {
        ui::showRefusal("Укажите обе даты периода.");
        return;
    }
    // Reloading the sale list would drop the sale being entered, and the
    // stock list a row typed in a stock window.
    if (dm.saleEnteredStops()) return;
    for (const PeriodDataset& d : periodDatasets(dm))
        if (dm.typedRows.stops(*d.dataset)) return;
    const QDate b = dteBegin->date();
    const QDate e = dteEnd->date();
    const db::DateTime first = db::DateTime::date(b.year(), b.month(), b.day());
    const db::DateTime last = db::DateTime::date(e.year(), e.month(), e.day());
    const std::string firstText = first.dateText();
    const std::string lastText = last.dateText();
    const Period period = periodOf(first, last);
    const std::string oldFirst = dm.DateBegin;
    const std::string oldLast = dm.DateEnd;

    bool settingsWritten = false;
    try {
        tryQueries(dm, period);
        writePeriod(dm.options().settingsFile, firstText, lastText);
        settingsWritten = true;
        reload(dm, period);
    } catch (const std::exception& e) {
        // Back to the old period everywhere this step reached.
        std::string undoFailure;
        try {
            if (settingsWritten) writePeriod(dm.options().settingsFile, oldFirst, oldLast);
            if (const auto old = currentPeriod(dm); settingsWritten && old) reload(dm, *old);
        } catch (const std::exception& undo) {
            undoFailure = undo.what();
        }
        mvlog::errorLog().writeFailure("сбой установки периода ", e.what());
        if (!undoFailure.empty())
            mvlog::errorLog().writeFailure("сбой возврата прежнего периода ", undoFailure);
        ui::showMessage("Период не изменен:\n" + std::string(e.what()), "", ui::Buttons::Ok,
                        ui::Icon::Error);
        return;
    }
    if (frmMain)
        frmMain->setWindowTitle(QString(kCaptionPrefix) + QString::fromStdString(firstText) + " по " +
                                QString::fromStdString(lastText));
    dm.DateBegin = firstText;
    dm.DateEnd = lastText;
}
