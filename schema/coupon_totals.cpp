/*
 * Stores a coupon's totals through one parameterised update, built at the first write and run
 * again for later ones. The column list that forms the SQL also names the parameters, so the two
 * cannot drift apart.
 */
#include "schema/coupon_totals.h"

#include <string>
#include <string_view>

namespace mvschema {
namespace {

constexpr std::string_view kKey = "CUPONID";

// A column the writer sets: a coupon read without it would write NULL there.
const db::Value& written(const NamedRow& coupon, std::string_view column) {
    if (const db::Value* value = columnIn(coupon, column)) return *value;
    throw db::Error(db::Error::Category::Usage,
                    "в строке купона нет столбца " + std::string(column));
}

}  // namespace

CouponTotalsWriter::CouponTotalsWriter(db::Transaction& transaction) : m_transaction(transaction) {}

CouponTotalsWriter::~CouponTotalsWriter() = default;

void CouponTotalsWriter::write(const NamedRow& coupon) {
    if (!m_update) {
        std::string sets;
        for (std::string_view column : kCouponTotalColumns)
            sets += (sets.empty() ? "" : ", ") + std::string(column) + " = :" + std::string(column);
        // Bound to the constructor's transaction, held by reference, so that must outlive the
        // writer's use.
        m_update = std::make_unique<db::Statement>(
            m_transaction, "update CUPON set " + sets + " where CUPONID = :" + std::string(kKey));
    }
    // Each call binds every parameter anew, and a missing column throws before execute, so the
    // stored row stays untouched.
    for (std::string_view column : kCouponTotalColumns)
        m_update->setParam(std::string(column), written(coupon, column));
    m_update->setParam(std::string(kKey), written(coupon, kKey));
    m_update->execute();
}

}  // namespace mvschema
