#include "core/archive_deletion.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/value/rounding.h"
#include "schema/cash_desk.h"
#include "schema/given_amounts.h"

namespace core {
namespace {

// The rows of a select with the first kept day bound as :DAY.
void eachRow(db::Transaction& transaction, const std::string& sql, const db::DateTime& day,
             const std::function<void(const db::Statement&)>& take) {
    db::Statement select(transaction, sql);
    select.setParam("DAY", day);
    select.execute();
    while (select.fetch()) take(select);
}

// The old sales, grouped by the blank numbers they share: a group goes or
// stays whole.
class OldSales {
public:
    // Adds a sale; its index.
    size_t add(std::int64_t sale, std::optional<std::int64_t> cashier) {
        m_index.emplace(sale, m_sales.size());
        m_sales.push_back({sale, cashier});
        m_group.push_back(m_group.size());
        return m_sales.size() - 1;
    }

    // The index of an old sale; nothing for any other (one another desk
    // committed since the sales were read, which stays).
    std::optional<size_t> indexOf(std::int64_t sale) const {
        const auto found = m_index.find(sale);
        if (found == m_index.end()) return std::nullopt;
        return found->second;
    }

    // The sale names the blank number: it joins every old sale naming it.
    // "" names nothing.
    void names(size_t index, const std::string& number) {
        if (number.empty()) return;
        const auto [first, added] = m_namer.emplace(number, index);
        if (!added) join(first->second, index);
    }

    // The kept days read the sale, and with it its group.
    void stays(size_t index) { m_staying.push_back(index); }
    // The kept days read the blank number: every old sale naming it stays.
    void numberStays(const std::string& number) {
        const auto found = m_namer.find(number);
        if (found != m_namer.end()) stays(found->second);
    }

    // For each sale by its index: whether nothing keeps its group.
    std::vector<bool> leaving() {
        std::unordered_set<size_t> kept;
        for (size_t index : m_staying) kept.insert(group(index));
        std::vector<bool> gone(m_sales.size());
        for (size_t i = 0; i < m_sales.size(); ++i) gone[i] = !kept.contains(group(i));
        return gone;
    }

    std::int64_t sale(size_t index) const { return m_sales[index].id; }
    std::optional<std::int64_t> cashier(size_t index) const { return m_sales[index].cashier; }

private:
    struct Sale {
        std::int64_t id;
        std::optional<std::int64_t> cashier;
    };

    size_t group(size_t index) {
        while (m_group[index] != index) {
            m_group[index] = m_group[m_group[index]];
            index = m_group[index];
        }
        return index;
    }
    void join(size_t a, size_t b) { m_group[group(a)] = group(b); }

