/*
 * Decides whether a sale may use a numbered blank, and ties the blank to the sale or frees it
 * through BSOORDER.IDSELL. takeBlank is the whole path: claimBlank finds the stock row and has it
 * judged, first by the row alone and then by the sales that name it, after which markBlank or
 * addBlank writes the result. Writes go through the caller's transaction, which is not committed
 * here, so they stand or fall with the sale. Functions given a StatementCache reuse its
 * statements, which is why a cursor is closed after its row is read.
 */
#include "sale/blank_check.h"

#include <initializer_list>
#include <utility>

#include "core/delete_rules.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/db/savepoint.h"
#include "platform/db/text_column.h"
#include "schema/blank_number.h"
#include "schema/fixed_ids.h"
#include "sale/statement_cache.h"

namespace sale {
namespace {

using Params = std::initializer_list<std::pair<const char*, db::Value>>;

// Prepares, binds by name, executes and returns the count of rows changed, which the release
// functions pass on. The statement lives for this call only and is not cached.
std::int64_t run(db::Transaction& transaction, const std::string& sql, Params params) {
    db::Statement statement(transaction, sql);
    for (const auto& [name, value] : params) statement.setParam(name, value);
    statement.execute();
    return statement.rowsAffected();
}

// A null equals nothing, not even another null, so a sale without an id or a person does not match
// a blank that lacks one too.
bool sameId(const db::Value& a, const db::Value& b) {
    return !a.isNull() && !b.isNull() && a.toInt64() == b.toInt64();
}

// RDB$DATABASE has exactly one row, so the generator steps once. A generator is outside
// transaction control: a key drawn for work later rolled back leaves a gap and is not given out
// again.
db::Value nextKey(db::Transaction& transaction, const char* generator) {
    db::Statement next(transaction, std::string("select gen_id(") + generator + ", 1) from RDB$DATABASE");
    next.execute();
    next.fetch();
    const long long key = next.getInt64(0);
    next.closeCursor();
    return db::Value(key);
}

}  // namespace

// Without a blank type the number is looked for among all types. When several rows carry it the
// lowest IDBSOORDER wins: of rows 40 and 57 the answer is 40. The type's condition is left out of
// the text and not bound as null, since "IDBSO = null" would match no row.
std::optional<StockBlank> findBlank(StatementCache& statements, const db::Value& blankType,
                                    const std::string& number) {
    // The sale's number column is wider than the stock's: a longer number
    // would reach the server only to be refused in its own English words.
    if (!db::textFits(number, mvschema::kBlankNumberDigits))
        throw db::Error(db::Error::Category::Conversion, mvschema::blankNumberTooLong(number));
    const bool anyType = blankType.isNull();
    db::Statement& find = statements.statement(
        std::string("select first 1 IDBSOORDER, IDPERSON, IDSELL from BSOORDER "
                    "where NUMBER = :NUMBER") +
        (anyType ? "" : " and IDBSO = :IDBSO") + " order by IDBSOORDER");
    find.setParam("NUMBER", number);
    if (!anyType) find.setParam("IDBSO", blankType);
    find.execute();
    if (!find.fetch()) return std::nullopt;
    // The values are taken by position, so the select list must keep the order id, holder, sale;
    // readBlank relies on the same order.
    StockBlank blank{find.value(0), find.value(1), find.value(2)};
    find.closeCursor();
    return blank;
}

std::optional<StockBlank> readBlank(StatementCache& statements, const db::Value& stockId) {
    db::Statement& read = statements.statement(
        "select IDBSOORDER, IDPERSON, IDSELL from BSOORDER where IDBSOORDER = :ID");
    read.setParam("ID", stockId);
    read.execute();
    if (!read.fetch()) return std::nullopt;
    StockBlank blank{read.value(0), read.value(1), read.value(2)};
    read.closeCursor();
    return blank;
}

std::optional<StockBlank> findBlank(db::Transaction& transaction, const db::Value& blankType,
                                    const std::string& number) {
    // This cache lasts for one call, so the statement is prepared anew each time; code checking
    // many blanks does better with the overload that takes a cache.
    StatementCache once(transaction);
    return findBlank(once, blankType, number);
}

// The list is kept by hand: a new writer must be added here and given a name in blankWriterName.
const std::vector<BlankWriter>& blankWriters() {
    static const std::vector<BlankWriter> all = {BlankWriter::SaleWindow, BlankWriter::Copier,
                                                 BlankWriter::RefundCopy,
                                                 BlankWriter::PelmoraTransfer};
    return all;
}

std::string blankWriterName(BlankWriter writer) {
    switch (writer) {
        case BlankWriter::SaleWindow: return "окно продажи";
        case BlankWriter::Copier: return "копирование билетов";
        case BlankWriter::RefundCopy: return "возврат по проданному билету";
        case BlankWriter::PelmoraTransfer: return "перенос продаж Amadeus";
    }
    return {};
}

// The one place where writers differ in how they read other sales' claims. The refund test and
// both "named by another sale" checks ask here, so they follow the same rule for a writer.
NamingRead namingReadOf(BlankWriter writer) {
    if (writer == BlankWriter::PelmoraTransfer) return {false, true};
    return {};
}

// The holder is judged before the sale, so a blank that is both another cashier's and sold is
// reported as HeldByAnother. For person 7 and sale 12: holder 5 gives HeldByAnother; holder 7
// gives Free with no sale, ThisSale with sale 12 and SoldByAnother with sale 30. A blank without a
// holder is refused only under NotTheCashiers.
BlankVerdict judgeBlank(const StockBlank& blank, const SaleRef& sale, WarehouseRule rule) {
    if (blank.holder.isNull()) {
        if (rule == WarehouseRule::NotTheCashiers) return BlankVerdict::HeldByAnother;
    } else if (!sameId(blank.holder, sale.person)) {
        return BlankVerdict::HeldByAnother;
    }
    if (blank.sale.isNull()) return BlankVerdict::Free;
    return sameId(blank.sale, sale.saleId) ? BlankVerdict::ThisSale : BlankVerdict::SoldByAnother;
}

namespace {

// The operation of the sale `saleId`; NULL when it is not stored.
db::Value operationOf(StatementCache& statements, const db::Value& saleId) {
    db::Statement& read =
        statements.statement("select IDOPERATIONTYPE from SELL where IDSELL = :ID");
    read.setParam("ID", saleId);
    read.execute();
    db::Value operation;
    if (read.fetch()) {
        operation = read.value(0);
        read.closeCursor();
    }
    return operation;
}

// A refund's or a penalty's mark, which a sale of a writer letting refunds
// share takes over.
bool markOfItsRefund(StatementCache& statements, BlankWriter writer, const StockBlank& blank) {
    // The two cheap tests come first, so SELL is read only for a writer that lets refunds share
    // and a blank that has a mark.
    if (!namingReadOf(writer).refundsShare || blank.sale.isNull()) return false;
    const db::Value operation = operationOf(statements, blank.sale);
    return !operation.isNull() && (operation.toInt64() == mvschema::otRefund ||
                                   operation.toInt64() == mvschema::otPenalty);
}

}  // namespace

BlankVerdict judgeStockBlank(StatementCache& statements, BlankWriter writer,
                             const StockBlank& blank, const SaleRef& sale, WarehouseRule rule) {
    // The order matters. A refund's mark may first turn SoldByAnother into Free, and the check
    // below then runs on that Free as well, so a blank marked by a refund but named by another
    // sale ends as SoldByAnother again. HeldByAnother and ThisSale pass through unchanged.
    BlankVerdict verdict = judgeBlank(blank, sale, rule);
    if (verdict == BlankVerdict::SoldByAnother && markOfItsRefund(statements, writer, blank))
        verdict = BlankVerdict::Free;
    // An empty IDSELL is not enough: a sale may name the blank while the stock row carries no mark
    // of it.
    if (verdict == BlankVerdict::Free &&
        namedByAnotherSale(statements, namingReadOf(writer), blank.id, sale.saleId))
        verdict = BlankVerdict::SoldByAnother;
    return verdict;
}

BlankClaim claimBlank(StatementCache& statements, BlankWriter writer, const NamedBlank& named,
                      const SaleRef& sale, WarehouseRule rule) {
    BlankClaim claim;
    claim.blank = findBlank(statements, named.blankType, named.number);
    if (claim.blank) {
        claim.verdict = judgeStockBlank(statements, writer, *claim.blank, sale, rule);
    } else {
        // A number with no stock row can still be used up, if another sale names it; NotInStock
        // therefore also means that no such sale was found, and takeBlank may offer to add it.
        claim.verdict = blankNamedByAnother(statements, writer, named, sale.saleId)
                            ? BlankVerdict::SoldByAnother
                            : BlankVerdict::NotInStock;
    }
    return claim;
}

bool blankNamedByAnother(StatementCache& statements, BlankWriter writer, const NamedBlank& named,
                         const db::Value& saleId) {
    return numberNamedByAnotherSale(statements, namingReadOf(writer),
                                    named.blankType, named.number, named.series, saleId);
}

// Callers must go by `taken` and not by the verdict: a blank added on the way is taken while its
// verdict stays NotInStock. A refusal leaves the stock unchanged.
BlankTaking takeBlank(StatementCache& statements, BlankWriter writer, const NamedBlank& named,
                      const SaleRef& sale, const db::Value& sellDate,
                      const std::function<bool()>& addUnknown) {
    // Under AnyCashier a blank with no holder is accepted, while one held by a different person is
    // still refused.
    const BlankClaim claim = claimBlank(statements, writer, named, sale, WarehouseRule::AnyCashier);
    BlankTaking taking{claim.verdict};
    switch (claim.verdict) {
        case BlankVerdict::ThisSale:
            taking.taken = true;
            break;
        case BlankVerdict::Free:
            // Only while no other sale uses it: another desk's sale committed
            // since the row was read must not be overwritten.
            taking.taken = markBlank(statements, claim.blank->id, sale, claim.blank->sale);
            if (!taking.taken) taking.verdict = BlankVerdict::SoldByAnother;
            break;
        case BlankVerdict::NotInStock:
            // The question is put only for an unknown blank, and an empty function counts as a no.
            if (addUnknown && addUnknown()) {
                addBlank(statements.transaction(), named.blankType, named.number, sale, sellDate);
                taking.taken = taking.added = true;
            }
            break;
        case BlankVerdict::HeldByAnother:
        case BlankVerdict::SoldByAnother:
            break;
    }
    return taking;
}

std::string blankRefusalText(BlankVerdict verdict) {
    switch (verdict) {
        case BlankVerdict::HeldByAnother: return "Данный БСО значится у другого кассира. ";
        case BlankVerdict::SoldByAnother: return "БСО уже был продан!.";
        case BlankVerdict::NotInStock: return "Данного БСО нет в существующей базе.";
        // These two are no refusals and give an empty text.
        case BlankVerdict::Free:
        case BlankVerdict::ThisSale: break;
    }
    return {};
}

// The condition is in the update itself, so testing and marking are one step. Marking a blank that
// already has this sale succeeds again. With `from` null the last comparison matches nothing. If
// the row holds sale 30 and the new sale is 41, `from` 30 changes one row and returns true, while
// `from` null changes none and returns false.
bool markBlank(StatementCache& statements, const db::Value& stockId, const SaleRef& sale,
               const db::Value& from) {
    db::Statement& mark = statements.statement(
        "update BSOORDER set IDSELL = :IDSELL where IDBSOORDER = :ID "
        "and (IDSELL is null or IDSELL = :SAME or IDSELL = :FROM)");
    mark.setParam("IDSELL", sale.saleId);
    mark.setParam("ID", stockId);
    mark.setParam("SAME", sale.saleId);
    mark.setParam("FROM", from);
    mark.execute();
    return mark.rowsAffected() == 1;
}

bool markBlank(db::Transaction& transaction, const db::Value& stockId, const SaleRef& sale,
               const db::Value& from) {
    StatementCache once(transaction);
    return markBlank(once, stockId, sale, from);
}

// Tells whether the committed state alone would let this sale have the blank; if it would, what
// stands in the way is work not yet committed. The separate transaction is needed because the
// caller's own may see its own changes or an older state. A blank with no committed row gives
// false.
bool blankHeldByOpenWork(db::Transaction& transaction, const db::Value& stockId,
                         const db::Value& saleId) {
    db::Transaction committed(transaction.connection(), db::Isolation::ReadCommittedReadOnly);
    committed.start();
    bool found = false;
    db::Value sale;
    {
        // The inner block ends the statement before its transaction is committed.
        db::Statement read(committed, "select IDSELL from BSOORDER where IDBSOORDER = :ID");
        read.setParam("ID", stockId);
        read.execute();
        found = read.fetch();
        if (found) sale = read.value(0);
        read.closeCursor();
    }
    committed.commit();
    return found && (sale.isNull() || sameId(sale, saleId));
}

// Writes a stock row already marked with the sale and held by its person, and a log row for it.
// Both stock dates are the sale's date, as the blank comes in and goes out at once. The savepoint
// is released only after both inserts, which makes them one step.
db::Value addBlank(db::Transaction& transaction, const db::Value& blankType,
                   const std::string& number, const SaleRef& sale, const db::Value& sellDate) {
    db::Savepoint step(transaction);
    // The key is drawn beforehand because the log row has to refer to the stock row.
    const db::Value stockId = nextKey(transaction, "GEN_BSOORDER_ID");
    run(transaction,
        "insert into BSOORDER (IDBSOORDER, IDBSO, IDSELL, NUMBER, BSODATAIN, BSODATAOUT, IDPERSON) "
        "values (:ID, :IDBSO, :IDSELL, :NUMBER, :DATEIN, :DATEOUT, :IDPERSON)",
        {{"ID", stockId}, {"IDBSO", blankType}, {"IDSELL", sale.saleId}, {"NUMBER", number},
         {"DATEIN", sellDate}, {"DATEOUT", sellDate}, {"IDPERSON", sale.person}});
    run(transaction,
        "insert into BSOLOG (IDBSOLOG, IDBSOORDER, IDPERSON, DATEIN) "
        "values (:ID, :IDBSOORDER, :IDPERSON, :DATEIN)",
        {{"ID", nextKey(transaction, "GEN_BSOLOG_ID")}, {"IDBSOORDER", stockId},
         {"IDPERSON", sale.person}, {"DATEIN", sellDate}});
    step.release();
    return stockId;
}

// Frees blanks marked for a sale that did not get stored. Once SELL has the row, as this
// transaction sees it, nothing changes and the count is 0, so a call after a successful save does
// no harm to its marks.
long long releaseBlanksOfUnsavedSale(db::Transaction& transaction, const db::Value& saleId) {
    if (saleId.isNull()) return 0;
    return run(transaction,
               "update BSOORDER set IDSELL = null where IDSELL = :IDSELL "
               "and not exists (select 1 from SELL where SELL.IDSELL = :SALE)",
               {{"IDSELL", saleId}, {"SALE", saleId}});
}

// The sale's id is part of the condition, so a mark that has since passed to another sale stays,
// and a null id frees nothing.
void releaseBlank(db::Transaction& transaction, const db::Value& stockId, const db::Value& saleId) {
    run(transaction, "update BSOORDER set IDSELL = null where IDBSOORDER = :ID and IDSELL = :IDSELL",
        {{"ID", stockId}, {"IDSELL", saleId}});
}

// Compares the marks with the sale's row as it now stands in SELL, so it has to be called after
// that row is updated. If blank 100 was replaced by 101, stock row 100 loses its mark and 101
// keeps it.
long long releaseBlanksNoLongerNamed(db::Transaction& transaction, const db::Value& saleId) {
    if (saleId.isNull()) return 0;
    // Supplies the stock row's columns to core::saleNamesBlank, under the alias the update gives
    // BSOORDER.
    const auto blank = [](const char* column) { return std::string("o.") + column; };
    // The sale's own blank, in whatever series the stock holds it (as the
    // sale's checks find it), its serial number and continuation blank too.
    const std::string ownNaming =
        "(s.IDBSO = o.IDBSO and (s.BSONUMBER = o.NUMBER or s.IDNUMBER = o.NUMBER or "
        "s.IDBSOFINE = o.NUMBER)) or (o.IDBSO = " + std::to_string(mvschema::btK95) +
        " and s.K95NUMBER = o.NUMBER)";
    // A mark goes only when neither this sale nor another names the blank. If this sale has no row
    // in SELL the first condition holds for all its blanks, and only those named by other sales
    // keep the mark.
    return run(transaction,
               "update BSOORDER o set o.IDSELL = null where o.IDSELL = :SALE "
               "and not exists (select 1 from SELL s where s.IDSELL = :SALE and (" + ownNaming +
                   ")) "
               "and not exists (select 1 from SELL s where s.IDSELL <> :SALE and " +
                   core::saleNamesBlank("s.", blank) + ")",
               {{"SALE", saleId}});
}

}  // namespace sale
