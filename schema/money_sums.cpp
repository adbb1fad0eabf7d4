#include "schema/money_sums.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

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
    bool anyGiven = false;   // a part that is not NULL
    bool counted = true;     // every part in kopecks a double counts

    void add(std::optional<double> givenPart, double writtenPart, int sign = 1) {
        if (!givenPart) return;
        anyGiven = true;
        given += sign * *givenPart;
        const std::optional<Kopecks> kopecks = countedKopecks(writtenPart);
        if (kopecks)
            rounded += sign * *kopecks;
        else
            counted = false;
    }
};

// Whether `total` is the sum of `parts`: so in whole kopecks as they are
// written, or to less than a kopeck as given, which rounding alone makes.
// Not with no part given, nor with amounts beyond what kopecks are counted
// in.
bool isTheSum(double total, const PartsSum& parts) {
    if (!parts.anyGiven || !parts.counted) return false;
    const std::optional<Kopecks> written = countedKopecks(total);
    if (!written) return false;
    if (*written == parts.rounded) return true;
    const double apart = std::fabs(rounding::toMillionths(total - parts.given));
    return std::llround(apart * 1e6) < 10000;
}

// The kopecks of what `total` was the sum of: its parts, else its parts and
// `fee`; nothing when it was neither.
std::optional<Kopecks> derivedTotal(double total, PartsSum parts, std::optional<double> fee) {
    if (isTheSum(total, parts)) return parts.rounded;
    if (!fee) return std::nullopt;
    parts.add(fee, *fee);
    if (isTheSum(total, parts)) return parts.rounded;
    return std::nullopt;
}

void setColumn(NamedRow& row, std::string_view column, db::Value value) {
    if (db::Value* found = columnIn(row, column)) {
        *found = std::move(value);
    } else {
        row.emplace_back(std::string(column), std::move(value));
    }
}

// The parts of one of a coupon's totals: as `given`, and as `written`.
PartsSum partsOf(const CouponTotal& total, const NamedRow& given, const NamedRow& written) {
    PartsSum parts;
    for (const Part& part : total.parts)
        parts.add(amountIn(given, part.column), amountOr0(written, part.column), part.sign);
    return parts;
}

// Derives the totals of `coupon`, its parts written already, from the row as
// `given`: each total the sum of its rounded parts (ITOGO with `saleFee`
// where it holds it) where it was their sum, else rounded on its own.
void deriveCouponTotals(NamedRow& coupon, const NamedRow& given, std::optional<double> saleFee) {
    for (const CouponTotal& total : kCouponTotals) {
        const std::optional<double> givenTotal = amountIn(given, total.column);
        if (!givenTotal) continue;
        const std::optional<Kopecks> derived = derivedTotal(
            *givenTotal, partsOf(total, given, coupon), total.mayHoldSaleFee ? saleFee : std::nullopt);
        *columnIn(coupon, total.column) = db::Value(derived ? amountOf(*derived) : inKopecks(*givenTotal));
    }
}

// A sale's coupons as a judgement over them sees them: each as given, and
// as written.
class SaleCoupons {
public:
    SaleCoupons(const std::vector<NamedRow>& coupons, std::optional<double> saleFee)
        : m_given(coupons), m_written(coupons), m_fee(saleFee) {
        for (NamedRow& coupon : m_written) couponInKopecks(coupon, saleFee);
    }

    // The coupons' parts of `sum`: the column and its payment-order part.
    PartsSum partsOf(const SaleSum& sum) const {
        PartsSum parts;
        for (std::size_t i = 0; i < m_given.size(); ++i)
            for (std::string_view column : {sum.couponColumn, sum.paymentOrderColumn})
                if (!column.empty()) parts.add(amountIn(m_given[i], column), amountOr0(m_written[i], column));
        return parts;
    }

    // Whether a coupon's ITOGO holds the sale's fee.
    bool holdFee() const {
        return std::any_of(m_given.begin(), m_given.end(),
                           [this](const NamedRow& coupon) { return totalHoldsSaleFee(coupon, m_fee); });
    }

private:
    const std::vector<NamedRow>& m_given;
    std::vector<NamedRow> m_written;
    std::optional<double> m_fee;
};

