/*
 * Chooses between two carriage types by comparing airline codes: one query reads the blank type's
 * name and its owner's code, a second reads the code of the coupon's airline, and one condition at
 * the end weighs both.
 */
#include "sale/carry_type.h"

#include <string>

#include "platform/db/database.h"
#include "platform/text/text_rules.h"
#include "schema/fixed_ids.h"

namespace sale {

db::Value carryTypeForAirline(db::Transaction& transaction, const db::Value& blankType,
                              const db::Value& airline) {
    using namespace mvschema;
    if (blankType.isNull() || airline.isNull()) return db::Value(static_cast<int>(ctVVL));
    // The left join keeps the row of a blank type that has no airline, so its name is still there
    // for the railway test below.
    db::Statement blank(transaction,
                        "select a.AIRCOMPANYCODE, b.BSONAME from BSO b "
                        "left join AIRCOMPANY a on a.IDAIRCOMPANY = b.IDAIR where b.IDBSO = :ID");
    blank.setParam("ID", blankType);
    blank.execute();
    const bool blankFound = blank.fetch();
    const db::Value blankAirline = blankFound ? blank.value(0) : db::Value();
    const std::string blankName = blankFound ? text::trimmed(blank.getString(1)) : std::string();
    if (blankFound) blank.closeCursor();

    db::Statement coupon(transaction, "select AIRCOMPANYCODE from AIRCOMPANY where IDAIRCOMPANY = :ID");
    coupon.setParam("ID", airline);
    coupon.execute();
    const bool couponFound = coupon.fetch();
    const db::Value couponAirline = couponFound ? coupon.value(0) : db::Value();
    if (couponFound) coupon.closeCursor();

    const long long type = blankType.toInt64();
    // A coupon airline that is not found or has no code gives ctVVL, whereas a blank type that is
    // not found counts as differing from the coupon's code.
    const bool interline = !couponAirline.isNull() && (!blankFound || !(blankAirline == couponAirline)) &&
                           type != btTKP && type != btAP && blankName != "РЖД" && blankName != "СПЖД";
    return db::Value(static_cast<int>(interline ? ctINT : ctVVL));
}

}  // namespace sale
