#pragma once
// TfrmOstatok, "Остатки по касиру": one cashier's cash on one day. The
// cash he held when the day began, the cash taken that day ("Нал"), what
// was taken by payment order and by travel voucher, the day's cash
// movements (handed in less received), the cash held at the day's end, and
// the day's ticket counts; and the cashier's day report on
// "Отчет кассира.xlt". The window only reads the database.
//
// The cash figures are the cash desk's one rule (cash_desk.h), the same the
// cashier's day report shows, so a day's closing figure is the next day's
// opening one. Every row counts on its own calendar day, whatever its time.

#include <optional>
#include <string>

#include "platform/db/value.h"
#include "platform/ui/bound_controls.h"
#include "platform/ui/child_window.h"
#include "platform/ui/controls.h"

class TfrmOstatok : public ui::ChildWindow {
    Q_OBJECT
public:
    // The template of the day report.
    static constexpr const char* kTemplateName = "Отчет кассира.xlt";

    // Builds the controls; opens nothing. dmMain must exist.
    TfrmOstatok();

    // The calculation for the chosen day and cashier, in the shared
    // transaction: fills every box.
    // Shows "Выберите кассира." and computes nothing when no cashier is
    // chosen. Throws db::Error when a statement fails (boxes filled so far
    // keep their new texts).
    void btnOkClick();
    // Calculates (as btnOkClick) and writes the day report from that
    // calculation: the header, the day's sales per blank type, operation and
    // pay kind, and the cash the cashier handed in that day. The workbook is
    // saved under Reports/ and shown. Does nothing more when no cashier is
    // chosen or the template cannot be opened (the user has been told).
    // Throws db::Error and what the report facade throws.
    void btnReportClick();

    // The opening balance of this window's last calculation (0 before one).
    double openingBalance() const { return m_openingBalance; }

    ui::Label* Label1;
    ui::DatePicker* dteBegin;                 // "На дату"
    ui::Label* Label2;
    ui::DbLookupEdit* DBLookupComboBox1;      // "Кассир"
    ui::GroupBox* GroupBox2;                  // "Наличность"
    ui::Label* Label3;
    ui::Edit* edtOstIn;                       // "Остаток на начало"
    ui::GroupBox* GroupBox3;                  // "Приход"
    ui::Label* Label11;
    ui::Edit* edtNal;                         // "Нал"
    ui::Label* Label12;
    ui::Edit* edtPP;                          // "п/п"
    ui::Label* Label13;
    ui::Edit* edtVT;                          // "ВТ"
    ui::Label* Label14;
    ui::Edit* edtVZ;                          // "ВЗ": no figure is defined for it
    ui::Label* Label5;
    ui::Edit* edtInkassa;                     // "Инкасация"
    ui::Label* Label6;
    ui::Edit* edtOstOut;                      // "Остаток"
    ui::GroupBox* GroupBox1;                  // "Кол-во авиабилетов"
    ui::Label* Label7;
    ui::Edit* edtSell;                        // "Продано"
    ui::Label* Label8;
    ui::Edit* edtNull;                        // "Анулировано"
    ui::Label* Label101;
    ui::Edit* edtReturn;                      // "Возврат"
    ui::Label* Label10;
    ui::Edit* edtK95;                         // "К-95"
    ui::Button* btnOk;
    ui::Button* btnReport;

protected:
    // Opens the person list; the day starts as today.
    void FormCreate() override;
    // Opens the person list again when a commit elsewhere has closed it.
    void FormActivate() override;

private:
    struct Inputs {
        db::DateTime day;      // midnight of the chosen day
        db::DateTime nextDay;  // midnight of the day after
        std::int64_t person;
        std::string personName;
    };
    void buildControls();
    std::optional<Inputs> chosenInputs() const;
    void calculate(const Inputs& in);
    void fillCounts(const Inputs& in);
    void fillOrderTakings(const Inputs& in);
    void writeReport(const Inputs& in);
    void writeCollections(const Inputs& in);
    void writeSales(const Inputs& in);

    double m_openingBalance = 0.0;
};
