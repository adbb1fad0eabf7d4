#pragma once
// Whether a blank is used by a stored sale whatever its mark says. A sale
// names its blank by the blank's mark, by the blank's type and number (and
// its series where the sale records one), and a К-95 blank by its К-95
// number, as the blank's delete rule lists them (core/delete_rules.h). Rows
// of a peer office or of an earlier version may name a blank whose mark is
// free: such a blank is used all the same. The reads of the one rule a
// sale's blank passes (blank_check.h), which decides who may take it.

#include <string>

#include "platform/db/value.h"

namespace sale {

class StatementCache;

// How a writer of a sale's blank reads who names it.
struct NamingRead {
    // As committed (StatementCache::committed): a sale being entered
    // (posted or not) counts for nothing. Else in the writer's own
    // transaction, where the sales it wrote before count.
    bool committed = true;
    // A refund or a penalty naming the blank is of the claiming sale's own
    // ticket (a writer that knows the ticket): it leaves the blank to the
    // sale. Else any other stored sale naming the blank makes it used.
    bool refundsShare = false;
};

// Whether a stored sale other than `saleId` names the blank `stockId`, read
// through the statements of the writer's transaction `statements` as `read`
// says, each prepared once. A sale `saleId` stored on the blank stands on it
// already, whoever else names it: false. Throws db::Error.
bool namedByAnotherSale(StatementCache& statements, const NamingRead& read,
                        const db::Value& stockId, const db::Value& saleId);

// The same for a blank the stock does not hold (a peer's, one not received
// yet): whether a stored sale other than `saleId` names the number `number`
// of blank type `blankType`, in the series `series` where both sales record
// one. Read and thrown as namedByAnotherSale.
bool numberNamedByAnotherSale(StatementCache& statements, const NamingRead& read,
                              const db::Value& blankType, const std::string& number,
                              const std::string& series, const db::Value& saleId);

}  // namespace sale
