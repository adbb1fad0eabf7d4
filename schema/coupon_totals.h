#pragma once
// The one writer of a coupon's totals (ITOGO, ITOGP, VSEGO, VSEGOSPASS) into
// its stored row. Whoever works the totals out (the exchange import from a
// peer's amounts as given, a recount of the coupon's parts, a sale's own fee
// taken out of a coupon's total) writes them through it, so every write
// names the same columns and binds them from the same row.

#include <memory>

#include "platform/db/database.h"
#include "schema/money_sums.h"

namespace mvschema {

class CouponTotalsWriter {
  public:
    // Writes in `transaction`, its statement prepared at the first write and
    // run again for every later one.
    explicit CouponTotalsWriter(db::Transaction& transaction);
    ~CouponTotalsWriter();
    CouponTotalsWriter(const CouponTotalsWriter&) = delete;
    CouponTotalsWriter& operator=(const CouponTotalsWriter&) = delete;

    // Writes each total of `coupon` (kCouponTotalColumns) into the stored
    // coupon its CUPONID names; a NULL is written as
    // NULL. Throws db::Error (Usage) naming a column `coupon` lacks, and
    // db::Error from the server.
    void write(const NamedRow& coupon);

  private:
    db::Transaction& m_transaction;
    std::unique_ptr<db::Statement> m_update;
};

}  // namespace mvschema