const SaleSum& saleSum(std::string_view column) {
    for (const SaleSum& sum : kSaleSums)
        if (sum.column == column) return sum;
    throw std::logic_error("нет суммы продажи " + std::string(column));
}

// Whether each of the sale's totals that may hold its fee, where the sale
// gives it, is not its coupons' sum but their sum and the fee.
bool totalsHoldFeeBeside(const NamedRow& sale, const SaleCoupons& coupons, double fee) {
    bool anyTotal = false;
    for (const SaleSum& sum : kSaleSums) {
        if (!sum.mayHoldSaleFee) continue;
        const std::optional<double> total = amountIn(sale, sum.column);
        if (!total) continue;
        PartsSum parts = coupons.partsOf(sum);
        if (isTheSum(*total, parts)) return false;
        parts.add(fee, fee);
        if (!isTheSum(*total, parts)) return false;
        anyTotal = true;
    }
    return anyTotal;
}

FeePlace feePlace(const NamedRow& sale, const SaleCoupons& coupons) {
    const std::optional<double> fee = saleFeeOf(sale);
    if (!fee || countedKopecks(*fee).value_or(0) == 0) return FeePlace::Coupons;
    if (isTheSum(*fee, coupons.partsOf(saleSum(kSaleFeeColumn)))) return FeePlace::Coupons;
    if (coupons.holdFee()) return FeePlace::CouponTotal;
    if (totalsHoldFeeBeside(sale, coupons, *fee)) return FeePlace::BesideCoupons;
    return FeePlace::SaleRow;
}

// Whether the fee in `place` is the sale's own, kept as its AGS.
bool ownFee(FeePlace place) { return place != FeePlace::Coupons; }

// A column of the sale and its kopecks.
using SaleKopecks = std::vector<std::pair<std::string_view, Kopecks>>;

// The columns the sale gives that its coupons give, each the sum of its
// rounded coupons and, beside them, of its rounded fee; nothing when any of
// them is not their sum, as for a sale whose coupons are still coming, nor
// when its coupons give none of the amounts it holds, as for a sale none of
// whose coupons has come yet.
std::optional<SaleKopecks> sumsOfItsCoupons(const NamedRow& sale, const SaleCoupons& coupons,
                                            FeePlace place) {
    const std::optional<double> fee = saleFeeOf(sale);
    SaleKopecks sums;
    bool ownAmount = false;  // an amount no coupon gives
    for (const SaleSum& sum : kSaleSums) {
        if (sum.wholeRoubles || (sum.column == kSaleFeeColumn && ownFee(place))) continue;
        const std::optional<double> total = amountIn(sale, sum.column);
        if (!total) continue;
        PartsSum parts = coupons.partsOf(sum);
        if (!parts.anyGiven) {  // the sale's own amount
            ownAmount = ownAmount || countedKopecks(*total).value_or(1) != 0;
            continue;
        }
        if (place == FeePlace::BesideCoupons && sum.mayHoldSaleFee) parts.add(fee, *fee);
        if (!isTheSum(*total, parts)) return std::nullopt;
        sums.emplace_back(sum.column, parts.rounded);
    }
    if (sums.empty() && ownAmount) return std::nullopt;
    return sums;
}

// The stored `column` of `sale` moved by what a change moved its coupons'
// sum from `was` to `now`; as stored where it did not move it.
db::Value movedBy(const NamedRow& sale, std::string_view column, const db::Value& now,
                  const db::Value& was) {
    const db::Value storedValue = valueIn(sale, column);
    if (now == was) return storedValue;
    const double storedAmount = amountIn(sale, column).value_or(0.0);
    if (now.kind() == db::Value::Kind::Integer)  // TAXNDS, whole roubles
        return db::Value(
            static_cast<long long>(std::llround(storedAmount) + now.integer() - was.integer()));
    const std::optional<Kopecks> s = countedKopecks(storedAmount),
                                 n = countedKopecks(now.toDouble()),
                                 w = countedKopecks(was.toDouble());
    if (s && n && w) return db::Value(amountOf(*s + *n - *w));
    return db::Value(inKopecks(storedAmount + now.toDouble() - was.toDouble()));
}

}  // namespace

