/*
 * Scans a refund's coupons for fares and taxes above zero and names them by caption, a line per
 * coupon with at least one. The table of columns and captions drives the scan, so a pair added
 * there is tested and named with no other change.
 */
#include "sale/refund_sign.h"

#include "platform/db/dataset.h"

namespace sale {
namespace {

// The coupon columns a refund gives back, with the window's captions.
struct GivenBack {
    const char* column;
    const char* caption;
};
const GivenBack kGivenBack[] = {
    {"PRICE", "Тариф"},           {"TAXRU", "ТаксаRU"},           {"CKS", "Прочие"},
    {"AGS", "АГС"},               {"FUEL", "Топливный"},          {"PRICEP", "Тариф п/п"},
    {"TAXRUP", "ТаксаRU п/п"},    {"CKSP", "Прочие п/п"},         {"AGSP", "АГС п/п"},
    {"FUELP", "Топливный п/п"},
};

}  // namespace

std::string positiveRefundAmounts(db::Dataset& coupons) {
    coupons.fetchAll();
    const db::Field& number = coupons.fieldByName("CUPONNUMBER");
    std::string lines;
    for (size_t row = 0; row < coupons.rowCount(); ++row) {
        std::string captions;
        for (const GivenBack& amount : kGivenBack) {
            const db::Value value = coupons.valueAt(row, coupons.fieldByName(amount.column));
            // NULL and zero pass like a negative: with PRICE -500, TAXRU 0 and CKS 20 the coupon
            // lists only "Прочие".
            if (value.isNull() || value.toDouble() <= 0) continue;
            captions += (captions.empty() ? "" : ", ") + std::string(amount.caption);
        }
        if (captions.empty()) continue;
        if (!lines.empty()) lines += "\n";
        lines += "Купон " + coupons.valueAt(row, number).toString() + ": " + captions;
    }
    return lines;
}

}  // namespace sale
