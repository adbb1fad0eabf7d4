#pragma once
// The summary by firm window ("Сводный отчет по организациям"): the period
// (set once, when the window is made), "Формировать" showing the selection
// in the grid (its columns made from the first selection's fields), and
// "Отчет" exporting the selection the grid shows, under the selection's
// own period; with no selection made yet it makes one first. The window
// keeps its selection in a query of its own, which no other window runs.

#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/ui/child_window.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"
#include "reports/common/period.h"

class TfrmSumOrg : public ui::ChildWindow {
    Q_OBJECT
public:
    TfrmSumOrg();

    // "Формировать": the selection of the pickers' period into the grid.
    void BitBtn1Click();
    // "Отчет": the workbook of the selection shown.
    void BitBtn2Click();

    ui::DbGrid* dxDBGrid1;
    QWidget* Panel1;
    ui::Label* Label1;
    ui::DatePicker* dteBegin;
    ui::Label* Label2;
    ui::DatePicker* dteEnd;
    ui::Button* BitBtn1;
    ui::Button* BitBtn2;

protected:
    void FormCreate() override;

private:
    void addColumn(const std::string& field);
    db::Query m_selection;
    db::DataSource m_dsSelection;
    reports::Period m_selected;  // the period of the selection shown
};
