#pragma once
// Whether a sale may use a blank of the blank stock, and the mark that says
// it does. Blanks are strict-accountability documents: a blank held by
// another cashier is never used; a blank already used by another sale is
// never taken over; a blank the stock does not know can be added, held by
// the sale's cashier, with its custody row.
//
// Everything runs in the caller's transaction (the sale window's shared one)
// and becomes permanent with its commit. Blank numbers are compared as the
// stored text, so their leading zeros count; every value is a parameter.
//
// A blank another stored sale names is used even where its mark is free (a
// peer's or an earlier version's rows): a free blank is asked about
// (blank_naming.h) before it is marked.
//
// Two desks selling the same blank: the mark is an update of the blank's row,
// so the second desk's mark meets the first desk's change and is refused
// (the server reports an update conflict once the first desk's work is
// committed, even in a read-committed transaction, and the same when the wait
// for the first desk's open work runs out); read again, the row shows the
// blank sold, or unchanged while that work is still open.

#include <optional>
#include <string>

#include "platform/db/value.h"

namespace db {
class Transaction;
}

namespace sale {

class StatementCache;

// Asked before a blank the stock does not know is added.
inline constexpr const char* kUnknownBlankQuestion = "Данного БСО нет в существующей базе. Внести? ";

// One BSOORDER row as the checks read it.
struct StockBlank {
    db::Value id;      // IDBSOORDER
    db::Value holder;  // IDPERSON: the cashier who holds it; NULL in the warehouse
    db::Value sale;    // IDSELL: the sale that used it; NULL while unused
};

// The sale asking for a blank.
struct SaleRef {
    db::Value saleId;  // SELL.IDSELL (drawn from its generator when the row starts)
    db::Value person;  // SELL.IDPERSON, the cashier
};

// What a check found for a sale.
enum class BlankVerdict {
    Free,           // the sale may use it: no other sale did
    ThisSale,       // already marked with this very sale
    HeldByAnother,  // another cashier holds it (or, where the rule says so, the warehouse)
    SoldByAnother,  // another sale used it
};

// Whether a blank in the warehouse (no holder) may be used by any cashier
// (the sale's own blank) or counts as another's (a К-95 or referenced blank).
enum class WarehouseRule { AnyCashier, NotTheCashiers };

// The blank of type `blankType` numbered `number` (compared as text); when
// the stock holds the number twice, the oldest row. NULL type: a blank of any
// type. Throws db::Error, a Conversion one (in Russian, before any statement)
// for a number longer than the stock holds.
std::optional<StockBlank> findBlank(db::Transaction& transaction, const db::Value& blankType,
                                    const std::string& number);
// The same with the statement prepared once, in the cache's transaction.
std::optional<StockBlank> findBlank(StatementCache& statements, const db::Value& blankType,
                                    const std::string& number);

// The blank's row as the transaction sees it now, by its IDBSOORDER;
// nothing when it is gone. Throws db::Error.
std::optional<StockBlank> readBlank(StatementCache& statements, const db::Value& stockId);

// The verdict for `sale` on a found blank. Pure.
BlankVerdict judgeBlank(const StockBlank& blank, const SaleRef& sale, WarehouseRule rule);

// Marks the blank as used by the sale, only while no other sale uses it.
// Returns false when another sale got there first (nothing is changed).
// Throws db::Error; a conflict with another desk's uncommitted or newer
// change is an Error of Category::LockConflict.
bool markBlank(db::Transaction& transaction, const db::Value& stockId, const SaleRef& sale);
// The same with the statement prepared once, in the cache's transaction.
bool markBlank(StatementCache& statements, const db::Value& stockId, const SaleRef& sale);

// After a lock conflict on the blank's row: true while no committed change
// explains it (another desk's sale on the blank is still being entered),
// false once another desk has committed a sale on it. Reads the committed
// row in a transaction of its own on the same connection. Throws db::Error.
bool blankHeldByOpenWork(db::Transaction& transaction, const db::Value& stockId,
                         const db::Value& saleId);

// Adds a blank the stock did not know: held by the sale's cashier, received
// and issued on `sellDate`, used by the sale, with its custody row from that
// date (still held). Both rows or none (a failure undoes the first). Returns
// the new IDBSOORDER. Throws db::Error.
db::Value addBlank(db::Transaction& transaction, const db::Value& blankType,
                   const std::string& number, const SaleRef& sale, const db::Value& sellDate);

// Frees the blanks marked with a sale that was dropped before it was stored:
// their IDSELL goes back to NULL unless a SELL row of that id exists.
// Returns how many were freed. Throws db::Error.
long long releaseBlanksOfUnsavedSale(db::Transaction& transaction, const db::Value& saleId);

// Frees one blank marked with `saleId` (a number the sale no longer carries),
// unless it is used by another sale by now. Throws db::Error.
void releaseBlank(db::Transaction& transaction, const db::Value& stockId, const db::Value& saleId);

// Frees the blanks marked with the stored sale `saleId` that it names no more
// (its number, serial number, continuation blank or К-95 number given
// another), unless another stored sale names them. Returns how many were
// freed. Throws db::Error.
long long releaseBlanksNoLongerNamed(db::Transaction& transaction, const db::Value& saleId);

}  // namespace sale
