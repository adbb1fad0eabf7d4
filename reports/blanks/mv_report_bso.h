#pragma once
// The blank movement window by blank type ("Отчет по  движению БСО по АК"):
// the period (set once, when the window is made), the blank type, a series
// and "Исключить 615"; OK makes the report in the layout the blank type,
// the series and the settings choose.

#include "reports/blanks/blank_type_window.h"

class TfrmReportBSO : public BlankTypeWindow {
    Q_OBJECT
public:
    TfrmReportBSO();

    ui::CheckBox* chb615;

protected:
    // Throws std::invalid_argument naming a layout setting that is not a
    // whole number, before any workbook is made.
    std::optional<reports::ReportJob> ChooseReport() override;
    // The chosen blank type (7 when none, as the report has always taken
    // it), its name, the series and the check box.
    void AddParams(reports::Params& params) const override;

private:
    std::optional<int> chosenType() const;
};
