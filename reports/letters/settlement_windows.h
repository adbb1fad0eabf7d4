#pragma once
// The settlement letter windows of the airlines, the railway, the airport
// and the clearing house. Each is the letter window of TfrmReportWindow with
// its own selectors; ChooseReport picks the letter's layout, AddParams adds
// its blank type.

#include "reports/common/report_window.h"

// Энкор: blank type 13, the two-column letter.
class TfrmReport816 : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReport816();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
    void AddParams(reports::Params& params) const override;
};

// ВладивостокАвиа: the blank type of [Database] VA; [Report] Report277 = 1
// chooses the second layout, narrowed by rgpCarry ("Общий", "ВВЛ", "МВЛ").
class TfrmReport277 : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReport277();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
    // Throws std::invalid_argument when VA is not a whole number.
    void AddParams(reports::Params& params) const override;
};

// The general letter: the blank-type list (none chosen: every blank type)
// and "ИНТ отдельно".
class TfrmReportAll : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportAll();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
};

// Сибирь: blank type 5 and "ИНТ отдельно".
class TfrmReportS7 : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportS7();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
};

// Пулково: blank type 15.
class TfrmReportPL : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportPL();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
};

// ВимАвиа: the blank type of [Report] NN and the clearing-house coupons of "NN".
class TfrmReport823 : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReport823();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
    // Throws std::invalid_argument when NN is not a whole number.
    void AddParams(reports::Params& params) const override;
};

// The clearing-house report: a pair of rows per airline on blank type 2.
class TfrmReportTKPcupon : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportTKPcupon();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
};

// Аэрофлот: blank type 1, the carriage type of rgpCarry ("МВЛ", "ВВЛ",
// "ИНТ"); [Report] ReportRSU = 1 chooses the first variant.
class TfrmReportSU : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportSU();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
};

// ТрансАэро: the blank type of [Report] UN; [Report] Report277 = 1 chooses
// the one-column layout narrowed by rgpCarry ("Общий", "ВВЛ", "МВЛ").
class TfrmReportUN : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportUN();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
    // Throws std::invalid_argument when UN is not a whole number.
    void AddParams(reports::Params& params) const override;
};

// The railway: the blank-type list (none chosen: every blank type); its
// "ИНТ отдельно" changes nothing, as offices have always had it.
class TfrmReportRZD : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportRZD();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
};

// The airport: the blank types REPORT lists under code 1.
class TfrmReportAero : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportAero();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
};

// ДАЛ: blank type 4 over the sales themselves.
class TfrmReport42 : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReport42();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
};

// КрасЭйр: blank type 11; its OK button is "btnOK".
class TfrmReportl499 : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportl499();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
};

// УралАвиа: rgpCarry "Вид перевозки" ("ВВЛ", "МВЛ", "ИНТ"); [Database]
// ReportU6 chooses blank type 22 over 12, Afes the layout without the rows
// of fees and fuel.
class TfrmReportU6 : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportU6();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
    void AddParams(reports::Params& params) const override;
};

// Самара: blank type 3.
class TfrmReport43 : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReport43();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
};

// Орисант: blank types 1 and 2; [Report] Report4 chooses the newer template.
class TfrmReport4 : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReport4();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
    void AddParams(reports::Params& params) const override;
};

// Дальавиа: blank type 9 in the layout of [Report] ReportAP.
class TfrmReportX8 : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReportX8();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
};

// Ангара: blank type 6 in the layout of [Report] ReportAP.
class TfrmReport41 : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReport41();

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
};
