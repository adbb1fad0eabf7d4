/*
 * Fills the form description that the letter windows' constructors pass to their TfrmReportWindow
 * base.
 */
#include "reports/letters/letter_window.h"

namespace letters {

TfrmReportWindow::Form letterForm(const char* name, const char* caption) {
    TfrmReportWindow::Form form;
    form.name = name;
    form.caption = caption;
    form.okName = "BitBtn1";
    return form;
}

}  // namespace letters
