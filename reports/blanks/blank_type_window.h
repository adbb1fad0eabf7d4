#pragma once
// The form the blank movement windows by blank type share: the period set
// once, when the window is made; "Бланк" over the blank-type list (opened
// when the window is made) and "Серия"; OK captioned "ОК".

#include "reports/common/report_window.h"

class BlankTypeWindow : public TfrmReportWindow {
    Q_OBJECT
public:
    ui::Label* Label4;
    ui::DbLookupEdit* DBLookupComboBox1;
    ui::Edit* Edit1;

protected:
    // The window's name; the caption is the same on each.
    explicit BlankTypeWindow(const QString& name);
    // Opens the blank-type list, then sets the pickers from the working period.
    void FormCreate() override;
};
