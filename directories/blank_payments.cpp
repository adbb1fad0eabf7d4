/*
 * Builds an MDI directory window over the shared payments dataset: a static configuration
 * describes the grid, and the constructor adds a panel of editors bound to the same data source.
 * Grid and panel therefore work on one current row. Activation opens the payments and the lookup
 * lists, and OK posts the row being edited.
 */
#include "directories/blank_payments.h"

#include <QFormLayout>
#include <QMdiSubWindow>
#include <QTableView>

#include "core/mv_dm.h"
#include "platform/ui/field_link.h"

namespace {

const directories::DirectoryConfig& paymentsConfig() {
    using directories::kReadOnly;
    // Built on the first call and kept for the program's life, so the reference handed to the base
    // constructor stays valid.
    static const directories::DirectoryConfig config{
        "frmBsoInkassa",
        "Поступление платежей",
        &TdmMain::qryBsoInkassa,
        &TdmMain::dsBsoInkassa,
        {},
        {{"IDBSOPAY", "IDBSOPAY", kReadOnly},
         {"БСО", "bsoname"},
         {"Перевозка", "CarryType"},
         {"Дата", "PAYDATE"},
         {"Сумма", "SUMMA"}},
        directories::NavigatorButtons::AllWithoutHints};
    return config;
}

}  // namespace

TfrmBsoInkassa::TfrmBsoInkassa() : TfrmDirectory(paymentsConfig()) {
    TdmMain& dm = *dmMain;
    pnlMain = new QWidget(pnlGrid);
    pnlMain->setObjectName("pnlMain");
    auto* form = new QFormLayout(pnlMain);
    edtPayDate = new ui::DbDateEdit("edtPayDate", pnlMain);
    edtPayDate->bind(&dm.dsBsoInkassa, "PAYDATE");
    form->addRow("Дата", edtPayDate);
    ledBSO = new ui::DbLookupEdit("ledBSO", pnlMain);
    // The list is keyed by IDBSO and shows BSONAME; the payment itself stores the key.
    ledBSO->setList(&dm.dsBSO, "IDBSO", "BSONAME");
    ledBSO->bind(&dm.dsBsoInkassa, "IDBSO");
    form->addRow("БСО", ledBSO);
    cedSumma = new ui::DbCurrencyEdit("cedSumma", pnlMain);
    cedSumma->setAllowEmpty(false);
    cedSumma->bind(&dm.dsBsoInkassa, "SUMMA");
    form->addRow("Сумма", cedSumma);
    ledCarryType = new ui::DbLookupEdit("ledCarryType", pnlMain);
    ledCarryType->setList(&dm.dsCarryType, "IDCARRYTYPE", "CARRYTYPENAME");
    ledCarryType->bind(&dm.dsBsoInkassa, "IDCARRYTYPE");
    form->addRow("Перевозка", ledCarryType);
    gridPanelLayout()->addWidget(pnlMain);
}

void TfrmBsoInkassa::FormCreate() {
    // A window that is never maximised: system menu and minimise button only.
    if (QMdiSubWindow* frame = subWindow())
        frame->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
}

void TfrmBsoInkassa::FormActivate() {
    TdmMain& dm = *dmMain;
    directories::openIfClosed(dataset());
    directories::openIfClosed(dm.qryBSO);
    // Without it the carriage column and its editor would offer no names.
    directories::openIfClosed(dm.qryCarryType);
    dxDBGrid1->view()->viewport()->update();  // the names of the lookups are there now
}

void TfrmBsoInkassa::btnOKClick() {
    // Must come before the state check: a value still being typed in the focused editor would
    // otherwise miss the post.
    ui::commitFocusedControl(&dataSource());
    if (dataset().editing()) dataset().post();
}
