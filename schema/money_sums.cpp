#include "schema/money_sums.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/value/rounding.h"
#include "schema/money_columns.h"

namespace mvschema {
namespace {

// Beyond this a double no longer counts every kopeck.
constexpr double kMostKopecks = 9007199254740992.0;  // 2^53

// One part of a coupon's total: a column, added or taken away.
struct Part {
    std::string_view column;
    int sign;
};
struct CouponTotal {
    std::string_view column;
    std::vector<Part> parts;
    bool mayHoldSaleFee = false;  // the sale's own fee may be in it beside its parts
};
// The one list of a coupon's totals, for the writers and the sale window's
// recount alike. In this order: VSEGO and VSEGOSPASS take the totals before
// them.
const CouponTotal kCouponTotals[] = {
    {"ITOGO", {{"PRICE", 1}, {"TAXRU", 1}, {"CKS", 1}, {"AGS", 1}, {"FUEL", 1}}, true},
    {"ITOGP", {{"PRICEP", 1}, {"TAXRUP", 1}, {"CKSP", 1}, {"AGSP", 1}, {"FUELP", 1}}},
    {"VSEGO", {{"ITOGO", 1}, {"ITOGP", 1}, {"COMMISION", -1}}},
    {"VSEGOSPASS",
     {{"ITOGO", 1},
      {"ITOGP", 1},
      {"IVU", 1},
      {"BACKPAY", 1},
      {"BRON", 1},
      {"IVUP", 1},
      {"BACKPAYP", 1},
      {"BRONP", 1},
      {"FINE", 1},
      {"SBORVPD", 1},
      {"SBORVPDP", 1}}},
};

bool isCouponTotal(std::string_view column) {
    for (const CouponTotal& total : kCouponTotals)
        if (total.column == column) return true;
    return false;
}

db::Value* find(NamedRow& row, std::string_view column) {
    for (auto& [name, value] : row)
        if (name == column) return &value;
    return nullptr;
}

// The amount a column holds; nothing for NULL, a missing column or a value
// that is no number.
std::optional<double> amountIn(const NamedRow& row, std::string_view column) {
    for (const auto& [name, value] : row) {
        if (name != column) continue;
        switch (value.kind()) {
            case db::Value::Kind::Integer:
            case db::Value::Kind::Double:
            case db::Value::Kind::Numeric:
                return value.toDouble();
            default:
                return std::nullopt;
        }
    }
    return std::nullopt;
}

double amountOr0(const NamedRow& row, std::string_view column) {
    return amountIn(row, column).value_or(0.0);
}

// The kopecks of an amount; nothing when a double cannot count them.
std::optional<Kopecks> countedKopecks(double amount) {
    if (!std::isfinite(amount)) return std::nullopt;
    const double kopecks = rounding::wholeUnits(amount, 2, rounding::Rule::HalfAwayFromZero);
    if (!(std::fabs(kopecks) <= kMostKopecks)) return std::nullopt;
    return static_cast<Kopecks>(kopecks);
}

// The parts of a total: as given, and in kopecks as written.
struct PartsSum {
    double given = 0;
    Kopecks rounded = 0;
    bool anyGiven = false;  // a part that is not NULL
    bool counted = true;    // every part in kopecks a double counts
    int roundedBefore = 0;  // parts known only as stored here, in kopecks already

