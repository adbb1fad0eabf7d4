#pragma once
// The blank movement window by blank type ("Отчет по  движению БСО по АК"):
// the period (set once, when the window is made), the blank type, a series
// and "Исключить 615"; OK makes the report in the layout the blank type,
// the series and the settings choose.

#include "reports/common/report_window.h"

class TfrmReportBSO : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportBSO();

    ui::Label* Label4;
    ui::DbLookupEdit* DBLookupComboBox1;
    ui::Edit* Edit1;
    ui::CheckBox* chb615;

protected:
    // Opens the blank-type list, then sets the pickers from the working period.
    void FormCreate() override;
    // Throws std::invalid_argument naming a layout setting that is not a
    // whole number, before any workbook is made.
    std::optional<reports::ReportJob> ChooseReport() override;
    // The chosen blank type (7 when none, as the report has always taken
    // it), its name, the series and the check box.
    void AddParams(reports::Params& params) const override;

private:
    std::optional<int> chosenType() const;
};
