#pragma once
// The form every settlement letter window shares.

#include "reports/common/report_window.h"

namespace letters {

// A letter window's form: the period pickers and the OK button "BitBtn1".
TfrmReportWindow::Form letterForm(const char* name, const char* caption);

}  // namespace letters
