#pragma once
// How the sale window's entry pages are laid out for an operation and a pay
// kind: which controls show, which captions they carry. The window lays the
// pages out at three moments, and the tables differ between them:
//
// - Change: the cashier picks another operation or pay kind;
// - View: the cashier clicks a sale of the list (pages read-only);
// - DayOpen: a day's sales are opened, for the first sale of the day.
//
// A table names the controls it touches by their component names; a control
// it does not name keeps what the last layout gave it (the layouts are
// cumulative). Qt-free: the window applies a layout to its controls.

#include <string>
#include <vector>

namespace sale {

enum class LayoutMoment { Change, View, DayOpen };

enum class Visibility { Shown, Hidden };

struct ControlVisibility {
    std::string control;  // component name ("GroupBox7", "edtFine")
    Visibility visibility;
};

struct Caption {
    std::string label;    // component name ("Label24")
    std::string caption;  // its new text
};

struct Layout {
    std::vector<ControlVisibility> controls;  // applied in order: a later entry wins
    std::vector<Caption> captions;
    // Pay kinds only: an empty passenger row is started for the sale to be
    // entered (the kinds that need the passenger's document).
    bool startPassenger = false;
};

// The layout of an operation (OPERATIONTYPE id) at `moment`. An id outside
// 1..6 gives only the part every operation shares.
Layout operationLayout(int operation, LayoutMoment moment);

// The layout of a pay kind (PAYTYPE.PAYCODE) at `moment`. A kind that the
// tables do not name changes nothing at Change; at View and DayOpen the
// payment-order column is still hidden.
Layout payKindLayout(int payKind, LayoutMoment moment);

// The payment-order ("п/п") column: the edits of the second amount of each
// pair and its caption, shown only for the combined pay kind.
const std::vector<std::string>& paymentOrderColumn();

}  // namespace sale
