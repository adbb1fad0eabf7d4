/*
 * Builds, as plain data, the lists of controls to show or hide and the captions to set for an
 * operation or a pay kind at one of three moments. Both builders append entries in order and lean
 * on the rule that a later entry wins, laying down a general setting first and overriding it
 * afterwards. A control left out of the list keeps its earlier state, so a skipped entry means
 * something different from a hidden one.
 */
#include "sale/sale_layouts.h"

#include <initializer_list>

#include "schema/fixed_ids.h"

namespace sale {
namespace {

using namespace mvschema;

constexpr Visibility S = Visibility::Shown;
constexpr Visibility H = Visibility::Hidden;

void set(Layout& layout, std::initializer_list<const char*> controls, Visibility visibility) {
    for (const char* c : controls) layout.controls.push_back({c, visibility});
}

void caption(Layout& layout, const char* label, const char* text) {
    layout.captions.push_back({label, text});
}

// The fare's tax labels and edits, hidden for a penalty.
const std::initializer_list<const char*> kTaxControls = {"Label9",     "Label11", "Label49",
                                                         "cedTakcaRU", "dedAGS",  "dedFuel"};

// What the blank number's neighbour (the related blank) is called, and
// whether it shows, by operation. The moments differ: see operationLayout.
struct RelatedBlank {
    const char* caption;
    bool shown;
};

// The caption is given even where the blank is hidden, and operationLayout applies both. For
// otFree that is "№ продолжения" and shown at Change, but "№ к обмену" and hidden at View and
// DayOpen.
RelatedBlank relatedBlank(int operation, LayoutMoment moment) {
    switch (operation) {
        case otSale:
            if (moment == LayoutMoment::DayOpen) return {"№ к обмену", false};
            return {"№ продолжения", true};
        case otRefund:
            if (moment == LayoutMoment::DayOpen) return {"№ к обмену", false};
            return {"№ к МСО", true};
        case otVoid: return {"№ к обмену", false};
        case otPenalty: return {"№ билета", true};
        case otFree:
            if (moment == LayoutMoment::Change) return {"№ продолжения", true};
            return {"№ к обмену", false};
        // Only otExchange gets here, since operationLayout returns before the call for ids outside
        // its range.
        default: return {"№ к обмену", true};  // otExchange
    }
}

}  // namespace

Layout operationLayout(int op, LayoutMoment moment) {
    Layout l;
    // Every operation: the first-sale date hidden, the airline and carriage
    // type shown; on change and in view the fare's taxes too.
    set(l, {"dedFirstDate"}, H);
    set(l, {"ledAir", "ledCarryType"}, S);
    if (moment != LayoutMoment::DayOpen) set(l, kTaxControls, S);
    if (op < otSale || op > otExchange) return l;

    caption(l, "Label21", op == otRefund ? "Дата возврата" : "Дата продажи");
    caption(l, "Label8", op == otPenalty ? "Штраф" : "Тариф");
    caption(l, "Label24", op == otPenalty ? "№ МСО" : op == otExchange ? "№ (новый)" : "Номер");
    const RelatedBlank related = relatedBlank(op, moment);
    caption(l, "Label25", related.caption);

    set(l, {"edtFine", "Label39"}, op == otRefund || op == otExchange ? S : H);
    set(l, {"dedFirstDate", "Label33"}, op == otRefund ? S : H);
    set(l, {"GroupBox7"}, op == otVoid ? H : S);
    // A penalty opened with a day hides the whole tax group.
    set(l, {"GroupBox3"}, op == otPenalty && moment == LayoutMoment::DayOpen ? H : S);
    set(l, {"GroupBox4"}, S);
    set(l, {"Label30", "ledTARIFFTYPE"}, op == otPenalty ? H : S);
    set(l, {"Label29", "dxDBDateEdit2"}, op == otVoid || op == otPenalty ? H : S);
    set(l, {"ledBSOFine"}, related.shown ? S : H);
    set(l, {"ledAir", "ledCarryType"}, op == otVoid ? H : S);
    set(l, {"dxDBCurrencyEdit1", "Label55"}, op == otPenalty ? S : H);
    // For a penalty at DayOpen the list holds no entry for the single tax controls, only the
    // hidden GroupBox3. At Change and View a penalty has them twice, shown by the common part and
    // hidden here, and the later entry wins.
    if (!(op == otPenalty && moment == LayoutMoment::DayOpen))
        set(l, kTaxControls, op == otPenalty ? H : S);
    return l;
}

const std::vector<std::string>& paymentOrderColumn() {
    static const std::vector<std::string> column = {
        "dedPriceP", "cedTakcaRUPP", "dedCKSPP", "dedAGSPP",    "edtItogPP", "dedFuelP",
        "dedIVUP",   "dedBronP",     "dedBackPayP", "edtSborVPDP", "Label44"};
    return column;
}

Layout payKindLayout(int kind, LayoutMoment moment) {
    Layout l;
    auto paymentOrder = [&](Visibility v) {
        for (const std::string& c : paymentOrderColumn()) l.controls.push_back({c, v});
    };
    const bool transferOrOffset = kind == ptTransfer || kind == ptOffset;
    const bool known = kind == ptCash || transferOrOffset || kind == ptVPD ||
                       kind == ptCashByProxy || kind == ptCashTransfer;

    if (moment == LayoutMoment::Change) {
        if (!known) return l;
        // ptCashByProxy adds no entry for GroupBox1 here, so the box stays as the previous layout
        // left it.
        if (kind != ptCashByProxy) set(l, {"GroupBox1"}, S);
        l.startPassenger = transferOrOffset || kind == ptVPD || kind == ptCashTransfer;
        set(l, {"edtSborVPD", "Label33"}, kind == ptVPD ? S : H);
        if (transferOrOffset || kind == ptVPD) set(l, {"GroupBox2"}, S);
        if (kind != ptCash && kind != ptCashByProxy) set(l, {"GroupBox8"}, kind == ptVPD ? S : H);
        if (kind == ptVPD) set(l, {"sbnAdd"}, H);
        set(l, {"edtDoverenost"}, kind == ptCashByProxy ? S : H);
        // ptVPD and ptCashByProxy leave the column as it was at this moment; the other two moments
        // hide it for them.
        if (kind == ptCash || transferOrOffset) paymentOrder(H);
        if (kind == ptCashTransfer) paymentOrder(S);
        return l;
    }

    // View and day-open: the payment-order column goes first, then the kind's row.
    paymentOrder(H);
    if (!known) return l;
    const bool dayOpen = moment == LayoutMoment::DayOpen;
    // ptCashByProxy shows the box only at DayOpen; the other known kinds show it, except ptCash at
    // DayOpen. So ptCash in View gets the box, while ptCashByProxy in View leaves it alone.
    if (kind != ptCashByProxy ? !(dayOpen && kind == ptCash) : dayOpen) set(l, {"GroupBox1"}, S);
    // Unlike Change, View starts no passenger row, whatever the kind.
    l.startPassenger = dayOpen && (transferOrOffset || kind == ptVPD || kind == ptCashTransfer);
    set(l, {"edtSborVPD", "Label33"}, kind == ptVPD ? S : H);
    if (transferOrOffset || kind == ptVPD || kind == ptCashTransfer)
        set(l, {"GroupBox8"}, kind == ptVPD ? S : H);
    if (kind == ptVPD) set(l, {"sbnAdd"}, H);
    set(l, {"edtDoverenost"}, kind == ptCashByProxy ? S : H);
    // Has to follow the hiding above: for this kind the column is listed twice and ends up shown.
    if (kind == ptCashTransfer) paymentOrder(S);
    return l;
}

}  // namespace sale
