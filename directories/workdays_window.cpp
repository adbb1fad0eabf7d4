/*
 * Builds the working-days window over the shared datasets of dmMain: the navigator, the grid and
 * the two field editors are bound to the same source, dsWorkDays, so they all work on the current
 * row of qryWorkDays. Activation opens the datasets, and the navigator starts an insert, an edit
 * or a delete. A pending row is then written by OK, dropped by Cancel, or settled when the window
 * is asked to close. The window keeps no row state of its own; whether something is pending is
 * read from the dataset each time.
 */
#include "directories/workdays_window.h"

#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/mv_dm.h"
#include "platform/ui/field_link.h"
#include "platform/ui/pending_row.h"

TfrmWorkDays::TfrmWorkDays() : ui::ChildWindow("frmWorkDays") {
    TdmMain& dm = *dmMain;
    setWindowTitle("Табель");
    auto* layout = new QVBoxLayout(this);

    using B = ui::DbNavigator::Button;
    DBNavigator1 = new ui::DbNavigator("DBNavigator1", this);
    // No post button: posting is the OK button's.
    DBNavigator1->setVisibleButtons(
        {B::First, B::Prior, B::Next, B::Last, B::Insert, B::Delete, B::Edit, B::Cancel, B::Refresh});
    DBNavigator1->setHints({"В начало", "Предыдущая", "Следующая", "В конец", "Вставка", "Удаление",
                            "Редактирование", "Запись", "Отмена", "Обновить"});
    DBNavigator1->setConfirmDelete(true);
    DBNavigator1->bind(&dm.dsWorkDays);
    // The handler tests for the Insert state, so it counts on the navigator having already begun
    // the new row when onClick runs.
    DBNavigator1->onClick = [this](B button) { DBNavigator1Click(button); };
    layout->addWidget(DBNavigator1);

    dxDBGrid1 = new ui::DbGrid("dxDBGrid1", this);
    dxDBGrid1->addColumn("IDWORKDAYS", "№");
    dxDBGrid1->addColumn("lkpPersonName", "Кассир");
    dxDBGrid1->addColumn("WORKDATE", "Рабочий день");
    dxDBGrid1->setHeaderSorting(true);
    dxDBGrid1->bind(&dm.dsWorkDays);
    dxDBGrid1->sortBy("lkpPersonName");
    layout->addWidget(dxDBGrid1, 1);

    auto* form = new QFormLayout;
    dedWorkDate = new ui::DbDateEdit("dedWorkDate", this);
    dedWorkDate->bind(&dm.dsWorkDays, "WORKDATE");
    form->addRow("Дата\nпоступления", dedWorkDate);
    ledPerson = new ui::DbLookupEdit("ledPerson", this);
    // The list shows PERSONNAME but the row stores the IDPERSON picked; the names come from the
    // dataset behind dsPerson, which is opened only on activation.
    ledPerson->setList(&dm.dsPerson, "IDPERSON", "PERSONNAME");
    ledPerson->bind(&dm.dsWorkDays, "IDPERSON");
    form->addRow("Касир", ledPerson);
    layout->addLayout(form);

    auto* buttons = new QHBoxLayout;
    btnOK = new ui::Button("btnOK", "OK", this);
    btnOK->setToolTip("Добавить рабочий день");
    btnOK->onClick = [this] { btnOKClick(); };
    btnCancel = new ui::Button("btnCancel", "Отмена", this);
    btnCancel->setToolTip("Отмена");
    btnCancel->onClick = [this] { btnCancelClick(); };
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
}

void TfrmWorkDays::FormActivate() {
    TdmMain& dm = *dmMain;
    if (!dm.qryPerson.active()) dm.qryPerson.open();
    if (!dm.qryWorkDays.active()) dm.qryWorkDays.open();
    // A day being typed stays as typed: a move would post it.
    if (!dm.qryWorkDays.editing()) dm.qryWorkDays.last();
}

bool TfrmWorkDays::FormCloseQuery() {
    // Saving goes through btnOKClick rather than a bare post, so that text still in the focused
    // editor is saved too.
    return ui::settlePendingRow(dmMain->qryWorkDays, [this] { btnOKClick(); });
}

// A new working day starts on today's date. Existing rows are never given
// today's date just because the window was activated on them.
void TfrmWorkDays::DBNavigator1Click(ui::DbNavigator::Button button) {
    db::Query& workDays = dmMain->qryWorkDays;
    // The state is checked as well as the button: if the insert did not start, the current row is
    // an existing one and must keep its date.
    if (button != ui::DbNavigator::Button::Insert || workDays.state() != db::DatasetState::Insert)
        return;
    const QDate today = QDate::currentDate();
    db::Field& workDate = workDays.fieldByName("WORKDATE");
    // Only an empty date is filled, so a value the new row already has stays.
    if (workDate.isNull())
        workDate.setAsDateTime(db::DateTime::date(today.year(), today.month(), today.day()));
}

void TfrmWorkDays::btnOKClick() {
    db::Query& workDays = dmMain->qryWorkDays;
    if (!workDays.editing()) return;
    // Must come before post: what was typed in the editor that still has the focus may not be in
    // the row yet, and post would write the row without it.
    ui::commitFocusedControl(&dmMain->dsWorkDays);
    workDays.post();
}

void TfrmWorkDays::btnCancelClick() {
    db::Query& workDays = dmMain->qryWorkDays;
    // With nothing pending there is nothing to undo, so a click leaves the dataset untouched.
    if (workDays.editing()) workDays.cancel();
}
