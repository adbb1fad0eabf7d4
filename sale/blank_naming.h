#pragma once
// Whether a blank of the stock is used by a stored sale whatever its mark
// says. A sale names its blank by the blank's mark, by the blank's type and
// number (and its series where the sale records one), and a К-95 blank by
// its К-95 number, as the blank's delete rule lists them
// (core/delete_rules.h). Rows of a peer office or of an earlier version may
// name a blank whose mark is free: such a blank is used all the same.

#include <string>

#include "platform/db/value.h"

namespace db {
class Connection;
}

namespace sale {

// Whether a stored sale other than `saleId` names the blank `stockId`. A
// sale `saleId` stored on the blank stands on it already, whoever else names
// it: false. Read as committed, in a read-only transaction of its own on
// `connection`, so a sale being entered (posted or not) counts for nothing.
// Throws db::Error.
bool namedByAnotherSale(db::Connection& connection, const db::Value& stockId,
                        const db::Value& saleId);

// The same for a blank the stock does not hold (a peer's, one not received
// yet): whether a stored sale other than `saleId` names the number `number`
// of blank type `blankType`, in the series `series` where both sales record
// one. Read and thrown as namedByAnotherSale.
bool numberNamedByAnotherSale(db::Connection& connection, const db::Value& blankType,
                              const std::string& number, const std::string& series,
                              const db::Value& saleId);

}  // namespace sale
