#pragma once
// The common base of the report windows (letters and registers): a small
// child window with the period pickers, the window's selectors and an OK
// button that builds one workbook from a template.
//
// Activation, every time the window becomes the active child: the window's
// lookup datasets are opened when closed; the pickers are set as the
// window's date policy says (by default from the working period,
// TdmMain.DateBegin, DateEnd); the carriage group follows
// TdmMain.ReportCarryType as the window's policy says. A period text that is
// not a date fails the activation there (the error is shown, the pickers
// keep what they had). Closing the window frees it.
//
// OK: the hourglass for the whole run; the window chooses the report
// (nothing chosen: nothing is opened); the reports' own read-committed,
// read-only transaction starts; the template is opened (a failure ends the
// run with its one message); the report fills it; the workbook is saved
// under Reports/ and handed to the desktop.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/dataset.h"
#include "platform/ui/bound_controls.h"
#include "platform/ui/child_window.h"
#include "platform/ui/controls.h"
#include "reports/common/definition.h"
#include "reports/common/report_controls.h"
#include "reports/common/report_run.h"

class TfrmReportWindow : public ui::ChildWindow {
    Q_OBJECT
public:
    // What TdmMain.ReportCarryType does to the carriage group on activation.
    enum class CarriagePolicy {
        LeaveAsForm,            // nothing
        DisableWhenCarryTypeSet,  // disabled while the setting is on (and stays so)
        EnableUnlessCarryTypeSet, // enabled unless the setting is on
    };

    // When the pickers are set, and to what.
    enum class DatePolicy {
        EveryActivation,       // the working period, on every activation
        TodayEveryActivation,  // today, on every activation
        AtCreation,            // the working period, once when the window is created
        None,                  // never: the window's dates are the user's alone
    };

    // A lookup box over one of the data module's directories. Its list
    // dataset is opened on activation. The run reads the box's own choice,
    // never the directory's current row that another window may move:
    // <param> its key (only when one is chosen), <param>Name its text ("" for
    // none) and <param>Chosen whether one is chosen.
    struct LookupBox {
        enum class List { Place, Person, BSO, AirCompany };
        QString name;       // objectName ("cmbKassa")
        QString labelName;  // its label's objectName ("Label3")
        QString caption;    // the label's caption ("Касса")
        List list = List::BSO;
        std::string param;
    };

    // The form of one window.
    struct Form {
        QString name;     // objectName ("frmReportKU")
        QString caption;  // the window's caption
        QString okName = "btnOK";  // the OK button's name ("BitBtn1" on some windows)
        QStringList variants;       // items of cmbCuponType; none: no list
        QStringList carriageItems;  // items of rgpCarry; none: no group
        QString carriageCaption = "Вид перевозки";
        bool carriageVisible = true;
        bool carriageEnabled = true;  // as the form has it
        CarriagePolicy carriagePolicy = CarriagePolicy::LeaveAsForm;
        std::vector<db::Dataset*> lookups;  // opened on activation, in order, when closed
        DatePolicy datePolicy = DatePolicy::EveryActivation;
        // One date: dteBegin alone, under `Label2` with this caption (Label1
        // and dteEnd are not made); the period is that one day.
        QString singleDateCaption;
        bool intApart = false;   // the check box chbFlag_INT "ИНТ отдельно", unticked at first
        bool blankList = false;  // Label3 "БСО" and DBLookupComboBox3 over TdmMain.dsBSO
        // A calendar month in place of the pickers: Label1 "Месяц" with
        // cmbMonth (the twelve months, none chosen at first) and Label2 "Год"
        // with spedtYear (2008 to 2100, 2008 at first). The period is the
        // chosen month, its real last day included; with no month chosen OK
        // makes nothing. The date policy is not used.
        bool monthPeriod = false;
        // Lookup boxes over the data module's directories, each above the OK
        // button in this order (see LookupBox).
        std::vector<LookupBox> lookupBoxes;
    };

    explicit TfrmReportWindow(const Form& form);

    // The OK handler: see above. Throws what the report throws (a database
    // error, a field the result lacks); the workbook written so far is saved.
    void RunReport();

    // prefix + the first day + joint + the last day ("dd.mm.yyyy").
    std::string PeriodText(std::string_view prefix, std::string_view joint = " по ") const;
    // The period line on SellDate ("c.SellDate" with qualifier "c."): both
    // days whole, the dates bound.
    static reports::SqlLine PeriodClause(const std::string& qualifier = "");
    // Opens templates/<fileName> under the current folder; false after the
    // one message when it cannot be opened.
    static bool OpenTemplate(const std::string& fileName);
    // The period of the pickers, or of the chosen month. Throws
    // std::logic_error on a month window with no month chosen.
    reports::Period period() const;
    // The window's lookup box of that objectName. Throws std::out_of_range
    // when the form has none.
    ui::DbLookupEdit* lookupBoxNamed(const QString& name) const;

    ui::Label* Label1 = nullptr;
    ui::DatePicker* dteBegin = nullptr;  // none on a month window
    ui::Label* Label2;
    ui::DatePicker* dteEnd = nullptr;  // none on a one-date window
    ui::Label* Label3 = nullptr;
    reports::VariantList* cmbCuponType = nullptr;
    reports::RadioGroup* rgpCarry = nullptr;
    ui::CheckBox* chbFlag_INT = nullptr;
    ui::DbLookupEdit* DBLookupComboBox3 = nullptr;
    reports::VariantList* cmbMonth = nullptr;  // a month window's
    ui::SpinEdit* spedtYear = nullptr;
    ui::Button* btnOK;  // named as the form says ("btnOK" or "BitBtn1")

protected:
    void FormCreate() override;
    void FormActivate() override;
    // Puts a window's own control above the OK button, in the order added.
    void addControl(QWidget* control);
    // A row of a caption and a control (a lookup box), above the OK button.
    void addControlRow(QWidget* caption, QWidget* control);
    // The report that the window's selectors and settings choose; nothing
    // when they choose none (no workbook is made).
    virtual std::optional<reports::ReportJob> ChooseReport() = 0;
    // The workbooks one press makes, in order, each saved on its own; a
    // template that cannot be opened ends the press there. By default the
    // one ChooseReport gives.
    virtual std::vector<reports::ReportJob> ChooseReports();
    // The run's named values: the office's texts and switches of TdmMain,
    // the carriage item; with the check box its state (param::kIntApart);
    // with the blank-type list the list's own choice (param::kBlankChosen,
    // and when chosen param::kBlank and param::kBlankName), never the shared
    // qryBSO's current row, which another window may move; each lookup box's
    // choice; on a month window the month's name (param::kMonthName) and the
    // year's text (param::kYear). A window adds its own (the blank type) and
    // calls this.
    virtual void AddParams(reports::Params& params) const;

    // The chosen item of cmbCuponType, -1 when none (or no list).
    int variant() const { return cmbCuponType ? cmbCuponType->itemIndex() : -1; }
    // The chosen item of rgpCarry; a window without the group keeps item 0.
    int carriage() const;

private:
    void applyCarriagePolicy();
    void setDates();

    Form m_form;
    std::vector<std::pair<const LookupBox*, ui::DbLookupEdit*>> m_lookupBoxes;
};
