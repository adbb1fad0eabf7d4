#pragma once
// The state the sale window keeps for the whole program: one copy shared by
// every sale window, as the windows have always shared it.

#include <array>
#include <cstdint>
#include <optional>

#include "platform/db/value.h"

namespace sale {

// The top-level items of the main menu that a sale window hides and gives back.
inline constexpr int kTopMenuItems = 9;

// The last saved sale's cashier, pay kind, operation, date and place, from
// which a new sale takes its defaults; all zero until a sale is saved.
struct SaleDefaults {
    std::int64_t person = 0;     // IDPERSON
    std::int64_t payType = 0;    // IDPAYTYPE
    std::int64_t operation = 0;  // IDOPERATIONTYPE
    std::optional<db::DateTime> sellDate;  // SELLDATE
    std::int64_t place = 0;      // IDPLACE
    std::int64_t payRow = 0;     // PAYCODE: the key of the pay kind's row
};

struct SaleWindowState {
    // The visibility of the main menu's top-level items 0..8 before the first
    // of the open sale windows hid them.
    std::array<bool, kTopMenuItems> SavedMenuVisibility{};
    SaleDefaults LastSaleDefaults;
    // The number of the last coupon known for the sale being entered.
    int LastCouponNumber = 0;
    // The departure date of the coupon entered before.
    std::optional<db::DateTime> PreviousDepartureDate;
    // Sale windows created and not yet closed: the menu is given back when
    // the last of them closes, however many were open at once.
    int OpenWindows = 0;
};

// The one copy of the program.
SaleWindowState& saleWindowState();
// Back to the state of a fresh program (each test starts as one).
void resetSaleWindowState();

}  // namespace sale
