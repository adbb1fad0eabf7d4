#pragma once
// The directory window: a grid over one shared dataset of the data module,
// a navigator bar above it and OK/Cancel below. Every reference directory is
// this window with a configuration (caption, dataset, the datasets opened
// first, columns, navigator buttons); the windows with behaviour of their own
// derive from it and override what differs.
//
// A row posted or deleted here is committed at once by the data module.

#include <QVBoxLayout>
#include <QWidget>
#include <memory>
#include <vector>

#include "directories/dataset_helpers.h"
#include "directories/lookup_cell_editor.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/ui/child_window.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"
#include "platform/ui/navigator.h"
#include "platform/ui/pending_row.h"

class TdmMain;

namespace directories {

// How a grid column shows and takes its field; flags combine.
enum ColumnFlag : unsigned {
    kPlain = 0,
    kReadOnly = 1u << 0,     // cannot be typed into
    kCheck = 1u << 1,        // a check box: ticked "1", cleared "0"
    kTwoDecimals = 1u << 2,  // a number shown with two decimals
    kNoEmpty = 1u << 3,      // an emptied value is stored as 0
    kHidden = 1u << 4,
};

struct DirectoryColumn {
    const char* caption;
    const char* field;  // a field of the dataset (a lookup field shows a name)
    unsigned flags = kPlain;
};

enum class NavigatorButtons {
    NoPost,          // first .. refresh without post; hints shown
    NoPostNoDelete,  // the same without delete: rows are never deleted here
    AllWithoutHints, // all ten buttons, post included; no hints shown
};

struct DirectoryConfig {
    const char* formName;  // the window's objectName
    const char* caption;
    db::Query TdmMain::*dataset;
    db::DataSource TdmMain::*source;
    // Opened at every activation before the grid's dataset, in this order,
    // each only if closed.
    std::vector<db::Query TdmMain::*> openFirst;
    std::vector<DirectoryColumn> columns;
    NavigatorButtons navigator = NavigatorButtons::NoPost;
    bool editInPlace = true;
    bool fillWidth = false;            // the columns share the grid's width
    const char* sortedBy = nullptr;    // the grid starts sorted on this field
};

class TfrmDirectory : public ui::ChildWindow {
    Q_OBJECT
public:
    // Builds the window from `config` (which must outlive it). Needs dmMain.
    explicit TfrmDirectory(const DirectoryConfig& config);
    ~TfrmDirectory() override;

    const DirectoryConfig& config() const { return m_config; }
    db::Query& dataset() const;
    db::DataSource& dataSource() const;
    LookupCellEditor& lookupEditor() const { return *m_lookupEditor; }

    // OK: posts a pending edit, then a pending insert; nothing without one.
    // Throws db::Error when the post is refused (the row stays pending).
    virtual void btnOKClick();
    // Cancel: drops a pending edit or insert; nothing without one.
    void btnCancelClick();

    QWidget* pnlGrid;
    ui::DbNavigator* DBNavigator;
    ui::DbGrid* dxDBGrid1;
    QWidget* pnlButton;
    ui::Button* btnOK;
    ui::Button* btnCancel;

protected:
    // Opens the datasets named to be opened first, then the datasets behind
    // the lookup columns, then the grid's dataset; an open one keeps its
    // rows, current row and pending change.
    void FormActivate() override;
    // A row begun in this window and still typed is not lost silently at
    // its close: saved by OK, dropped, or the window kept open, as the user
    // answers. A row another window types in the dataset is left alone.
    bool FormCloseQuery() override;

    void openFirstDatasets();
    // The lookup datasets of the grid's columns (and of `more` grids) that are closed.
    void openLookupDatasets(const std::vector<ui::DbGrid*>& more = {});
    // The layout of pnlGrid: navigator, grid, and what a window adds below.
    QVBoxLayout* gridPanelLayout() const { return m_gridLayout; }
    // Shows `grid`'s columns as a configuration lists them.
    static void addColumns(ui::DbGrid& grid, const std::vector<DirectoryColumn>& columns);

private:
    class NoEmptyGuard;
    void buildNavigator();

    const DirectoryConfig& m_config;
    QVBoxLayout* m_gridLayout;
    std::unique_ptr<NoEmptyGuard> m_noEmpty;
    std::unique_ptr<ui::RowBegunHere> m_rowBegun;
    LookupCellEditor* m_lookupEditor;
};

}  // namespace directories
