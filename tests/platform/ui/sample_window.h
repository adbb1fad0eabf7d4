#pragma once
// A small sale-like window over an embedded database, built the way the
// program's windows are: a data module with datasets and data sources, and a
// child window whose controls carry their names and bind to the sources.

#include <memory>
#include <string>
#include <vector>

#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "platform/ui/bound_controls.h"
#include "platform/ui/child_window.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"
#include "platform/ui/navigator.h"

namespace ui_test {

// The datasets the window binds to (the program keeps them in its data module).
struct SampleData {
    explicit SampleData(const std::string& databaseFile);
    ~SampleData();

    std::unique_ptr<db::Connection> connection;
    std::unique_ptr<db::Transaction> work;
    db::UpdateSql sellUpdate;
    db::Query qrySell;
    db::Query qryPayType;
    db::DataSource dsSell;
    db::DataSource dsPayType;
};

// Builds the sample database (tables, a generator, a few rows) in a new file.
void createSampleDatabase(const std::string& databaseFile);

class TfrmSample : public ui::ChildWindow {
public:
    explicit TfrmSample(SampleData& data);

    // What the handlers saw, in order.
    std::vector<std::string> journal;
    int activations = 0;

    ui::PageControl* PageControl;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    ui::DbEdit* edtPasName;
    ui::DbCurrencyEdit* dedPrice;
    ui::DbLookupEdit* dedPayType;
    ui::DbDateEdit* dxDBDateEdit1;
    ui::DbCheckEdit* dxDBCheckEdit1;
    ui::Edit* edtNotes;
    ui::GroupBox* GroupBox1;
    ui::Label* lblReadOnly;
    ui::CheckBox* cbxFilter;
    ui::DbGrid* dxDBGrid;
    ui::DbNavigator* DBNavigator;

protected:
    void FormCreate() override;
    void FormActivate() override;

private:
    void edtPasNameExit();
    void dedPayTypeChange();
    void DBNavigatorClick(ui::DbNavigator::Button button);
    void cbxFilterClick();

    SampleData& m_data;
};

}  // namespace ui_test
