#include "sale/blank_stock.h"

#include <stdexcept>

#include "platform/db/database.h"
#include "sale/blank_naming.h"

namespace sale {
namespace {

struct StockRow {
    bool found = false;
    db::Value id;      // IDBSOORDER
    db::Value holder;  // IDPERSON
    db::Value sale;    // IDSELL
};

StockRow findBlank(db::Transaction& transaction, const SaleBlank& blank) {
    db::Statement find(transaction,
                       "select IDBSOORDER, IDPERSON, IDSELL from BSOORDER "
                       "where IDBSO = :IDBSO and NUMBER = :NUMBER order by IDBSOORDER");
    find.setParam("IDBSO", blank.blankType);
    find.setParam("NUMBER", blank.number);
    find.execute();
    StockRow row;
    if (find.fetch()) {
        row = {true, find.value(0), find.value(1), find.value(2)};
        find.closeCursor();
    }
    return row;
}

bool sameId(const db::Value& a, const db::Value& b) {
    return !a.isNull() && !b.isNull() && a.toInt64() == b.toInt64();
}

std::int64_t nextId(db::Transaction& transaction, const char* generator) {
    db::Statement next(transaction,
                       std::string("select gen_id(") + generator + ", 1) from RDB$DATABASE");
    next.execute();
    next.fetch();
    const std::int64_t id = next.getInt64(0);
    next.closeCursor();
    return id;
}

std::int64_t run(db::Transaction& transaction, const std::string& sql,
                 std::initializer_list<std::pair<const char*, db::Value>> params) {
    db::Statement statement(transaction, sql);
    for (const auto& [name, value] : params) statement.setParam(name, value);
    statement.execute();
    return statement.rowsAffected();
}

void addBlank(db::Transaction& transaction, const SaleBlank& blank) {
    const db::Value stockId(static_cast<long long>(nextId(transaction, "GEN_BSOORDER_ID")));
    run(transaction,
        "insert into BSOORDER (IDBSOORDER, IDBSO, IDSELL, NUMBER, BSODATAIN, BSODATAOUT, IDPERSON) "
        "values (:ID, :IDBSO, :IDSELL, :NUMBER, :DATEIN, :DATEOUT, :IDPERSON)",
        {{"ID", stockId}, {"IDBSO", blank.blankType}, {"IDSELL", blank.saleId},
         {"NUMBER", blank.number}, {"DATEIN", blank.sellDate}, {"DATEOUT", blank.sellDate},
         {"IDPERSON", blank.person}});
    const db::Value logId(static_cast<long long>(nextId(transaction, "GEN_BSOLOG_ID")));
    run(transaction,
        "insert into BSOLOG (IDBSOLOG, IDBSOORDER, IDPERSON, DATEIN) "
        "values (:ID, :IDBSOORDER, :IDPERSON, :DATEIN)",
        {{"ID", logId}, {"IDBSOORDER", stockId}, {"IDPERSON", blank.person},
         {"DATEIN", blank.sellDate}});
}

}  // namespace

BlankVerdict checkAndMarkBlank(db::Transaction& transaction, const SaleBlank& blank,
                               const std::function<bool()>& addUnknown) {
    const StockRow row = findBlank(transaction, blank);
    if (!row.found) {
        if (!addUnknown || !addUnknown()) return BlankVerdict::NotInStock;
        addBlank(transaction, blank);
        return BlankVerdict::Added;
    }
    // A blank in the warehouse (no holder) may be sold by any cashier.
    if (!row.holder.isNull() && !sameId(row.holder, blank.person)) return BlankVerdict::HeldByAnother;
    if (!row.sale.isNull()) {
        if (sameId(row.sale, blank.saleId)) return BlankVerdict::Marked;
        return BlankVerdict::AlreadySold;
    }
    if (namedByAnotherSale(transaction.connection(), row.id, blank.saleId))
        return BlankVerdict::AlreadySold;
    // Only while no sale uses it: another desk's sale committed since the
    // row was read must not be overwritten.
    const std::int64_t marked =
        run(transaction, "update BSOORDER set IDSELL = :IDSELL where IDBSOORDER = :ID and IDSELL is null",
            {{"IDSELL", blank.saleId}, {"ID", row.id}});
    return marked == 1 ? BlankVerdict::Marked : BlankVerdict::AlreadySold;
}

std::string blankRefusalText(BlankVerdict verdict) {
    switch (verdict) {
        case BlankVerdict::HeldByAnother: return "Данный БСО значится у другого кассира. ";
        case BlankVerdict::AlreadySold: return "БСО уже был продан!.";
        case BlankVerdict::NotInStock: return "Данного БСО нет в существующей базе.";
        case BlankVerdict::Marked:
        case BlankVerdict::Added: break;
    }
    return {};
}

std::string blankNumberPlus(const std::string& number, std::int64_t step) {
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
        throw std::invalid_argument("Номер БСО \"" + number + "\" не является числом");
    if (step < 0) throw std::invalid_argument("a blank number only counts up");
    // Decimal addition on the digits themselves: no width is lost, no size limit.
    std::string digits = number;
    std::uint64_t carry = static_cast<std::uint64_t>(step);
    for (size_t i = digits.size(); i-- > 0 && carry;) {
        const std::uint64_t d = static_cast<std::uint64_t>(digits[i] - '0') + carry;
        digits[i] = static_cast<char>('0' + d % 10);
        carry = d / 10;
    }
    while (carry) {
        digits.insert(digits.begin(), static_cast<char>('0' + carry % 10));
        carry /= 10;
    }
    return digits;
}

}  // namespace sale
