/*
 * Turns the window's choices into a report job and its params. ChooseReport picks a layout number
 * from the blank type, the series and the settings held in dmMain, and AddParams hands the report
 * the same choices as values. Both read the type through chosenType.
 */
#include "reports/blanks/mv_report_bso.h"

#include "core/mv_dm.h"
#include "reports/blanks/blank_movement.h"
#include "reports/common/blank_sections.h"

TfrmReportBSO::TfrmReportBSO() : BlankTypeWindow("frmReportBSO") {
    chb615 = new ui::CheckBox("chb615", "Исключить 615", this);
    addControl(chb615);
}

std::optional<int> TfrmReportBSO::chosenType() const {
    db::Value key = DBLookupComboBox1->keyValue();
    if (key.isNull()) return std::nullopt;
    return static_cast<int>(key.toInt64());
}

std::optional<reports::ReportJob> TfrmReportBSO::ChooseReport() {
    reports::blanks::LayoutSettings settings{dmMain->ReportMA, dmMain->ReportKA, dmMain->ReportKMV,
                                             dmMain->ReportRZD, dmMain->ReportOP, dmMain->ReportBSO555};
    int layout = reports::blanks::layoutNumber(chosenType(), Edit1->text().toStdString(), settings);
    return reports::blanks::blankMovementJob(layout, dmMain->ReportBSO555);
}

void TfrmReportBSO::AddParams(reports::Params& params) const {
    BlankTypeWindow::AddParams(params);
    // Only the param falls back to 7; ChooseReport passes on an absent type as absent.
    params.set(reports::param::kBlank, db::Value(chosenType().value_or(7)));
    params.set(reports::param::kBlankName, DBLookupComboBox1->text().toStdString());
    std::string series = Edit1->text().toStdString();
    // kSeries is set even when the box is empty, so this flag tells whether a series was entered.
    params.setFlag(reports::blanks::param::kSeriesGiven, !series.empty());
    params.set(reports::blanks::param::kSeries, db::Value(series));
    params.setFlag(reports::blanks::param::kExclude615, chb615->isChecked());
}