    std::vector<Sale> m_sales;
    std::unordered_map<std::int64_t, size_t> m_index;
    std::vector<size_t> m_group;
    // A blank number and the first old sale naming it.
    std::unordered_map<std::string, size_t> m_namer;
    std::vector<size_t> m_staying;
};

// What goes: the sales, their coupons, the blanks they marked used, and the
// cashiers whose sales go.
struct Deletion {
    std::vector<std::int64_t> sales, coupons, blanks;
    std::set<std::int64_t> cashiers;
};

const char* const kOldSales = "s.SELLDATE < :DAY";
const char* const kKeptSales = "(s.SELLDATE >= :DAY or s.SELLDATE is null)";

// A blank still moves in the kept days, or the warehouse still counts it
// there (received, never issued: a sale from the warehouse issues nothing).
const char* const kBlankStillSeen =
    "o.BSODATAIN >= :DAY or o.BSODATAOUT >= :DAY "
    "or (o.BSODATAIN is not null and o.BSODATAOUT is null) "
    "or exists (select 1 from BSOLOG l where l.IDBSOORDER = o.IDBSOORDER "
    "and (l.DATEIN >= :DAY or l.DATEOUT >= :DAY))";

Deletion planDeletion(db::Transaction& transaction, const db::DateTime& day) {
    OldSales old;
    const auto numbers = [&](size_t sale, const db::Statement& row, size_t from) {
        for (size_t column = from; column < row.columnCount(); ++column)
            old.names(sale, row.getString(column));
    };
    eachRow(
        transaction,
        std::string(
            "select s.IDSELL, s.IDPERSON, trim(s.BSONUMBER), trim(s.K95NUMBER), trim(s.IDBSOFINE) "
            "from SELL s where ") +
            kOldSales,
        day, [&](const db::Statement& row) {
            const std::optional<std::int64_t> cashier =
                row.isNull(1) ? std::nullopt : std::optional<std::int64_t>(row.getInt64(1));
            numbers(old.add(row.getInt64(0), cashier), row, 2);
        });
    std::vector<std::pair<std::int64_t, size_t>> coupons, blanks;  // the row and its sale's index
    eachRow(
        transaction,
        std::string("select c.CUPONID, c.SELLID, trim(c.K95NUMBER), trim(c.IDBSOFINE) from CUPON c "
                    "join SELL s on s.IDSELL = c.SELLID where ") +
            kOldSales,
        day, [&](const db::Statement& row) {
            const std::optional<size_t> sale = old.indexOf(row.getInt64(1));
            if (!sale) return;
            coupons.push_back({row.getInt64(0), *sale});
            numbers(*sale, row, 2);
        });
    eachRow(transaction,
            std::string("select o.IDBSOORDER, o.IDSELL, iif(") + kBlankStillSeen +
                ", 1, 0), trim(o.NUMBER) " +
                "from BSOORDER o join SELL s on s.IDSELL = o.IDSELL where " + kOldSales,
            day, [&](const db::Statement& row) {
                const std::optional<size_t> sale = old.indexOf(row.getInt64(1));
                if (!sale) return;
                blanks.push_back({row.getInt64(0), *sale});
                if (row.getInt64(2) == 1) old.stays(*sale);
                numbers(*sale, row, 3);
            });
    // The numbers the kept sales name, of their own, of their coupons and of
    // the blanks they marked.
    const auto keptNumbers = [&](const db::Statement& row) {
        for (size_t column = 0; column < row.columnCount(); ++column) {
            const std::string number = row.getString(column);
            if (!number.empty()) old.numberStays(number);
        }
    };
    eachRow(
        transaction,
        std::string(
            "select trim(s.BSONUMBER), trim(s.K95NUMBER), trim(s.IDBSOFINE) from SELL s where ") +
            kKeptSales,
        day, keptNumbers);
    eachRow(transaction,
            std::string("select trim(c.K95NUMBER), trim(c.IDBSOFINE) from CUPON c "
                        "join SELL s on s.IDSELL = c.SELLID where ") +
                kKeptSales + " and (c.K95NUMBER is not null or c.IDBSOFINE is not null)",
            day, keptNumbers);
    eachRow(transaction,
            std::string(
                "select trim(o.NUMBER) from BSOORDER o join SELL s on s.IDSELL = o.IDSELL where ") +
                kKeptSales,
            day, keptNumbers);

    Deletion deletion;
    const std::vector<bool> goes = old.leaving();
    for (size_t index = 0; index < goes.size(); ++index) {
        if (!goes[index]) continue;
        deletion.sales.push_back(old.sale(index));
        if (const auto cashier = old.cashier(index)) deletion.cashiers.insert(*cashier);
    }
    for (const auto& [coupon, sale] : coupons)
        if (goes[sale]) deletion.coupons.push_back(coupon);
    for (const auto& [blank, sale] : blanks)
        if (goes[sale]) deletion.blanks.push_back(blank);
    return deletion;
}

// Deletes from `table` the rows of the keys, a batch at a time:
// "delete from <table> where (<key>) or (<key>) ...", each <key> being
// `keyCondition` (one "?") over one key. The last batch repeats its last key,
// so one statement serves every batch.
//
// Each key's condition is one lookup of an index by every part of it the
// key has, never a list of values beside a shared part: Firebird 3 plans
// "A = 'x' and B in (...)" over an index of (A, B) on its A alone where the
// index's statistics were never taken (an index made on an empty table, as
// the schema and the start's upgrade make GIVENAMOUNT's), so each batch read
// every row of that A in the table and the archive's time grew with the
// square of the database. "(A = 'x' and B = ?) or ..." looks up A and B
// together for each key, whatever the statistics.
void deleteKeys(db::Transaction& transaction, const std::string& table,
                const std::string& keyCondition, const std::vector<std::int64_t>& keys) {
    if (keys.empty()) return;
    constexpr size_t kBatch = 200;
    const size_t batch = std::min(kBatch, keys.size());
    std::string conditions;
    for (size_t i = 0; i < batch; ++i)
        conditions += (i ? " or (" : "(") + keyCondition + ")";
    db::Statement statement(transaction, "delete from " + table + " where " + conditions);
    for (size_t first = 0; first < keys.size(); first += batch) {
        for (size_t i = 0; i < batch; ++i)
            statement.setParam(i, keys[std::min(first + i, keys.size() - 1)]);
        statement.execute();
    }
}

// ---- the cash of the deleted sales ----

// The cash each cashier, and the office (no cashier), holds at the start of
// `day`, by the cash desk's one rule.
using Holder = std::optional<std::int64_t>;

std::map<Holder, double> cashHeld(db::Transaction& transaction,
                                  const std::set<std::int64_t>& cashiers, const db::DateTime& day) {
    std::map<Holder, double> held;
    held[std::nullopt] = cash_desk::cashBalance(transaction, {}, day, day).opening;
    for (std::int64_t cashier : cashiers)
        held[cashier] = cash_desk::cashBalance(transaction, {cashier}, day, day).opening;
    return held;
}

// A cash movement of the day before `day` that brings the holder `amount`:
// received where it is above 0, handed in where below. Nothing for 0.
void carryCash(db::Transaction& transaction, const Holder& cashier, double amount,
               const db::DateTime& day) {
    if (amount == 0) return;
    db::Statement insert(
        transaction,
        "insert into INKASSA (IDINKASSA, IDPERSON, INKASSADATE, SUMMA, DATE_CHANGE, DATE_REP) "
        "values (gen_id(GEN_INKASSA_ID, 1), :PERSON, cast(:DAY as timestamp) - 1, :SUMMA, "
        "current_timestamp, current_timestamp)");
    insert.setParam("PERSON", cashier ? db::Value(*cashier) : db::Value());
    insert.setParam("DAY", day);
    insert.setParam("SUMMA", -amount);
    insert.execute();
}

// What the deletion took from a holder's cash, in whole kopecks: a cash
// movement is one. Taken between the balances as the reports show them, so
// the first kept day opens with the same figure even where amounts of old
// sales hold a fraction of a kopeck.
double takenInKopecks(double before, double after) {
    const auto kopecks = [](double value) {
        return rounding::toDecimals(value, 2, rounding::Rule::HalfAwayFromZero);
    };
    return rounding::toMillionths(kopecks(before) - kopecks(after));
}

// What the deletion took from each holder's cash at `day`, carried back.
void carryDeletedCash(db::Transaction& transaction, const std::map<Holder, double>& before,
                      const std::set<std::int64_t>& cashiers, const db::DateTime& day) {
    const std::map<Holder, double> after = cashHeld(transaction, cashiers, day);
    double carried = 0;
    for (std::int64_t cashier : cashiers) {
        const double amount = takenInKopecks(before.at(cashier), after.at(cashier));
        carryCash(transaction, cashier, amount, day);
        carried += amount;
    }
    // What the cashiers' movements do not bring back to the office: the
    // cash of sales that named no cashier.
    const double office = takenInKopecks(before.at(std::nullopt), after.at(std::nullopt));
    carryCash(transaction, std::nullopt, rounding::toMillionths(office - carried), day);
}

}  // namespace

void deleteDataBefore(db::Transaction& transaction, const db::DateTime& firstKeptDay,
                      const std::function<void(const std::string&)>& onStep) {
    if (onStep) onStep(kDeletingSales);
    const Deletion deletion = planDeletion(transaction, firstKeptDay);
    const std::map<Holder, double> cashBefore =
        cashHeld(transaction, deletion.cashiers, firstKeptDay);
    // The parts of a sale first, so no coupon, tax or route point is left
    // without its sale, nor an amount as given without its row.
    if (mvschema::keepsGivenAmounts(transaction)) {
        const std::string kept = mvschema::kGivenAmountTable;
        deleteKeys(transaction, kept, "TABLENAME = 'CUPON' and ROWKEY = ?", deletion.coupons);
        deleteKeys(transaction, kept, "TABLENAME = 'SELL' and ROWKEY = ?", deletion.sales);
    }
    deleteKeys(transaction, "CUPON", "SELLID = ?", deletion.sales);
    deleteKeys(transaction, "TAXES", "IDSELL = ?", deletion.sales);
    deleteKeys(transaction, "TRACE", "IDSELL = ?", deletion.sales);
    deleteKeys(transaction, "SELL", "IDSELL = ?", deletion.sales);
    carryDeletedCash(transaction, cashBefore, deletion.cashiers, firstKeptDay);

    if (onStep) onStep(kDeletingBlanks);
    // A blank's custody rows go with it, so none names a blank that is gone.
    deleteKeys(transaction, "BSOLOG", "IDBSOORDER = ?", deletion.blanks);
    deleteKeys(transaction, "BSOORDER", "IDBSOORDER = ?", deletion.blanks);
}

}  // namespace core
