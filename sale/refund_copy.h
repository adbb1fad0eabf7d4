#pragma once
// The rows a sale being entered has in the database before it is ever
// stored: a refund takes over the ticket sold on its blank (the sale's
// columns into its row being entered, the coupons, route points and tax
// lines written under its key), and a sale dropped before it was stored
// takes those rows and its blank marks with it.

#include "platform/db/value.h"

namespace db {
class Dataset;
class Transaction;
}  // namespace db

namespace sale {

// The ticket sold on the blank of the current row of `refund` (a dataset
// over SELL: its IDBSO and BSONUMBER), other than that row itself: the
// first sale (operation "sale") by key, NULL when there is none. Throws
// db::Error.
db::Value findSoldTicket(db::Transaction& transaction, const db::Dataset& refund);

// Gives the refund current in `refund` (put in edit when browsing) the sale
// columns of the ticket `soldId` (amounts negated, FIRSTDATE its sale date;
// its own key, cashier, operation, date, blank number, К-95, place, CPUI and
// lock flag stay), then replaces the coupons, route points and tax lines
// stored under the refund's key by copies of the ticket's, in their order
// (coupon amounts negated, taxes as they are): all of them or none. The
// caller reopens its part datasets. Throws db::Error.
void copySoldTicket(db::Transaction& transaction, const db::Value& soldId, db::Dataset& refund);

// For sale `saleId` dropped while being entered: its blank marks are
// released and, when no sale row has its key, the coupons, route points and
// tax lines written under it are deleted. Throws db::Error.
void dropRowsOfUnsavedSale(db::Transaction& transaction, const db::Value& saleId);

}  // namespace sale
