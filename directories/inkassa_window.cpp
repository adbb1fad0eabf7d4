#include "directories/inkassa_window.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/mv_dm.h"
#include "directories/dataset_helpers.h"
#include "platform/ui/events.h"
#include "platform/ui/field_link.h"
#include "platform/ui/pending_row.h"
#include "platform/ui/services.h"

namespace {

const QStringList kNavigatorHints = {"В начало", "Предыдущая",     "Следующая", "В конец",
                                     "Вставка",  "Удаление",       "Редактирование",
                                     "Запись",   "Отмена",         "Обновить"};

using directories::openIfClosed;

}  // namespace

TfrmInkassa::TfrmInkassa() : ui::ChildWindow("frmInkassa") {
    setWindowTitle("Инкасация");
    auto* layout = new QVBoxLayout(this);

    DBNavigator1 = new ui::DbNavigator("DBNavigator1", this);
    DBNavigator1->setHints(kNavigatorHints);
    DBNavigator1->bind(&dmMain->dsInkassa);
    layout->addWidget(DBNavigator1);

    buildGrid();
    layout->addWidget(dxDBGrid1, 1);

    auto* panel = new QWidget(this);
    buildEditPanel(panel);
    layout->addWidget(panel);

    auto* buttons = new QHBoxLayout;
    btnOK = new ui::Button("btnOK", "OK", this);
    btnOK->onClick = [this] { btnOKClick(); };
    // A click on OK takes the focus first. An edit whose text its field
    // refuses then says why and keeps the focus: that is the click's answer,
    // told once, and the click goes no further.
    connect(btnOK, &QPushButton::pressed, this, [this] {
        if (ui::datasetTypedInFocus() == &dmMain->qryInkassa) btnOK->setDown(false);
    });
    btnCancel = new ui::Button("btnCancel", "Отмена", this);
    btnCancel->onClick = [this] { btnCancelClick(); };
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
}

void TfrmInkassa::buildGrid() {
    dxDBGrid1 = new ui::DbGrid("dxDBGrid1", this);
    dxDBGrid1->addColumn("IDINKASSA", "№");
    dxDBGrid1->addColumn("IDPERSON", "Касир").setLookup(&dmMain->dsPersonAll, "IDPERSON", "PERSONNAME");
    dxDBGrid1->addColumn("INKASSADATE", "Дата");
    dxDBGrid1->addColumn("SUMMA", "Сумма").setDisplayFormat(",0.00;-,0.00").setNullAsZero(true);
    dxDBGrid1->addColumn("CODE", "Код");
    dxDBGrid1->bind(&dmMain->dsInkassa);
}

void TfrmInkassa::buildEditPanel(QWidget* panel) {
    TdmMain& dm = *dmMain;
    auto* form = new QFormLayout(panel);

    dedInkassaDate = new ui::DbDateEdit("dedInkassaDate", panel);
    dedInkassaDate->bind(&dm.dsInkassa, "INKASSADATE");
    form->addRow("Дата", dedInkassaDate);

    ledPerson = new ui::DbLookupEdit("ledPerson", panel);
    ledPerson->setList(&dm.dsPerson, "IDPERSON", "PERSONNAME");
    ledPerson->bind(&dm.dsInkassa, "IDPERSON");
    form->addRow("Касир", ledPerson);

    dedSumma = new ui::DbCurrencyEdit("dedSumma", panel);
    dedSumma->setAllowEmpty(false);  // an emptied amount is 0, never NULL
    dedSumma->bind(&dm.dsInkassa, "SUMMA");
    form->addRow("Сумма", dedSumma);

    ledCode = new ui::DbLookupEdit("ledCode", panel);
    ledCode->setList(&dm.dsInkassaCode, "IDINKASSACODE", "INKASSACODENAME");
    ledCode->bind(&dm.dsInkassa, "CODE");
    form->addRow("Расход", ledCode);

    // Money may go to any cashier, also from a cashier who sees only himself.
    ledToPerson = new ui::DbLookupEdit("ledToPerson", panel);
    ledToPerson->setList(&dm.dsPersonAll, "IDPERSON", "PERSONNAME");
    ledToPerson->bind(&dm.dsInkassa, "TOPERSON");
    form->addRow("Передача кассиру", ledToPerson);

    ledToFirm = new ui::DbLookupEdit("ledToFirm", panel);
    ledToFirm->setList(&dm.dsFirm, "IDFIRM", "FIRMNAME");
    ledToFirm->bind(&dm.dsInkassa, "TOFIRM");
    form->addRow("Юр. лицо", ledToFirm);
}

void TfrmInkassa::FormActivate() {
    TdmMain& dm = *dmMain;
    openIfClosed(dm.qryInkassa);
    openIfClosed(dm.qryPerson);
    openIfClosed(dm.qryFirm);
    openIfClosed(dm.qryPersonAll);
    openIfClosed(dm.qryInkassaCode);
}

void TfrmInkassa::btnOKClick() {
    db::Query& inkassa = dmMain->qryInkassa;
    if (!inkassa.editing()) return;
    // What is typed counts, in the focused edit or one left with a text its
    // field refused: the row is refused for that text, not posted without it.
    ui::commitTypedControls(*this, &dmMain->dsInkassa);
    inkassa.post();
}

void TfrmInkassa::btnCancelClick() {
    db::Query& inkassa = dmMain->qryInkassa;
    if (inkassa.editing()) inkassa.cancel();
}

void TfrmInkassa::FormClose() {
    // Everything posted anywhere in the program since the last commit point
    // becomes permanent here, as at every commit point; a sale being entered
    // keeps its own and is kept by its OK, with what waits for it.
    dmMain->commitWork();
}

void TfrmInkassa::closeEvent(QCloseEvent* event) {
    if (!ui::settlePendingRow(dmMain->qryInkassa, [this] { btnOKClick(); })) {
        event->ignore();
        return;
    }
    ui::ChildWindow::closeEvent(event);
}
