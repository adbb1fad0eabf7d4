/*
 * Turns a DirectoryConfig into a working window: a navigator and a grid over one dataset held by
 * dmMain, with OK and Cancel beneath. The configuration names the dataset and its source as member
 * pointers, so navigator, grid and buttons work on the same shared rows and current row.
 * Activation opens what is closed, helper datasets first. Typing leaves a pending row in the
 * dataset, which OK posts, Cancel drops and the close query asks about. dmMain must exist before a
 * window is constructed.
 */
#include "directories/directory_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableView>
#include <set>

#include "core/mv_dm.h"
#include "core/mv_main.h"
#include "platform/ui/field_link.h"

namespace directories {

// Keeps the "no empty value" columns from holding NULL: a value emptied in
// the grid is stored as 0, as the grid's number editor does.
class TfrmDirectory::NoEmptyGuard final : private db::DatasetObserver {
public:
    NoEmptyGuard(db::DataSource& source, std::set<std::string> fields)
        : m_source(&source), m_fields(std::move(fields)) {
        m_source->addObserver(this);
    }
    ~NoEmptyGuard() override {
        // The source may die before the window; dataSourceDestroyed() then clears the pointer, and
        // there is nothing left to unregister from.
        if (m_source) m_source->removeObserver(this);
    }
    NoEmptyGuard(const NoEmptyGuard&) = delete;
    NoEmptyGuard& operator=(const NoEmptyGuard&) = delete;

private:
    // Works on the pending row while the field changes, so a cleared PERSENT is already 0 when it
    // is posted. If setting the 0 is reported here in turn, the field is no longer NULL and the
    // chain ends.
    void fieldChanged(db::Dataset& dataset, db::Field& field) override {
        if (dataset.editing() && field.isNull() && m_fields.count(field.name()))
            field.setValue(db::Value(0));
    }
    void dataSourceDestroyed(db::DataSource&) override { m_source = nullptr; }

