#pragma once
// The blank movement window by cashier ("Отчет по движению бланков"): the
// period (set once, when the window is made) and a cashier; no cashier
// chosen reports the warehouse.

#include "reports/common/report_window.h"

class TfrmReportBSOKasir : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportBSOKasir();

    ui::DbLookupEdit* DBLookupComboBox1;

protected:
    // Opens the cashier and blank-type lists, then sets the pickers.
    void FormCreate() override;
    std::optional<reports::ReportJob> ChooseReport() override;
    // The cashier the list shows (its own choice), or none.
    void AddParams(reports::Params& params) const override;
};
