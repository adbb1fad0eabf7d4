#pragma once
// The ticket copier TfrmCopy ("Копирование билетов"): a group sale is entered
// once and then multiplied. The user enters a number of copies and presses
// OK; the copier adds that many sales repeating the sale current in the data
// module's sale list, on the following blank numbers, each with copies of
// the source's coupons, route points and taxes.
//
// Each copy is one step that is stored whole or not at all: its sale, the
// check and marking of its blank in the stock exactly as a sale's blank is
// checked, its coupons, route and taxes; then its line goes to the sale
// journal. A blank the check refuses (held by another cashier, already sold,
// not in stock and not to be added) stops the copying with a message; the
// copies made before it stay. A sale without a pay kind is not copied: its
// copies would count in no cash figure. Each copy is committed once it has
// held, and only then written to the journal.
//
// What a copy takes from its source: every stored column of the sale, by
// name, its amounts as they stand (not recounted from the coupons) in whole
// kopecks, except its key, passenger, firm, blank number (the source's plus the
// copy's ordinal, leading zeros kept), the blank's serial and К-95 numbers
// (those of the source's own blanks), the period lock and the replication
// stamps; every coupon's columns except its key, sale, К-95 number, lock and
// stamps (its amounts in whole kopecks); every route point's city; every
// tax's code and sum in whole kopecks.

#include "platform/ui/child_window.h"
#include "platform/ui/controls.h"

class TfrmCopy : public ui::ChildWindow {
    Q_OBJECT
public:
    // Builds the dialog; dmMain must exist.
    TfrmCopy();

    ui::Label* Label1;  // "Число копий билетов"
    ui::SpinEdit* edtCopyNumber;
    ui::Button* BitBtn1;  // OK
    ui::Button* BitBtn2;  // "Отмена"

    // OK: makes the copies and closes the copier; when a copy fails or a
    // blank is refused, says so and stays open. Returns the number of copies
    // made. Never throws: failures are shown and logged.
    int BitBtn1Click();

protected:
    // A borderless dialog centred on the main window.
    void FormCreate() override;
};
