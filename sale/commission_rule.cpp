/*
 * Finds the percentage and sum that apply to a sale by querying PERSENT in at most two passes.
 * Each pass gathers conditions and their values in a RuleQuery, which builds one statement from
 * them and takes the first row in a fixed order. The second pass runs only when the first finds
 * nothing, and no match in either gives an empty result.
 */
#include "sale/commission_rule.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/db/database.h"
#include "platform/text/text_rules.h"

namespace sale {
namespace {

// One pass: its WHERE clauses and their values.
class RuleQuery {
public:
    void where(std::string clause) { m_clauses.push_back(std::move(clause)); }
    void where(std::string clause, const char* name, db::Value value) {
        m_clauses.push_back(std::move(clause));
        m_params.emplace_back(name, std::move(value));
    }
    // "column = :name", or "column is null" for a NULL value.
    void equalOrNull(const std::string& column, const char* name, const db::Value& value) {
        if (value.isNull()) {
            where(column + " is null");
        } else {
            where(column + " = :" + name, name, value);
        }
    }
    // A key the rule may leave empty: "(column is null or column = :name)",
    // which a NULL value meets only with an empty column.
    void emptyOrEqual(const std::string& column, const char* name, const db::Value& value) {
        if (value.isNull()) {
            where(column + " is null");
        } else {
            where("(" + column + " is null or " + column + " = :" + name + ")", name, value);
        }
    }

    // Needs at least one clause, since the SQL always ends in "where" before they are joined;
    // commonClauses sees to that.
    std::optional<CommissionRule> first(db::Transaction& transaction) const {
        std::string sql = "select first 1 r.PERSENT, r.SUMMA from PERSENT r where ";
        for (size_t i = 0; i < m_clauses.size(); ++i) sql += (i ? " and " : "") + m_clauses[i];
        // The order decides between several matching rules: one that leaves a key empty comes
        // before one that names it, and earlier columns outweigh later ones. Among dated rules
        // equal up to there the latest ENDDATE wins, and IDPERSENT settles the remaining ties.
        sql +=
            " order by r.IDBSO nulls first, r.IDAIR nulls first, r.IDCARRY nulls first,"
            " r.IDTRACE nulls first, r.IDPAY nulls first, r.FLIGHT nulls first,"
            " r.ENDDATE desc nulls last, r.IDCITY1 nulls first, r.IDCITY2 nulls first, r.IDPERSENT";
        db::Statement statement(transaction, sql);
        for (const auto& [name, value] : m_params) statement.setParam(name, value);
        statement.execute();
        if (!statement.fetch()) return std::nullopt;
        CommissionRule rule{statement.getDouble(0), statement.getDouble(1)};
        statement.closeCursor();
        return rule;
    }

private:
    std::vector<std::string> m_clauses;
    std::vector<std::pair<std::string, db::Value>> m_params;
};

// The clauses both passes share.
void commonClauses(RuleQuery& q, const CommissionKeys& k) {
    q.where("r.IDBSO = :BSO", "BSO", k.blankType);
    // No NULL case is needed for the blank and tariff types, because findCommissionRule returns
    // early without them.
    q.where("(r.IDTRACE is null or r.IDTRACE = :TARIFF)", "TARIFF", k.tariffType);
    q.emptyOrEqual("r.IDPAY", "PAY", k.payKind);
    const std::string flightText = k.flight.isNull() ? std::string() : text::trimmed(k.flight.toString());
    // A blank flight adds no condition, so rules for any flight qualify. Text such as "12A"
    // becomes NULL and meets only rules without a flight, while "007" is sought as 7.
    if (!flightText.empty()) {
        const std::optional<long long> number = flightNumber(flightText);
        db::Value flight;  // NULL when the text is no number
        if (number) flight = db::Value(*number);
        q.emptyOrEqual("r.FLIGHT", "FLIGHT", flight);
    }
    if (k.sellDate.isNull()) {
        q.where("r.ENDDATE is null");
    } else {
        // A dated rule applies from its ENDDATE on: a sale on 10 June meets a rule dated 1 June
        // but not one dated 11 June.
        q.where("(r.ENDDATE is null or r.ENDDATE <= :DAY)", "DAY",
                db::Value(k.sellDate.toDateTime().dateOnly()));
    }
    q.where("r.DELETED is null");
    // A row with zero in both would otherwise be able to end the search ahead of a rule that gives
    // something.
    q.where("(r.PERSENT <> 0 or r.SUMMA <> 0)");
}

}  // namespace

std::optional<long long> flightNumber(const std::string& flight) {
    const std::string text = text::trimmed(flight);
    // At most nine digits are accepted, so stoll cannot overflow here.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoll(text);
}

std::optional<CommissionRule> findCommissionRule(db::Transaction& transaction,
                                                 const CommissionKeys& keys) {
    if (keys.blankType.isNull() || keys.tariffType.isNull()) return std::nullopt;

    // First pass: the airline and the carriage type the sale has must be named.
    RuleQuery named;
    commonClauses(named, keys);
    // A NULL key is left out of this pass altogether, so it accepts rules naming any airline; in
    // the second pass the same NULL demands an empty column.
    if (!keys.airline.isNull()) named.where("r.IDAIR = :AIR", "AIR", keys.airline);
    if (!keys.carryType.isNull()) named.where("r.IDCARRY = :CARRY", "CARRY", keys.carryType);
    if (!keys.city1.isNull()) named.emptyOrEqual("r.IDCITY1", "CITY1", keys.city1);
    if (!keys.city2.isNull()) named.emptyOrEqual("r.IDCITY2", "CITY2", keys.city2);
    if (auto rule = named.first(transaction)) return rule;

    // Second pass: rules that leave them empty too.
    RuleQuery general;
    commonClauses(general, keys);
    general.emptyOrEqual("r.IDAIR", "AIR", keys.airline);
    general.emptyOrEqual("r.IDCARRY", "CARRY", keys.carryType);
    general.emptyOrEqual("r.IDCITY1", "CITY1", keys.city1);
    general.emptyOrEqual("r.IDCITY2", "CITY2", keys.city2);
    return general.first(transaction);
}

}  // namespace sale
