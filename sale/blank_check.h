#pragma once
// The one rule for a blank a sale names, whichever writer writes the sale
// (`BlankWriter`: the sale window, the ticket copier, a refund's copy of its
// ticket, Pelmora's transfer), and the mark that says a sale uses the blank.
// Blanks are strict-accountability documents: a blank held by another
// cashier is never used; a blank another sale uses is never taken over; a
// blank the stock does not know can be added, held by the sale's cashier,
// with its custody row.
//
// A blank is another sale's when that sale marks it, and also when a stored
// sale names it (blank_naming.h) whatever its mark says (a peer's or an
// earlier version's rows), the stock holding the number or not: a number the
// stock lacks that a stored sale names is never offered to be added. A
// refund and a penalty name the blank of their sale and take none, so a
// blank is one sale's with the refunds and penalties of that sale. A writer
// that knows the ticket (Pelmora's) leaves a blank its refund names, or its
// refund marked, to the ticket's sale. A stored sale keeps its own blank,
// whoever else names it, and leaves a blank it names no more only where no
// other stored sale names it.
//
// Everything runs in the caller's transaction (the sale window's shared one)
// and becomes permanent with its commit. Blank numbers are compared as the
// stored text, so their leading zeros count; every value is a parameter.
//
// Two desks selling the same blank: the mark is an update of the blank's row,
// so the second desk's mark meets the first desk's change and is refused
// (the server reports an update conflict once the first desk's work is
// committed, even in a read-committed transaction, and the same when the wait
// for the first desk's open work runs out); read again, the row shows the
// blank sold, or unchanged while that work is still open.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/value.h"
#include "sale/blank_naming.h"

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
    SoldByAnother,  // another sale used it, or a stored sale names it
    NotInStock,     // the stock lacks the number and no stored sale names it: it may be added
};

// Whether a blank in the warehouse (no holder) may be used by any cashier
// (the sale's own blank) or counts as another's (a К-95 or referenced blank).
enum class WarehouseRule { AnyCashier, NotTheCashiers };

// Every writer of a sale's blank. Each goes through the rule below.
enum class BlankWriter {
    SaleWindow,       // the sale window: the number typed, its exits, OK, the ClipBoard page
    Copier,           // the ticket copier: each copy on the following number
    RefundCopy,       // a refund taking the ticket sold on its blank: names that blank, takes none
    PelmoraTransfer,  // Pelmora's transfer of the reservation system's rows
};
// All of them, for whatever walks every writer.
const std::vector<BlankWriter>& blankWriters();
// The writer as the office knows it ("окно продажи", ...).
std::string blankWriterName(BlankWriter writer);
// How the writer reads who names a blank: the sale window and the copier
// as committed, a stored refund keeping the blank from a new sale; Pelmora
// in its own transaction, a refund of its ticket leaving the blank to the
// sale. The refund copy takes no blank and reads none.
NamingRead namingReadOf(BlankWriter writer);

// A blank a sale names: its own (blank type, number, series where the sale
// records one), or its К-95 companion as a blank of type К-95.
struct NamedBlank {
    db::Value blankType;
    std::string number;
    std::string series;
};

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

// The verdict for `sale` on a found blank by its holder and mark alone. Pure.
BlankVerdict judgeBlank(const StockBlank& blank, const SaleRef& sale, WarehouseRule rule);

// The one rule: the verdict for `sale` on a found blank, its holder, its mark
// and who else names it, as `writer` reads it. A mark of a refund or penalty
// of the ticket counts as free where the writer lets refunds share (the sale
// takes the mark over: markBlank's `from`). Throws db::Error.
BlankVerdict judgeStockBlank(StatementCache& statements, BlankWriter writer,
                             const StockBlank& blank, const SaleRef& sale, WarehouseRule rule);

// What the rule says of a blank a sale names: the stock's row where it holds
// the number, and the verdict (NotInStock, or SoldByAnother for a number the
// stock lacks that another stored sale names). Throws db::Error (a
// Conversion one for a number longer than the stock holds).
struct BlankClaim {
    std::optional<StockBlank> blank;
    BlankVerdict verdict = BlankVerdict::NotInStock;
};
BlankClaim claimBlank(StatementCache& statements, BlankWriter writer, const NamedBlank& named,
                      const SaleRef& sale, WarehouseRule rule);

// Claims the blank and takes it for a sale entered at once (the copier's
// copy, Pelmora's sale): marks a free one; adds one the stock lacks, dated
// `sellDate`, where `addUnknown` says so (nothing: left as it is). Returns
// the verdict and whether the sale now stands on the blank. Throws db::Error.
struct BlankTaking {
    BlankVerdict verdict = BlankVerdict::NotInStock;
    bool taken = false;
    bool added = false;
};
BlankTaking takeBlank(StatementCache& statements, BlankWriter writer, const NamedBlank& named,
                      const SaleRef& sale, const db::Value& sellDate,
                      const std::function<bool()>& addUnknown);

// The office's words for a blank the rule refuses ("" for the others): the
// copier's and Pelmora's. The sale window says them too, with its own
// words for a К-95 or referenced blank another cashier holds.
std::string blankRefusalText(BlankVerdict verdict);

// Whether a stored sale other than `saleId` names the blank `named`, as
// `writer` reads it: a stored sale leaving a blank another names keeps it.
// Throws db::Error.
bool blankNamedByAnother(StatementCache& statements, BlankWriter writer, const NamedBlank& named,
                         const db::Value& saleId);

// Marks the blank as used by the sale, only while no other sale uses it
// (but `from`, a refund of the ticket whose mark the sale takes over).
// Returns false when another sale got there first (nothing is changed).
// Throws db::Error; a conflict with another desk's uncommitted or newer
// change is an Error of Category::LockConflict.
bool markBlank(db::Transaction& transaction, const db::Value& stockId, const SaleRef& sale,
               const db::Value& from = {});
// The same with the statement prepared once, in the cache's transaction.
bool markBlank(StatementCache& statements, const db::Value& stockId, const SaleRef& sale,
               const db::Value& from = {});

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
