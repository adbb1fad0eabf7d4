#pragma once
// The cashier's day report window ("Отчет за день по кассиру"): the period,
// six lookup boxes (cashier, airline, blank type, operation, carriage, pay
// kind), the choice of all persons or cashiers only, the departure range of
// the detailed form, and "Расшифровка" choosing the detailed form over the
// summary. Each box's choice is its own key and shown text.

#include <QDate>

#include "platform/ui/bound_controls.h"
#include "platform/ui/controls.h"
#include "reports/common/report_controls.h"
#include "reports/common/report_window.h"

class TfrmReport5 : public TfrmReportWindow {
    Q_OBJECT
public:
    TfrmReport5();

    ui::DbLookupEdit* DBLookupComboBox1;  // cashier
    ui::DbLookupEdit* DBLookupComboBox2;  // "АК"
    ui::DbLookupEdit* DBLookupComboBox3;  // "БСО"
    ui::DbLookupEdit* DBLookupComboBox4;  // "Тип операции"
    ui::DbLookupEdit* DBLookupComboBox5;  // "Вид перевозки"
    ui::DbLookupEdit* DBLookupComboBox6;  // "Вид оплаты"
    reports::RadioGroup* rgpPerson;       // "Выборка": "Общая", "Кассиры"
    ui::CheckBox* CheckBox1;              // "Расшифровка"
    ui::GroupBox* GroupBox1;              // "Дата вылета"
    ui::DbDateEdit* dedDepB;
    ui::DbDateEdit* dedDepE;

protected:
    std::optional<reports::ReportJob> ChooseReport() override;
    void AddParams(reports::Params& params) const override;
};
