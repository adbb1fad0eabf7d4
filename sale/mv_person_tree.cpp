/*
 * Lists the data module's cashiers and turns a click into the start of a sale. The click handler
 * reads the current row of qryPerson, rewrites the main caption, sets the current cashier, opens
 * the sale window and closes the picker, in that order.
 */
#include "sale/mv_person_tree.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include "core/mv_dm.h"
#include "core/mv_main.h"
#include "sale/mv_sell.h"

TfrmPersonTree::TfrmPersonTree()
    : ui::ChildWindow("frmPersonTree"), dxDBTreeList1(new ui::DbTreeList("dxDBTreeList1", this)) {
    setWindowTitle("Каталог кассиров");
    dxDBTreeList1->setReadOnly(true);
    dxDBTreeList1->addColumn("IDPERSON", "№");
    dxDBTreeList1->addColumn("PERSONNAME", "Кассир");
    dxDBTreeList1->addColumn("SUBMORVEL", "субАгент");
    dxDBTreeList1->bind(&dmMain->dsPerson);
    dxDBTreeList1->onClick = [this] { dxDBTreeList1Click(); };
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(dxDBTreeList1);
}

void TfrmPersonTree::FormCreate() {
    db::Query& people = dmMain->qryPerson;
    // The query belongs to the data module and may already be open; then its rows are used as they
    // stand.
    if (!people.active()) people.open();
    dxDBTreeList1->sortBy("PERSONNAME");
    if (QMdiSubWindow* frame = subWindow()) {
        // This replaces the whole flag set, so the frame gets no maximise button.
        frame->setWindowFlags(Qt::SubWindow | Qt::WindowSystemMenuHint | Qt::WindowTitleHint |
                              Qt::WindowMinimizeButtonHint);
        frame->resize(420, 360);
        if (QMdiArea* area = frame->mdiArea()) {
            const QSize free = area->viewport()->size() - frame->size();
            // A frame wider than the area would get a negative offset: 400 - 420 gives -10, raised
            // to 0 so the left edge stays in view.
            frame->move(std::max(0, free.width() / 2), std::max(0, free.height() / 2));
        }
    }
}

namespace {

// The main window's own caption: while a child window is maximised the
// frame shows its title after the caption, " - [title]", which is not part of it.
QString frameCaption() {
    QString caption = frmMain->windowTitle();
    for (const QMdiSubWindow* child : frmMain->mdiArea()->subWindowList()) {
        const QString shown = " - [" + child->windowTitle() + "]";
        if (caption.endsWith(shown)) return caption.chopped(shown.size());
    }
    return caption;
}

}  // namespace

// The clicked cashier becomes the current one; the sale window lists that
// cashier's days.
void TfrmPersonTree::dxDBTreeList1Click() {
    TdmMain& dm = *dmMain;
    const std::string name = dm.qryPerson.fieldByName("PERSONNAME").asString();
    const QString caption = frameCaption();
    const qsizetype separator = caption.indexOf(';');
    // Cutting at the first semicolon replaces the previous cashier: "Main; A" becomes "Main", then
    // "Main; B", so names don't pile up.
    const QString kept = separator >= 0 ? caption.left(separator) : caption;
    frmMain->setWindowTitle(kept + "; " + QString::fromStdString(name));
    // Must come before openChild, because the sale window filters its day list by the data
    // module's current cashier when activated.
    dm.chooseCashier(dm.qryPerson.fieldByName("IDPERSON").value(), name);
    frmMain->openChild<TfrmSell>();
    closeWindow();
}
