#pragma once
// TfrmOrder, "Расходный ордер": the cashier's expense order for blanks on
// "Расходный ордер кассира.xlt". For each blank type it lists the runs of
// consecutive blank numbers that the chosen cashier took into custody in
// the date range (first number, last number, count); without a cashier, the
// blanks received into the warehouse in the range that it still holds.
// The window only reads the database.

#include <string>
#include <vector>

#include "directories/blank_runs.h"
#include "platform/ui/bound_controls.h"
#include "platform/ui/child_window.h"
#include "platform/ui/controls.h"

class TfrmOrder : public ui::ChildWindow {
    Q_OBJECT
public:
    static constexpr const char* kTemplateName = "Расходный ордер кассира.xlt";

    // Builds the controls; opens nothing. dmMain must exist.
    TfrmOrder();

    // Writes the document: the header, then per blank type (in the order of
    // the blank-type list) its runs, each written into the row of the
    // template's selection and pushed down by a row inserted there, so the
    // sheet lists the last type's runs first, each type's runs from the
    // highest numbers down. Both dates are whole days. The workbook is saved
    // under Reports/ and shown; nothing more happens when the template
    // cannot be opened (the user has been told). Throws db::Error and what
    // the report facade throws.
    void BitBtn1Click();

    ui::Label* Label1;
    ui::DatePicker* dteBegin;            // "c"
    ui::Label* Label2;
    ui::DatePicker* dteEnd;              // "по"
    ui::Label* Label3;
    ui::DbLookupEdit* DBLookupComboBox1; // "Кассир", not bound to any record
    ui::Button* BitBtn1;

protected:
    // Opens the person and blank-type lists; both pickers on today.
    void FormCreate() override;
    // Opens the lists again when a commit elsewhere has closed them.
    void FormActivate() override;

private:
    struct BlankType {
        std::int64_t id;
        std::string name;
    };
    std::vector<BlankType> blankTypes() const;
    std::vector<blank_runs::Blank> cashierBlanks(const std::string& typeName,
                                                 const std::string& cashier) const;
    std::vector<blank_runs::Blank> warehouseBlanks(std::int64_t type) const;
    void writeDocument();
};
