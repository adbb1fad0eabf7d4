#include "sale/trace_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

#include "core/mv_dm.h"
#include "core/mv_main.h"
#include "sale/closed_sale.h"
#include "sale/statement_cache.h"

TfrmTrace::TfrmTrace()
    : ui::ChildWindow("frmTrace"),
      DBNavigator(new ui::DbNavigator("DBNavigator", this)),
      dxDBGrid1(new ui::DbGrid("dxDBGrid1", this)),
      Label1(new ui::Label("Label1", "Город", this)),
      dxDBLookupEdit1(new ui::DbLookupEdit("dxDBLookupEdit1", this)),
      SpeedButton1(new ui::Button("SpeedButton1", "+", this)),
      btnOK(new ui::Button("btnOK", "OK", this)),
      btnCancel(new ui::Button("btnCancel", "Cancel", this)),
      m_pointBegun(dmMain->dsTrace, [this] { return frmMain && frmMain->activeChild() == this; }) {
    setWindowTitle("Формирование маршрута");
    TdmMain& dm = *dmMain;
    using B = ui::DbNavigator::Button;
    DBNavigator->setVisibleButtons({B::First, B::Prior, B::Next, B::Last, B::Insert, B::Delete,
                                    B::Edit, B::Cancel, B::Refresh});
    DBNavigator->setHints({"В начало", "Предыдущая", "Следующая", "В конец", "Вставка", "Удаление",
                           "Редактирование", "Запись", "Отмена", "Обновить"});
    DBNavigator->bind(&dm.dsTrace);
    DBNavigator->beforeAction = [this](ui::DbNavigator::Button b) {
        return !ui::changesRows(b, dmMain->qryTrace) || routeMayChange();
    };
    dxDBGrid1->setReadOnly(true);
    dxDBGrid1->addColumn("lkpCity", "Город");
    dxDBGrid1->bind(&dm.dsTrace);
    dxDBGrid1->beforeRowChange = [this] { return !ui::holdsTyping(dmMain->qryTrace) || routeMayChange(); };
    dxDBLookupEdit1->bind(&dm.dsTrace, "CITYFROM");
    dxDBLookupEdit1->setList(&dm.dsCity, "IDCITY", "CITYCODE");
    SpeedButton1->setToolTip("Добавить город");
    SpeedButton1->setFlat(true);

    SpeedButton1->onClick = [this] { SpeedButton1Click(); };
    btnOK->onClick = [this] { btnOKClick(); };
    btnCancel->onClick = [this] { btnCancelClick(); };

    auto* city = new QHBoxLayout;
    city->addWidget(Label1);
    city->addWidget(dxDBLookupEdit1, 1);
    city->addWidget(SpeedButton1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* column = new QVBoxLayout(this);
    column->addWidget(DBNavigator);
    column->addWidget(dxDBGrid1, 1);
    column->addLayout(city);
    column->addLayout(buttons);
}

void TfrmTrace::FormCreate() {
    QMdiSubWindow* frame = subWindow();
    if (!frame) return;
    frame->resize(320, 360);
    if (QMdiArea* area = frame->mdiArea()) {
        const QSize free = area->viewport()->size() - frame->size();
        frame->move(std::max(0, free.width() / 2), std::max(0, free.height() / 2));
    }
}

void TfrmTrace::FormActivate() {
    db::Query& trace = dmMain->qryTrace;
    if (!trace.active()) trace.open();  // its before-open rule opens the cities
    // A point being entered is kept as it is: coming back starts no second one.
    if (!trace.editing()) startNewPoint();
}

void TfrmTrace::startNewPoint() { dmMain->qryTrace.append(); }

bool TfrmTrace::untouchedNewPoint() const {
    const db::Query& trace = dmMain->qryTrace;
    return m_pointBegun.here() && trace.state() == db::DatasetState::Insert && !trace.modified();
}

bool TfrmTrace::FormCloseQuery() {
    if (!m_pointBegun.here() || untouchedNewPoint()) return true;
    return ui::settlePendingRow(dmMain->qryTrace, [this] { btnOKClick(); });
}

void TfrmTrace::FormClose() {
    if (untouchedNewPoint()) dmMain->qryTrace.cancel();
}

// A point written for a sale not being entered is committed at once: a sale
// of a closed period (as stored: another desk may have closed it since the
// sale was shown) keeps its route, and the point begun for it is dropped.
// A sale being entered is checked by its own OK.
bool TfrmTrace::routeMayChange() {
    TdmMain& dm = *dmMain;
    const db::Query& sale = dm.qrySell;
    if (sale.editing() || !sale.active() || sale.currentIndex() < 0) return true;
    sale::StatementCache reads(*dm.IBTransactionSell);
    if (!sale::refusedAsClosed(reads, sale.fieldByName("IDSELL").value())) return true;
    dm.qryTrace.cancel();
    return false;
}

void TfrmTrace::btnOKClick() {
    TdmMain& dm = *dmMain;
    db::Query& trace = dm.qryTrace;
    if (trace.editing() && !routeMayChange()) return;
    if (trace.state() == db::DatasetState::Edit) trace.post();
    if (trace.state() != db::DatasetState::Insert) return;
    const db::Query& sale = dm.qrySell;
    if (!sale.active() || sale.currentIndex() < 0 || sale.fieldByName("IDSELL").isNull())
        throw std::runtime_error("Нет текущей продажи: маршрут некому записать.");
    if (trace.fieldByName("CITYFROM").isNull())
        throw std::runtime_error("Не выбран город маршрута.");
    trace.fieldByName("IDSELL").setValue(sale.fieldByName("IDSELL").value());
    trace.post();
}

void TfrmTrace::btnCancelClick() { dmMain->qryTrace.cancel(); }

void TfrmTrace::SpeedButton1Click() {
    db::Query& trace = dmMain->qryTrace;
    if (!trace.active()) trace.open();
    // A new point with its city is stored first, so it is not left pending
    // (or stored without its sale) when the next one starts; one without a
    // city is simply the new point.
    if (trace.state() == db::DatasetState::Insert && trace.fieldByName("CITYFROM").isNull()) return;
    if (trace.editing()) {
        if (!routeMayChange()) return;
        btnOKClick();
    }
    startNewPoint();
}