    db::DataSource* m_source;
    std::set<std::string> m_fields;
};

TfrmDirectory::TfrmDirectory(const DirectoryConfig& config)
    : ui::ChildWindow(config.formName), m_config(config) {
    setWindowTitle(QString::fromUtf8(config.caption));
    auto* layout = new QVBoxLayout(this);

    pnlGrid = new QWidget(this);
    pnlGrid->setObjectName("pnlGrid");
    m_gridLayout = new QVBoxLayout(pnlGrid);
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    DBNavigator = new ui::DbNavigator("DBNavigator", pnlGrid);
    buildNavigator();
    dxDBGrid1 = new ui::DbGrid("dxDBGrid1", pnlGrid);
    addColumns(*dxDBGrid1, config.columns);
    dxDBGrid1->setReadOnly(!config.editInPlace);
    dxDBGrid1->setHeaderSorting(true);
    if (config.fillWidth)
        dxDBGrid1->view()->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    dxDBGrid1->bind(&dataSource());
    if (config.sortedBy) dxDBGrid1->sortBy(config.sortedBy);
    m_lookupEditor = new LookupCellEditor(*dxDBGrid1);
    m_gridLayout->addWidget(DBNavigator);
    m_gridLayout->addWidget(dxDBGrid1, 1);
    layout->addWidget(pnlGrid, 1);

    pnlButton = new QWidget(this);
    pnlButton->setObjectName("pnlButton");
    auto* buttons = new QHBoxLayout(pnlButton);
    buttons->addStretch();
    btnOK = new ui::Button("btnOK", "OK", pnlButton);
    btnOK->onClick = [this] { btnOKClick(); };
    btnCancel = new ui::Button("btnCancel", "Отмена", pnlButton);
    btnCancel->onClick = [this] { btnCancelClick(); };
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addWidget(pnlButton);

    // The guard is created just for configurations with a kNoEmpty column. It watches the data
    // source by field name, so it also covers a field emptied outside this grid.
    std::set<std::string> noEmpty;
    for (const DirectoryColumn& c : config.columns)
        if (c.flags & kNoEmpty) noEmpty.insert(c.field);
    if (!noEmpty.empty()) m_noEmpty = std::make_unique<NoEmptyGuard>(dataSource(), noEmpty);
    // Other windows type rows of shared directories too (a firm added in the
    // sale window): the close asks about a row begun here alone.
    m_rowBegun = std::make_unique<ui::RowBegunHere>(
        dataSource(), [this] { return frmMain && frmMain->activeChild() == this; });
}

// Runs while the grid still exists: Qt deletes the child widgets later, in the base class
// destructor.
TfrmDirectory::~TfrmDirectory() { m_lookupEditor->detach(); }

db::Query& TfrmDirectory::dataset() const { return dmMain->*(m_config.dataset); }

db::DataSource& TfrmDirectory::dataSource() const { return dmMain->*(m_config.source); }

void TfrmDirectory::buildNavigator() {
    using B = ui::DbNavigator::Button;
    DBNavigator->bind(&dataSource());
    switch (m_config.navigator) {
        case NavigatorButtons::NoPost:
            DBNavigator->setVisibleButtons(
                {B::First, B::Prior, B::Next, B::Last, B::Insert, B::Delete, B::Edit, B::Cancel,
                 B::Refresh});
            break;
        case NavigatorButtons::NoPostNoDelete:
            DBNavigator->setVisibleButtons(
                {B::First, B::Prior, B::Next, B::Last, B::Insert, B::Edit, B::Cancel, B::Refresh});
            break;
        case NavigatorButtons::AllWithoutHints:
            DBNavigator->setHints(QStringList(ui::DbNavigator::kButtonCount, QString()));
            break;
    }
}

// Each flag is tested on its own, so kCheck | kHidden gives a check box column that is not shown.
// kNoEmpty has no effect here; the constructor handles it for the configured columns.
void TfrmDirectory::addColumns(ui::DbGrid& grid, const std::vector<DirectoryColumn>& columns) {
    for (const DirectoryColumn& c : columns) {
        ui::DbGridColumn& column = grid.addColumn(c.field, QString::fromUtf8(c.caption));
        if (c.flags & kReadOnly) column.setReadOnly(true);
        if (c.flags & kCheck) column.setKind(ui::ColumnKind::Check);
        if (c.flags & kTwoDecimals) column.setDisplayFormat("0.00");
        if (c.flags & kHidden) column.setVisible(false);
    }
}

void TfrmDirectory::openFirstDatasets() {
    for (db::Query TdmMain::*member : m_config.openFirst) openIfClosed(dmMain->*member);
}

// Finds the helpers through the grid columns: a column whose field is a lookup field leads to the
// dataset behind it. Columns without a field in the dataset, and grids without a dataset, are
// passed over.
void TfrmDirectory::openLookupDatasets(const std::vector<ui::DbGrid*>& more) {
    std::vector<ui::DbGrid*> grids{dxDBGrid1};
    grids.insert(grids.end(), more.begin(), more.end());
    for (ui::DbGrid* grid : grids) {
        db::Dataset* set = grid->dataSource() ? grid->dataSource()->dataset() : nullptr;
        if (!set) continue;
        for (int c = 0; c < grid->columnCount(); ++c) {
            const db::Field* field = set->findField(grid->column(c).fieldName());
            if (field && field->isLookup() && field->lookup().lookupDataset)
                openIfClosed(*field->lookup().lookupDataset);
        }
    }
}

void TfrmDirectory::FormActivate() {
    openFirstDatasets();
    openLookupDatasets();
    openIfClosed(dataset());
}

bool TfrmDirectory::FormCloseQuery() {
    // btnOKClick() is virtual, so a row saved from this question goes through the derived window's
    // own OK.
    if (!m_rowBegun->here()) return true;
    return ui::settlePendingRow(dataset(), [this] { btnOKClick(); });
}

void TfrmDirectory::btnOKClick() {
    db::DataSource& source = dataSource();
    // A value still being typed must reach the row before the state is read, or it would be
    // missing from the post.
    ui::commitFocusedControl(&source);
    if (source.state() == db::DatasetState::Edit) dataset().post();
    if (source.state() == db::DatasetState::Insert) dataset().post();
}

void TfrmDirectory::btnCancelClick() {
    if (dataSource().dataset() && dataSource().dataset()->editing()) dataset().cancel();
}

}  // namespace directories