    // `storedBefore`: the part is known only as stored here before, rounded
    // to the kopeck, so it may be half a kopeck off what it was given as.
    void add(std::optional<double> givenPart, double writtenPart, int sign = 1,
             bool storedBefore = false) {
        if (!givenPart) return;
        anyGiven = true;
        roundedBefore += storedBefore ? 1 : 0;
        given += sign * *givenPart;
        const std::optional<Kopecks> kopecks = countedKopecks(writtenPart);
        if (kopecks)
            rounded += sign * *kopecks;
        else
            counted = false;
    }
};

// Whether a total given as `givenTotal` was the sum of the parts given: what
// parts them is less than a kopeck, which rounding alone makes. An amount
// known only as stored here (the total, or a part) was rounded once already
// and may be half a kopeck off what it was given as: the sums of a sale
// whose coupons come over several days are told so, however many days.
// Not with no part given, nor with amounts beyond what kopecks are counted
// in.
bool isTheSum(double givenTotal, const PartsSum& parts, bool totalStoredBefore) {
    if (!parts.anyGiven || !parts.counted || !countedKopecks(givenTotal)) return false;
    const double apart = std::fabs(rounding::toMillionths(givenTotal - parts.given));
    const int roundedBefore = parts.roundedBefore + (totalStoredBefore ? 1 : 0);
    return std::llround(apart * 1e6) < 10000 + 5000LL * roundedBefore;
}

// The kopecks of what `givenTotal` was the sum of: its parts, else its parts
// and `fee`; nothing when it was neither. `storedBefore`: the total and the
// fee are known only as stored here.
std::optional<Kopecks> derivedTotal(double givenTotal, PartsSum parts, std::optional<double> fee,
                                    bool storedBefore = false) {
    if (isTheSum(givenTotal, parts, storedBefore)) return parts.rounded;
    if (!fee) return std::nullopt;
    parts.add(fee, *fee, 1, storedBefore);
    if (isTheSum(givenTotal, parts, storedBefore)) return parts.rounded;
    return std::nullopt;
}

// The total written: derived where it was the sum, else the total rounded
// on its own.
double totalOf(double givenTotal, const PartsSum& parts, std::optional<double> fee = std::nullopt,
               bool storedBefore = false) {
    const std::optional<Kopecks> derived = derivedTotal(givenTotal, parts, fee, storedBefore);
    return derived ? amountOf(*derived) : inKopecks(givenTotal);
}

void setColumn(NamedRow& row, std::string_view column, db::Value value) {
    if (db::Value* found = find(row, column)) {
        *found = std::move(value);
    } else {
        row.emplace_back(std::string(column), std::move(value));
    }
}

}  // namespace

Kopecks kopecksOf(double amount) {
    const std::optional<Kopecks> kopecks = countedKopecks(amount);
    if (!kopecks)
        throw std::range_error("сумма " + db::formatNumber(amount) + " вне допустимых пределов");
    return *kopecks;
}

double amountOf(Kopecks kopecks) {
    // Never a negative zero.
    return kopecks == 0 ? 0.0 : static_cast<double>(kopecks) / 100.0;
}

Kopecks totalOfParts(double total, std::initializer_list<double> parts, double fee) {
    PartsSum sum;
    for (double part : parts) {
        kopecksOf(part);  // throws for a part beyond the kopecks counted
        sum.add(part, part);
    }
    kopecksOf(fee);
    const std::optional<Kopecks> derived = derivedTotal(total, sum, fee);
    return derived ? *derived : kopecksOf(total);
}

std::optional<double> saleFeeOf(const NamedRow& sale) {
    return amountIn(sale, kSaleFeeColumn);
}

bool totalHoldsSaleFee(const NamedRow& coupon, std::optional<double> saleFee) {
    for (const CouponTotal& total : kCouponTotals) {
        if (!total.mayHoldSaleFee) continue;
        const std::optional<double> givenTotal = amountIn(coupon, total.column);
        if (!givenTotal || !saleFee) return false;
        PartsSum parts;
        for (const Part& part : total.parts)
            parts.add(amountIn(coupon, part.column), amountOr0(coupon, part.column), part.sign);
        return !isTheSum(*givenTotal, parts, false) &&
               derivedTotal(*givenTotal, parts, saleFee).has_value();
    }
    return false;
}

void couponInKopecks(NamedRow& coupon, std::optional<double> saleFee) {
    const NamedRow given = coupon;
    for (auto& [column, value] : coupon)
        if (!isCouponTotal(column)) value = moneyInKopecks("CUPON", column, value);
    for (const CouponTotal& total : kCouponTotals) {
        const std::optional<double> givenTotal = amountIn(given, total.column);
        if (!givenTotal) continue;
        PartsSum parts;
        for (const Part& part : total.parts)
            parts.add(amountIn(given, part.column), amountOr0(coupon, part.column), part.sign);
        *find(coupon, total.column) =
            db::Value(totalOf(*givenTotal, parts, total.mayHoldSaleFee ? saleFee : std::nullopt));
    }
}

void recountCouponTotals(NamedRow& coupon, std::optional<double> heldSaleFee) {
    for (const CouponTotal& total : kCouponTotals) {
        PartsSum parts;
        double shown = 0;  // the same in doubles, for amounts beyond the kopecks counted
        auto add = [&](double amount, int sign) {
            parts.add(amount, amount, sign);
            shown += sign * inKopecks(amount);
        };
        for (const Part& part : total.parts) add(amountOr0(coupon, part.column), part.sign);
        if (total.mayHoldSaleFee && heldSaleFee) add(*heldSaleFee, 1);
        setColumn(coupon, total.column, db::Value(parts.counted ? amountOf(parts.rounded) : inKopecks(shown)));
    }
}

bool saleTotalsHoldFeeBeside(const NamedRow& sale, const std::vector<NamedRow>& coupons) {
    const std::optional<double> fee = saleFeeOf(sale);
    if (!fee) return false;
    for (const NamedRow& coupon : coupons)
        if (totalHoldsSaleFee(coupon, fee)) return false;
    bool anyTotal = false;
    for (const SaleSum& sum : kSaleSums) {
        if (!sum.mayHoldSaleFee) continue;
        const std::optional<double> givenTotal = amountIn(sale, sum.column);
        if (!givenTotal) continue;
        PartsSum parts;
        for (const NamedRow& coupon : coupons)
            parts.add(amountIn(coupon, sum.couponColumn), amountOr0(coupon, sum.couponColumn));
        if (isTheSum(*givenTotal, parts, false) || !derivedTotal(*givenTotal, parts, fee))
            return false;
        anyTotal = true;
    }
    return anyTotal;
}

void saleInKopecks(NamedRow& sale, const std::vector<NamedRow>& coupons,
                   const StoredBefore& storedBefore) {
    const std::optional<double> fee = saleFeeOf(sale);
    std::vector<NamedRow> rounded = coupons;
    for (NamedRow& coupon : rounded) couponInKopecks(coupon, fee);
    const NamedRow given = sale;
    for (auto& [column, value] : sale) value = moneyInKopecks("SELL", column, value);
    for (const SaleSum& sum : kSaleSums) {
        if (sum.wholeRoubles) continue;
        const std::optional<double> givenTotal = amountIn(given, sum.column);
        if (!givenTotal) continue;
        PartsSum parts;
        for (std::size_t i = 0; i < coupons.size(); ++i) {
            const bool couponStored = i < storedBefore.coupons.size() && storedBefore.coupons[i];
            for (std::string_view column : {sum.couponColumn, sum.paymentOrderColumn})
                if (!column.empty())
                    parts.add(amountIn(coupons[i], column), amountOr0(rounded[i], column), 1,
                              couponStored);
        }
        *find(sale, sum.column) = db::Value(totalOf(
            *givenTotal, parts, sum.mayHoldSaleFee ? fee : std::nullopt, storedBefore.sale));
    }
}

std::vector<std::pair<std::string_view, db::Value>> saleSumsOf(const std::vector<NamedRow>& coupons,
                                                               std::optional<double> saleFee,
                                                               bool feeBesideCoupons) {
    // A fee the sale holds on its row alone, held in a coupon's total.
    const bool feeHeld = std::any_of(
        coupons.begin(), coupons.end(),
        [&saleFee](const NamedRow& coupon) { return totalHoldsSaleFee(coupon, saleFee); });
    // Else held beside its coupons' totals in the sale's own.
    const bool feeBeside = saleFee && feeBesideCoupons && !feeHeld;
    std::vector<std::pair<std::string_view, db::Value>> sums;
    for (const SaleSum& sum : kSaleSums) {
        PartsSum parts;
        for (const NamedRow& coupon : coupons)
            for (std::string_view column : {sum.couponColumn, sum.paymentOrderColumn})
                if (!column.empty()) parts.add(amountIn(coupon, column), amountOr0(coupon, column));
        if ((feeHeld || feeBeside) && sum.column == kSaleFeeColumn) parts.add(saleFee, *saleFee);
        if (feeBeside && sum.mayHoldSaleFee) parts.add(saleFee, *saleFee);
        db::Value value;
        if (sum.wholeRoubles)
            value = db::Value(static_cast<long long>(
                rounding::toDecimals(parts.given, 0, rounding::Rule::HalfUp)));
        else
            value = db::Value(parts.counted ? amountOf(parts.rounded) : inKopecks(parts.given));
        sums.emplace_back(sum.column, value);
    }
    return sums;
}

}  // namespace mvschema
