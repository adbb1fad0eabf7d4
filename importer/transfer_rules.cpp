#include "importer/transfer_rules.h"

#include <cmath>

#include "importer/amadeus_layout.h"
#include "schema/fixed_ids.h"
#include "schema/money_columns.h"

namespace pelmora {
namespace {

// A refund amount: negative whatever sign it came with; 0 stays 0.
double refundAmount(double value) {
    return value == 0 ? 0.0 : -std::fabs(value);
}

}  // namespace

SaleAmounts saleAmounts(const RowAmounts& row, bool refund) {
    // Every amount in whole kopecks as it is taken, so what is worked out
    // from them adds up to the kopeck: the workbook's amounts may carry a
    // fraction (a fare converted from another currency), a commission of a
    // percentage almost always does.
    auto money = [refund](double value) { return mvschema::inKopecks(refund ? std::fabs(value) : value); };
    SaleAmounts sale;
    sale.total = money(row.total);
    sale.taxes = money(row.taxes);
    sale.serviceFee = money(row.serviceFee);
    sale.percent = refund ? std::fabs(row.percent) : row.percent;
    sale.price = money(row.fare);
    if (sale.price == 0) sale.price = mvschema::inKopecks(sale.total - sale.taxes);
    if (sale.price != 0) {
        // Worked out in extended precision, then rounded to the kopeck.
        const long double commission = static_cast<long double>(sale.price) * sale.percent * 0.01L;
        sale.commission = mvschema::inKopecks(static_cast<double>(commission));
    }
    sale.net = mvschema::inKopecks(sale.total - sale.commission.value_or(0));
    if (refund) {
        sale.price = refundAmount(sale.price);
        sale.total = refundAmount(sale.total);
        sale.taxes = refundAmount(sale.taxes);
        sale.serviceFee = refundAmount(sale.serviceFee);
        if (sale.commission) sale.commission = refundAmount(*sale.commission);
        sale.net = refundAmount(sale.net);
    }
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