const db::Value* columnIn(const NamedRow& row, std::string_view column) {
    for (const auto& [name, value] : row)
        if (name == column) return &value;
    return nullptr;
}

db::Value* columnIn(NamedRow& row, std::string_view column) {
    return const_cast<db::Value*>(columnIn(std::as_const(row), column));
}

const db::Value& valueIn(const NamedRow& row, std::string_view column) {
    static const db::Value none;
    const db::Value* value = columnIn(row, column);
    return value ? *value : none;
}

std::optional<double> amountIn(const NamedRow& row, std::string_view column) {
    const db::Value* value = columnIn(row, column);
    if (!value) return std::nullopt;
    switch (value->kind()) {
        case db::Value::Kind::Integer:
        case db::Value::Kind::Double:
        case db::Value::Kind::Numeric:
            return value->toDouble();
        default:
            return std::nullopt;
    }
}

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
    const CouponTotal& itogo = kCouponTotals[0];
    const std::optional<double> total = amountIn(coupon, itogo.column);
    if (!total || !saleFee) return false;
    const PartsSum parts = partsOf(itogo, coupon, coupon);
    return !isTheSum(*total, parts) && derivedTotal(*total, parts, saleFee).has_value();
}

FeePlace feePlaceOf(const NamedRow& sale, const std::vector<NamedRow>& coupons) {
    return feePlace(sale, SaleCoupons(coupons, saleFeeOf(sale)));
}

void couponInKopecks(NamedRow& coupon, std::optional<double> saleFee) {
    const NamedRow given = coupon;
    for (auto& [column, value] : coupon)
        if (!isCouponTotal(column)) value = moneyInKopecks("CUPON", column, value);
    deriveCouponTotals(coupon, given, saleFee);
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

void saleInKopecks(NamedRow& sale, const std::vector<NamedRow>& coupons) {
    const SaleCoupons view(coupons, saleFeeOf(sale));
    const std::optional<SaleKopecks> sums = sumsOfItsCoupons(sale, view, feePlace(sale, view));
    for (auto& [column, value] : sale) value = moneyInKopecks("SELL", column, value);
    if (!sums) return;
    for (const auto& [column, kopecks] : *sums) *columnIn(sale, column) = db::Value(amountOf(kopecks));
}

std::vector<std::pair<std::string_view, db::Value>> saleSumsOf(const std::vector<NamedRow>& coupons,
                                                               std::optional<double> saleFee,
                                                               FeePlace place) {
    const bool ownFeeKept = saleFee && ownFee(place);
    std::vector<std::pair<std::string_view, db::Value>> sums;
    for (const SaleSum& sum : kSaleSums) {
        PartsSum parts;
        if (ownFeeKept && sum.column == kSaleFeeColumn) {
            parts.add(saleFee, *saleFee);
        } else {
            for (const NamedRow& coupon : coupons)
                for (std::string_view column : {sum.couponColumn, sum.paymentOrderColumn})
                    if (!column.empty()) parts.add(amountIn(coupon, column), amountOr0(coupon, column));
        }
        if (ownFeeKept && place == FeePlace::BesideCoupons && sum.mayHoldSaleFee)
            parts.add(saleFee, *saleFee);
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

bool isSumOfCoupons(const NamedRow& sale, const std::vector<NamedRow>& coupons) {
    const SaleCoupons view(coupons, saleFeeOf(sale));
    return sumsOfItsCoupons(sale, view, feePlace(sale, view)).has_value();
}

std::vector<std::pair<std::string_view, db::Value>> saleSumsAfterChange(
    const NamedRow& sale, const std::vector<NamedRow>& before, FeePlace placeBefore,
    const std::vector<NamedRow>& after, FeePlace placeAfter) {
    const std::optional<double> fee = saleFeeOf(sale);
    auto sums = saleSumsOf(after, fee, placeAfter);
    if (isSumOfCoupons(sale, before)) return sums;
    const auto was = saleSumsOf(before, fee, placeBefore);
    for (std::size_t i = 0; i < sums.size(); ++i) {
        auto& [column, value] = sums[i];
        value = movedBy(sale, column, value, was[i].second);
    }
    return sums;
}

}  // namespace mvschema
