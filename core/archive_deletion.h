#pragma once
// What "Архив" deletes of the days before the working period, without
// windows: the old sales with their parts and the blanks they used, so that
// no row it keeps names a row it deleted and every report over the kept
// days reads what it read before.

#include <functional>
#include <string>

#include "platform/db/database.h"
#include "platform/db/value.h"

namespace core {

// The steps the deletion reports, in their order.
inline constexpr const char* kDeletingSales = "Удаляем продажи";
inline constexpr const char* kDeletingBlanks = "Удаляяем БСО";

// Deletes, in `transaction`, the sales dated before `firstKeptDay` with their
// coupons, taxes and route points (and the amounts kept as given of the
// sales and coupons, where the database keeps them: schema/given_amounts.h),
// and the blanks those sales marked used, with the blanks' custody rows.
// A sale or blank of that day itself stays; stock and blanks without a sale
// stay, whatever their dates.
//
// An old sale stays, with its blanks and the whole group of old sales that
// share a blank number with it (its own, its К-95, the one it refers to, a
// blank it marked), where the kept days still read the group:
//   - a kept sale names one of those numbers: a refund, a penalty or an
//     exchange of the kept days shows the sale it belongs to, and stands
//     on its blank;
//   - a blank the group marked still moves in the kept days, or the
//     warehouse still counts it there: received or issued on or after the
//     day, a custody row beginning or ending then, or received and never
//     issued (the warehouse's stock is what it received and did not issue,
//     whatever sold it).
// The cash the deleted sales took stays with their cashiers (cash_desk.h):
// for each cashier whose cash they changed, one cash movement dated the day
// before `firstKeptDay` brings it back (SUMMA below 0, received; above 0,
// handed in, where refunds left it below 0), and one naming no cashier
// brings the office the cash of sales that named none. So the cash held at
// the start of every kept day is what it was. These movements are stamped
// as sent (DATE_REP), never exported: a peer holding those sales holds
// their cash already.
//
// Commits nothing. `onStep` hears kDeletingSales before the sales and
// kDeletingBlanks before the blanks. Throws db::Error; what was deleted
// before the failure is then still pending in `transaction`, for the caller
// to roll back.
void deleteDataBefore(db::Transaction& transaction, const db::DateTime& firstKeptDay,
                      const std::function<void(const std::string&)>& onStep = {});

}  // namespace core
