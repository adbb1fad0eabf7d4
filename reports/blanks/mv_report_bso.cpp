#include "reports/blanks/mv_report_bso.h"

#include "core/mv_dm.h"
#include "reports/blanks/blank_movement.h"
#include "reports/common/blank_sections.h"

namespace {

TfrmReportWindow::Form form() {
    TfrmReportWindow::Form f;
    f.name = "frmReportBSO";
    f.caption = "Отчет по  движению БСО по АК";
    f.okName = "BitBtn1";
    f.datePolicy = TfrmReportWindow::DatePolicy::AtCreation;
    return f;
}

}  // namespace

TfrmReportBSO::TfrmReportBSO() : TfrmReportWindow(form()) {
    Label3 = new ui::Label("Label3", "Бланк", this);
    DBLookupComboBox1 = new ui::DbLookupEdit("DBLookupComboBox1", this);
    DBLookupComboBox1->setList(&dmMain->dsBSO, "IDBSO", "BSONAME");
    addControlRow(Label3, DBLookupComboBox1);
    Label4 = new ui::Label("Label4", "Серия", this);
    Edit1 = new ui::Edit("Edit1", this);
    addControlRow(Label4, Edit1);
    chb615 = new ui::CheckBox("chb615", "Исключить 615", this);
    addControl(chb615);
    btnOK->setText("ОК");
}

void TfrmReportBSO::FormCreate() {
    if (!dmMain->qryBSO.active()) dmMain->qryBSO.open();
    TfrmReportWindow::FormCreate();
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
    TfrmReportWindow::AddParams(params);
    params.set(reports::param::kBlank, db::Value(chosenType().value_or(7)));
    params.set(reports::param::kBlankName, DBLookupComboBox1->text().toStdString());
    std::string series = Edit1->text().toStdString();
    params.setFlag(reports::blanks::param::kSeriesGiven, !series.empty());
    params.set(reports::blanks::param::kSeries, db::Value(series));
    params.setFlag(reports::blanks::param::kExclude615, chb615->isChecked());
}
