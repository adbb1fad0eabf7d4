#pragma once
// The frame of the numbered-template register windows: the period, an
// editable operation box cmbCuponType (empty and nothing chosen at
// creation), optionally the blank-type box DBLookupComboBox2 over the
// blank types' names, and the airline box DBLookupComboBox1 over the
// airlines' codes. Only the boxes' shown texts count; they reach the
// statements as bound values.

#include "platform/ui/bound_controls.h"
#include "platform/ui/controls.h"
#include "reports/common/report_window.h"

namespace registers {

class NumberedRegisterWindow : public TfrmReportWindow {
    Q_OBJECT
public:
    ui::Label* Label5 = nullptr;
    ui::DbLookupEdit* DBLookupComboBox2 = nullptr;
    ui::Label* Label4;
    ui::DbLookupEdit* DBLookupComboBox1;

protected:
    NumberedRegisterWindow(const Form& form, bool blankTypeBox);
    // The airline: chosen while its box shows a code (registers::kAirline);
    // the blank type: chosen while its box shows a name (param::kBlankName).
    void AddParams(reports::Params& params) const override;

    bool airlineChosen() const { return !DBLookupComboBox1->text().isEmpty(); }
    bool operationEmpty() const { return cmbCuponType->currentText().isEmpty(); }
};

}  // namespace registers
