#pragma once
// The windows of the partner packs: Ровенд, ТЗЛ and the КМВ register of
// Кордис-И. Each is a TfrmReportWindow with its own selectors; ChooseReport
// picks the definition, AddParams adds the window's own choices.

#include "reports/common/report_window.h"

// Ровенд's settlement letter over the airline 7J.
class TfrmReportRovendRP : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportRovendRP();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
};

// Ровенд's local airlines report.
class TfrmReportRovendVVL : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportRovendVVL();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
};

// ТЗЛ's sub-agent report.
class TfrmReportTZL_sub : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportTZL_sub();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
};

// ТЗЛ's monthly cash report: a point of sale (cmbKassa), a cashier
// (cmbKassir), a month (cmbMonth) and a year (spedtYear); no date pickers.
class TfrmReportKassaTZL : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportKassaTZL();

    ui::DbLookupEdit* cmbKassa;
    ui::DbLookupEdit* cmbKassir;

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
};

// ТЗЛ's statement of how one cash desk's takings divided over a month: a
// point of sale (cmbKassa), a month (cmbMonth) and a year (spedtYear).
class TfrmReportSpravkaTZL : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportSpravkaTZL();

    ui::DbLookupEdit* cmbKassa;

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
};

// Ровенд's 7J register: "Продажа", "Возврат", "Обмен" and the carriage group.
class TfrmReportCupon7J : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportCupon7J();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
    void AddParams(reports::Params& params) const override;
};

// Ровенд's pack register: the carriage group; the operation list is shown
// disabled and never read.
class TfrmReportReestrRovend : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportReestrRovend();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
};

// Ровенд's clearing-house register: the operation, an optional airline of
// the window's own list (DBLookupComboBox2) and the carriage group.
class TfrmReportRovendTKP : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportRovendTKP();

    ui::DbLookupEdit* DBLookupComboBox2;

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
    void AddParams(reports::Params& params) const override;
};

// The КМВ register of Кордис-И: the blank type of [Report] KMV;
// "Продажа и Аннулирование" on its own template, "Возврат" and "Обмен" on
// ВимАвиа's, the empty fourth item nothing.
class TfrmReportCupon423 : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportCupon423();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
    // Throws std::invalid_argument when the setting is not a whole number.
    void AddParams(reports::Params& params) const override;
};

// ТЗЛ's registers: one of six in rgReestr, a blank type in cmbBSO.
class TfrmReportCuponTZL_PP : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportCuponTZL_PP();

    reports::RadioGroup* rgReestr;
    ui::DbLookupEdit* cmbBSO;

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
};

// Ровенд's clearing-house settlement report.
class TfrmReportTKPRovend : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportTKPRovend();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
};
