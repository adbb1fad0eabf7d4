/*
 * Turns a report definition, kept as data, into the SQL text and header strings of one run. The
 * static makers build the special lines (carriage, key list, period, airline), and addLines then
 * walks a definition's lines in order, drops those whose condition fails and hands the rest to the
 * SQL builder with their values bound. headerText does the same job for header cells, joining
 * literal, param, mapped and period parts. Both read the run's Params and change nothing in the
 * definition, so one definition can serve many runs.
 */
#include "reports/common/definition.h"

#include <stdexcept>

namespace reports {

// The line keeps only the address of `rules`, so the rules must outlive every copy of it. The
// empty text keeps the class rule of one more text than values.
SqlLine SqlLine::carriage(const CarriageRules& rules) {
    SqlLine line;
    line.m_texts.emplace_back();
    line.m_carriage = &rules;
    return line;
}

SqlLine SqlLine::keyList() {
    SqlLine line;
    line.m_texts.emplace_back();
    line.m_keyList = true;
    return line;
}

// The upper bound is strict and names the day after the period, so a sale at 23:59 on the last day
// is still selected. With "c." the texts are "and c.SellDate >= ", " and c.SellDate < " and an
// empty tail around two values.
SqlLine SqlLine::period(const std::string& qualifier) {
    return SqlLine("and " + qualifier + "SellDate >= ", bound(param::kPeriodBegin),
                   " and " + qualifier + "SellDate < ", bound(param::kPeriodDayAfter));
}

namespace {

// Russian carrier codes and the Latin code of the same carrier in the shipped
// airline list.
struct CodeSpellings {
    const char* russian;
    const char* latin;
};
constexpr CodeSpellings kShippedLatinCodes[] = {{"У6", "U6"}, {"Е5", "E5"}, {"ПЛ", "PL"}};

}  // namespace

// "ПЛ" with qualifier "c." gives "and c.AIRCOMPANYCODE in ('ПЛ', 'PL')". A code missing from the
// table's Russian column, a Latin one included, gets a plain equality.
SqlLine SqlLine::airline(const std::string& code, const std::string& qualifier) {
    const std::string column = "and " + qualifier + "AIRCOMPANYCODE ";
    for (const CodeSpellings& c : kShippedLatinCodes)
        if (code == c.russian) return SqlLine(column + "in ('" + c.russian + "', '" + c.latin + "')");
    return SqlLine(column + "= '" + code + "'");
}

// Works on a copy, so a shared line stays unconditional. A second call replaces the first
// condition; the two are not combined.
SqlLine SqlLine::onlyIf(Condition condition) const {
    SqlLine line = *this;
    line.m_condition = std::move(condition);
    return line;
}

namespace {

// One line of text and bound values through the builder, which binds each
// value to a parameter place of its own.
void addBound(db::SqlText& sql, const std::vector<std::string>& t, const std::vector<db::Value>& v) {
    // Relies on `t` holding one more text than `v` has values: the last text closes the line after
    // the last value.
    switch (v.size()) {
    case 0: sql.add(t[0]); break;
    case 1: sql.add(t[0], v[0], t[1]); break;
    case 2: sql.add(t[0], v[0], t[1], v[1], t[2]); break;
    case 3: sql.add(t[0], v[0], t[1], v[1], t[2], v[2], t[3]); break;
    case 4: sql.add(t[0], v[0], t[1], v[1], t[2], v[2], t[3], v[3], t[4]); break;
    default: throw std::logic_error("Строка запроса с более чем четырьмя значениями");
    }
}

// "(?, ?, ...)" over lines of their own, one key each: the builder binds a
// fixed number of values per line.
void addKeyList(db::SqlText& sql, const std::vector<db::Value>& keys) {
    if (keys.empty()) throw std::logic_error("Список ключей запроса пуст");
    // Three keys give "(?", ", ?" and ", ?)"; a single key gives "(?)", as it is both first and
    // last.
    for (size_t i = 0; i < keys.size(); ++i)
        sql.add(i == 0 ? "(" : ", ", keys[i], i + 1 == keys.size() ? ")" : "");
}

}  // namespace

void addLines(db::SqlText& sql, const std::vector<SqlLine>& lines, const Params& params,
              const std::vector<db::Value>& keys) {
    for (const SqlLine& line : lines) {
        // Tested before any value is fetched, so a skipped line may name params this run does not
        // have.
        if (!line.condition().holds(params)) continue;
        if (line.isKeyList()) {
            addKeyList(sql, keys);
        } else if (const CarriageRules* rules = line.carriageRules()) {
            // The flag comes before the item is read: a run with the flag set needs no carriage
            // param.
            if (!rules->offFlag.empty() && params.flag(rules->offFlag)) continue;
            std::int64_t item = params.integer(param::kCarriage);
            // Checked while still signed, before the cast to an index: with three lines, items 0
            // to 2 pass and 3 or -1 throws.
            if (item < 0 || item >= static_cast<std::int64_t>(rules->lines.size()))
                throw std::out_of_range("Нет строки отбора для вида перевозки " + std::to_string(item));
            sql.add(rules->lines[static_cast<size_t>(item)]);
        } else {
            std::vector<db::Value> values;
            for (const std::string& name : line.values()) values.push_back(params.get(name));
            addBound(sql, line.texts(), values);
        }
    }
}

std::string headerText(const std::vector<TextPart>& text, const Params& params, const Period& period) {
    std::string result;
    for (const TextPart& part : text) {
        if (const auto* literal = std::get_if<std::string>(&part)) result += *literal;
        else if (const auto* value = std::get_if<Bound>(&part)) result += params.text(value->name);
        else if (const auto* mapped = std::get_if<MappedTextPart>(&part)) {
            std::string text = params.text(mapped->name);
            for (const auto& [from, to] : mapped->table)
                if (text == from) {
                    text = to;
                    // Stops at the first match, so a replacement is not mapped again: with A to B
                    // and B to C in the table, A shows as B.
                    break;
                }
            result += text;
        } else {
            const auto& p = std::get<PeriodTextPart>(part);
            switch (p.days) {
            case PeriodTextPart::Both: result += PeriodText(period, p.prefix, p.joint); break;
            case PeriodTextPart::FirstDay: result += p.prefix + dateText(period.begin); break;
            case PeriodTextPart::LastDay: result += p.prefix + dateText(period.end); break;
            }
        }
    }
    return result;
}

}  // namespace reports
