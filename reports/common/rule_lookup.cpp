/*
 * Picks a rule for each report row in memory. The rules are read once, in query order, and each is
 * reduced to one probe per active test; each row's tested fields become probes the same way and
 * are joined into a text key. The first row with a given key scans the rules, and later rows with
 * that key, from whichever result, reuse the outcome. The chosen values are then stored under the
 * row's key fields.
 */
#include "reports/common/rule_lookup.h"

#include <cctype>
#include <unordered_map>

#include "platform/db/query.h"
#include "reports/common/period.h"
#include "reports/common/result_row.h"

namespace reports {

namespace {

// A tested value as the test compares it.
struct Probe {
    // Null and NoNumber stay apart because SameOrAny lets a NULL fit, while a NoNumber equals
    // nothing, not even another NoNumber.
    enum class State { Null, Number, NoNumber, Moment };
    State state = State::Null;
    double number = 0;
    db::DateTime moment;
};

Probe numberProbe(const db::Value& value) {
    Probe p;
    switch (value.kind()) {
    case db::Value::Kind::Null: return p;
    case db::Value::Kind::Text: {
        const std::string& text = value.text();
        size_t begin = 0, end = text.size();
        while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
        while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
        p.state = Probe::State::NoNumber;
        // Nine digits at most, so the number is exact in a double. " 007 " gives 7; "1.5", "-3"
        // and "1234567890" stay NoNumber.
        if (end == begin || end - begin > 9) return p;
        for (size_t i = begin; i < end; ++i)
            if (!std::isdigit(static_cast<unsigned char>(text[i]))) return p;
        p.state = Probe::State::Number;
        p.number = std::stod(text.substr(begin, end - begin));
        return p;
    }
    case db::Value::Kind::DateTime: p.state = Probe::State::NoNumber; return p;
    default:
        p.state = Probe::State::Number;
        p.number = value.toDouble();
        return p;
    }
}

Probe momentProbe(const db::Value& value) {
    Probe p;
    if (value.isNull()) return p;
    p.state = Probe::State::Moment;
    p.moment = value.toDateTime();
    return p;
}

// The row's side of a FromDay test: the start of the day after its own.
Probe dayAfterProbe(const db::Value& value) {
    Probe p = momentProbe(value);
    // A row of 15 March 10:30 becomes 16 March 00:00. With the strict comparison in fits(), a rule
    // dated 15 March 18:00 applies to it and one dated 16 March 00:00 does not.
    if (p.state == Probe::State::Moment) p.moment = nextDay(p.moment.dateOnly());
    return p;
}

bool fits(const RuleTest& test, const Probe& rule, const Probe& row) {
    switch (test.kind) {
    case RuleTest::Kind::FromDay:
        // An undated rule fits even a row without a date; a dated rule never fits such a row.
        return rule.state == Probe::State::Null || (row.state == Probe::State::Moment && rule.moment < row.moment);
    case RuleTest::Kind::SameOrAny:
        if (rule.state == Probe::State::Null || row.state == Probe::State::Null) return true;
        [[fallthrough]];
    case RuleTest::Kind::Same:
        return rule.state == Probe::State::Number && row.state == Probe::State::Number && rule.number == row.number;
    }
    return false;
}

// Adds the probe to a key of the row's tested values.
void addToKey(std::string& key, const Probe& p) {
    // The key has to separate whatever fits() can tell apart, otherwise two rows that need
    // different rules would share one. The leading mark keeps the states distinct.
    switch (p.state) {
    case Probe::State::Null: key += 'n'; break;
    case Probe::State::NoNumber: key += 'x'; break;
    case Probe::State::Number:
        key += '#';
        key += db::formatNumber(p.number);
        break;
    case Probe::State::Moment:
        key += '@';
        key += p.moment.toString();
        break;
    }
    key += '\x1f';
}

struct Rule {
    std::vector<Probe> probes;  // one per active test
    std::vector<db::Value> values;
};

}  // namespace

// Filled by position, so the order here has to follow the order of KeyLookup's fields.
KeyLookup RuleLookup::asKeyLookup() const { return KeyLookup{name, keyFields, lines, {}, values, "", when}; }

LookupValues readRuleLookup(const RuleLookup& lookup, const std::vector<const db::Dataset*>& results,
                            ReportRun& run) {
    // Inactive tests are dropped here, and the position in this list is the index shared by each
    // rule's probes, the row's probes and the tested fields. With no active test, each row takes
    // the first rule.
    std::vector<const RuleTest*> tests;
    for (const RuleTest& test : lookup.tests)
        if (test.when.holds(run.params())) tests.push_back(&test);

    std::vector<Rule> rules;
    {
        // The braces end the query's life once the rules are copied out; matching needs only the
        // copies.
        db::Query query(&run.transaction());
        addLines(query.sql(), lookup.lines, run.params());
        query.open();
        CurrentRow row(query);
        for (query.first(); !query.eof(); query.next()) {
            Rule rule;
            for (const RuleTest* test : tests)
                rule.probes.push_back(test->kind == RuleTest::Kind::FromDay ? momentProbe(row.value(test->ruleField))
                                                                            : numberProbe(row.value(test->ruleField)));
            for (const std::string& field : lookup.values) rule.values.push_back(row.value(field));
            // Query order is kept, because it is the precedence the scan below relies on.
            rules.push_back(std::move(rule));
        }
    }

    LookupValues chosen;
    // Points into `rules`, which must not grow or be reordered from here on.
    std::unordered_map<std::string, const Rule*> byTested;
    std::vector<Probe> probes(tests.size());
    for (const db::Dataset* result : results) {
        std::vector<const db::Field*> tested;
        // Looked up anew for each result, as a field belongs to its own dataset. A missing field
        // throws here even when the result has no rows.
        for (const RuleTest* test : tests) tested.push_back(&result->fieldByName(test->rowField));
        HeldRow row(*result);
        for (size_t i = 0; i < result->rowCount(); ++i) {
            std::string key;
            for (size_t t = 0; t < tests.size(); ++t) {
                const db::Value value = result->valueAt(i, *tested[t]);
                probes[t] = tests[t]->kind == RuleTest::Kind::FromDay ? dayAfterProbe(value) : numberProbe(value);
                addToKey(key, probes[t]);
            }
            // The entry is made before the scan and stays null if nothing fits, so a combination
            // without a rule is not scanned again either. 10,000 rows with 40 distinct
            // combinations scan the rules 40 times.
            auto [it, added] = byTested.try_emplace(key, nullptr);
            if (added) {
                for (const Rule& rule : rules) {
                    bool all = true;
                    for (size_t t = 0; t < tests.size() && all; ++t) all = fits(*tests[t], rule.probes[t], probes[t]);
                    if (all) {
                        it->second = &rule;
                        break;
                    }
                }
            }
            if (!it->second) continue;
            row.moveTo(i);
            // Stored by the key fields, not by the tested values: rows that share a rule still get
            // entries under their own keys.
            chosen.add(lookupKey(row, lookup.keyFields), it->second->values, "");
        }
    }
    return chosen;
}

}  // namespace reports
