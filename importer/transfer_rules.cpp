#include "importer/transfer_rules.h"

#include <cmath>

#include "importer/amadeus_layout.h"
#include "schema/fixed_ids.h"
#include "schema/money_sums.h"

namespace pelmora {

SaleAmounts saleAmounts(const RowAmounts& row, bool refund) {
    // In whole kopecks: the workbook's amounts may carry a fraction (a fare
    // converted from another currency), a commission of a percentage almost
    // always does. The total is derived from the rounded fare and taxes, and
    // the service fee where the workbook's total holds it (money_sums.h), so
    // the stored parts add up to it.
    using mvschema::kopecksOf;
    auto given = [refund](double value) { return refund ? std::fabs(value) : value; };
    const double fare = given(row.fare), taxes = given(row.taxes), total = given(row.total);
    const double serviceFee = given(row.serviceFee);
    const mvschema::Kopecks taxesK = kopecksOf(taxes);
    mvschema::Kopecks priceK = kopecksOf(fare);
    mvschema::Kopecks totalK = 0;
    if (priceK == 0) {
        totalK = kopecksOf(total);
        priceK = totalK - taxesK;
    } else {
        totalK = mvschema::totalOfParts(total, {fare, taxes}, serviceFee);
    }
    std::optional<mvschema::Kopecks> commissionK;
    const double percent = refund ? std::fabs(row.percent) : row.percent;
    if (priceK != 0) {
        // Worked out in extended precision, then rounded to the kopeck.
        const long double commission = static_cast<long double>(priceK) * percent / 10000;
        commissionK = kopecksOf(static_cast<double>(commission));
    }
    const mvschema::Kopecks netK = totalK - commissionK.value_or(0);

    // A refund is stored negative whatever sign it came with; 0 stays 0.
    const int sign = refund ? -1 : 1;
    auto amount = [sign](mvschema::Kopecks kopecks) { return mvschema::amountOf(sign * kopecks); };
    SaleAmounts sale;
    sale.price = amount(priceK);
    sale.total = amount(totalK);
    sale.taxes = amount(taxesK);
    sale.serviceFee = amount(kopecksOf(serviceFee));
    sale.percent = percent;
    if (commissionK) sale.commission = amount(*commissionK);
    sale.net = amount(netK);
    return sale;
}

int tariffType(std::string_view flightClass) {
    if (flightClass == "F") return mvschema::ttFirst;
    if (flightClass == "C") return mvschema::ttBusiness;
    return mvschema::ttOther;
}

std::string passengerName(std::string_view lastName, std::string_view firstName,
                          std::string_view title, std::size_t width) {
    std::string name(lastName);
    name += ' ';
    name += firstName;
    name += ' ';
    name += title;
    return characterRange(name, 0, width);
}

}  // namespace pelmora
