#include "schema/cash_desk.h"

#include <stdexcept>
#include <vector>

#include "platform/db/database.h"

namespace cash_desk {

namespace {

// The paid columns of the row `alias` names, added (a NULL adds nothing).
std::string paidAmount(const std::string& alias) {
    std::string sum;
    for (const char* column : kPaidColumns)
        sum += (sum.empty() ? "coalesce(" : " + coalesce(") + alias + "." + column + ", 0)";
    return sum;
}

// Sums of one statement's rows on either side of the range's start.
struct SplitSums {
    std::vector<double> before, within;  // one per amount
    bool anyBefore = false, anyWithin = false;
};

// Each amount summed by the server over the rows that `rows` (a from and
// where clause, which may name :PERSON) selects before `to`: those dated
// before `from` apart from the others. The cash at a moment runs over all
// history, so no row comes to the program.
SplitSums readSplitSums(db::Transaction& transaction, const std::vector<std::string>& amounts,
                        const std::string& date, const std::string& rows, const CashHolder& holder,
                        const db::DateTime& from, const db::DateTime& to) {
    const std::string before = "iif(" + date + " < :RANGE_START, ";
    std::string sql = "select ";
    for (const std::string& amount : amounts)
        sql += "sum(" + before + amount + ", 0)), sum(" + before + "0, " + amount + ")), ";
    sql += "count(" + before + "1, null)), count(" + before + "null, 1)) ";
    sql += rows + " and " + date + " < :RANGE_END";
    db::Statement select(transaction, sql);
    select.setParam("RANGE_START", from);
    select.setParam("RANGE_END", to);
    if (holder.person) select.setParam("PERSON", *holder.person);
    select.execute();
    // An aggregate gives its one row whatever it finds; a sum of no rows reads 0.
    if (!select.fetch()) throw std::logic_error("Нет строки сумм: " + sql);
    SplitSums sums{std::vector<double>(amounts.size()), std::vector<double>(amounts.size())};
    size_t column = 0;
    for (size_t i = 0; i < amounts.size(); ++i) {
        sums.before[i] = select.getDouble(column++);
        sums.within[i] = select.getDouble(column++);
    }
    sums.anyBefore = select.getInt64(column++) > 0;
    sums.anyWithin = select.getInt64(column) > 0;
    select.closeCursor();
    return sums;
}

// The coupons of the holder's cash sales, or his cash penalties' own rows.
SplitSums readTakings(db::Transaction& transaction, bool penalties, const CashHolder& holder,
                      const db::DateTime& from, const db::DateTime& to) {
    std::string rows = penalties ? "from SELL s where s.IDOPERATIONTYPE = " + std::to_string(mvschema::otPenalty)
                                 : "from SELL s join CUPON c on c.SELLID = s.IDSELL where s.IDOPERATIONTYPE <> " +
                                       std::to_string(mvschema::otPenalty);
    rows += " and " + cashPayKindCondition("s.IDPAYTYPE");
    if (holder.person) rows += " and s.IDPERSON = :PERSON";
    return readSplitSums(transaction, {paidAmount(penalties ? "s" : "c")}, "s.SELLDATE", rows, holder, from, to);
}

// What was handed in (before[0], within[0]) and received (before[1],
// within[1]). A cashier hands in his positive rows, a hand-over to another
// cashier among them, and receives his negative rows and what another
// cashier handed over to him; the office only what came from or went
// outside it.
SplitSums readMovements(db::Transaction& transaction, const CashHolder& holder, const db::DateTime& from,
                        const db::DateTime& to) {
    if (holder.person)
        return readSplitSums(transaction,
                             {"iif(IDPERSON = :PERSON and SUMMA > 0, SUMMA, 0)",
                              "iif(IDPERSON = :PERSON and SUMMA < 0, -SUMMA, 0) + iif(TOPERSON = :PERSON, SUMMA, 0)"},
                             "INKASSADATE", "from INKASSA where (IDPERSON = :PERSON or TOPERSON = :PERSON)", holder,
                             from, to);
    return readSplitSums(transaction, {"iif(SUMMA > 0, SUMMA, 0)", "iif(SUMMA < 0, -SUMMA, 0)"}, "INKASSADATE",
                         "from INKASSA where TOPERSON is null", holder, from, to);
}

}  // namespace

std::string cashPayKindCondition(const std::string& column) {
    std::string condition;
    for (int kind : kCashPayKinds)
        condition += (condition.empty() ? "(" : " or ") + column + " = " + std::to_string(kind);
    return condition + ")";
}

CashBalance cashBalance(db::Transaction& transaction, const CashHolder& holder, const db::DateTime& from,
                        const db::DateTime& to) {
    const SplitSums sales = readTakings(transaction, false, holder, from, to);
    const SplitSums penalties = readTakings(transaction, true, holder, from, to);
    const SplitSums moves = readMovements(transaction, holder, from, to);
    CashBalance cash;
    cash.opening = sales.before[0] + penalties.before[0] - moves.before[0] + moves.before[1];
    cash.taken = sales.within[0] + penalties.within[0];
    cash.handedIn = moves.within[0];
    cash.received = moves.within[1];
    cash.anyBefore = sales.anyBefore || penalties.anyBefore || moves.anyBefore;
    cash.anyTaken = sales.anyWithin || penalties.anyWithin;
    cash.anyMoved = moves.anyWithin;
    return cash;
}

}  // namespace cash_desk
