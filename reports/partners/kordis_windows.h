#pragma once
// The letter windows of the Кордис-И, Брилон and ТЗЛ packs. Each binds its blank
// type into its own run and leaves TdmMain.ReportKMV as the settings file
// gave it, so the КМВ register and the blank-movement report always read
// the configured blank type.

#include "reports/common/report_window.h"

// "Ежедекадный отчет ТКП": the clearing-house blanks.
class TfrmReportTKP_Kordis : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportTKP_Kordis();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
};

// "Расчетное письмо АК КМВ": RadioGroup1 "Вид БСО" chooses "ТКП" (blank
// type 2) or "КМВ" (the blank type of [Report] KMV, read at every press).
class TfrmReport423 : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReport423();

    reports::RadioGroup* RadioGroup1;

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
    // Throws std::invalid_argument when KMV is not a whole number.
    void AddParams(reports::Params& params) const override;
};

// "Расчетное письмо АК ГазПромАвиа": the blank type of [Report] ReportOP.
class TfrmReportOP : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportOP();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
    void AddParams(reports::Params& params) const override;
};

// "Расчетное письмо" of ТЗЛ: blank types 9 and 2.
class TfrmReportTZL_RP : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportTZL_RP();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
};
