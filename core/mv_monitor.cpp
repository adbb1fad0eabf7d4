/*
 * Lists login records in a read-only grid over the data module's shared log query. The constructor
 * lays out the columns, gives the cells their look and binds the grid to dsLog; FormCreate then
 * makes sure qryLog is open and moves it to its last row.
 */
#include "core/mv_monitor.h"

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "core/mv_dm.h"
#include "platform/ui/services.h"

namespace {

// Every cell centred; the key column on a grey ground.
class CentredCells : public QStyledItemDelegate {
public:
    CentredCells(QColor ground, QObject* parent) : QStyledItemDelegate(parent), m_ground(ground) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        // The base call comes first because it fills the option from the model and could overwrite
        // the two settings below.
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = Qt::AlignCenter;
        if (m_ground.isValid()) option->backgroundBrush = m_ground;
    }

private:
    QColor m_ground;
};

}  // namespace

TfrmMonitor::TfrmMonitor() : ui::ChildWindow("frmMonitor"), DBGrid1(new ui::DbGrid("DBGrid1", this)) {
    setWindowTitle("Монитор");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(DBGrid1);

    DBGrid1->addColumn("IDUSERLOG", "№");
    DBGrid1->addColumn("PERSONNAME", "Кассир");
    DBGrid1->addColumn("DATEIN", "Дата входа");
    DBGrid1->addColumn("DATEOUT", "Дата выхода");
    DBGrid1->setReadOnly(true);
    QTableView* view = DBGrid1->view();
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    view->setItemDelegate(new CentredCells(QColor(), view));
    // A column's delegate takes precedence over the view's, so only this column gets the grey
    // ground; the invalid QColor above leaves the other cells' background alone.
    view->setItemDelegateForColumn(DBGrid1->columnIndex("IDUSERLOG"),
                                   new CentredCells(QColor(Qt::lightGray), view));
    DBGrid1->bind(&dmMain->dsLog);
    resize(420, 300);
}

void TfrmMonitor::FormCreate() {
    ui::BusyCursor busy;
    db::Query& log = dmMain->qryLog;
    if (!log.active()) log.open();
    log.last();
}
