/*
 * Reads a lookup query once for a whole report and keeps its rows in a hash map by text key.
 * readKeyLookup either runs the query whole or gathers distinct keys from the held results and
 * runs it batch by batch; collect feeds each query's rows into the same LookupValues. Keys are
 * built by lookupKey on both sides, so `resultKeys` must list its fields in the same order as the
 * key fields used to search.
 */
#include "reports/common/key_lookup.h"

#include <stdexcept>
#include <unordered_set>

#include "platform/db/query.h"

namespace reports {

namespace {

// Keeps neighbouring fields apart: without it "12" with "3" and "1" with "23" would make the same
// key.
const char kKeySeparator = '\x1f';

void collect(LookupValues& values, const KeyLookup& lookup, db::Query& query) {
    CurrentRow row(query);
    for (query.first(); !query.eof(); query.next()) {
        std::vector<db::Value> kept;
        // The order of `values` fixes the index by which a joined field later picks its value.
        for (const std::string& field : lookup.values) kept.push_back(row.value(field));
        values.add(lookupKey(row, lookup.resultKeys), std::move(kept), lookup.joint);
    }
}

}  // namespace

const std::vector<db::Value>* LookupValues::find(const std::string& key) const {
    auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : &it->second;
}

void LookupValues::add(const std::string& key, std::vector<db::Value> values, const std::string& joint) {
    // The first row's value is made text too, since a later row of the same key appends to it as
    // text.
    if (!joint.empty() && !values.empty()) values.front() = db::Value(values.front().toString());
    // try_emplace leaves `values` unmoved when the key already exists, which is why it can still
    // be read below.
    auto [it, added] = m_values.try_emplace(key, std::move(values));
    if (added || joint.empty() || it->second.empty()) return;
    // Rows MOW, LED, MOW with joint "-" grow to "MOW-LED-MOW". The other value fields stay those
    // of the key's first row.
    it->second.front() = db::Value(it->second.front().text() + joint + values.front().text());
}

std::string lookupKey(const ResultRow& row, const std::vector<std::string>& keyFields) {
    std::string key;
    for (size_t i = 0; i < keyFields.size(); ++i) {
        if (i > 0) key += kKeySeparator;
        key += row.text(keyFields[i]);
    }
    return key;
}

LookupValues readKeyLookup(const KeyLookup& lookup, const std::vector<const db::Dataset*>& results,
                           ReportRun& run) {
    LookupValues values;
    if (lookup.keyFields.empty()) throw std::logic_error("Справочный запрос " + lookup.name + " без ключа");
    // Lines without a key list select their rows themselves (the period's):
    // one query, matched by key afterwards.
    bool keyed = false;
    for (const SqlLine& line : lookup.lines) keyed = keyed || line.isKeyList();
    if (!keyed) {
        db::Query query(&run.transaction());
        addLines(query.sql(), lookup.lines, run.params());
        query.open();
        collect(values, lookup, query);
        return values;
    }
    // Shared by all results and batches, so a key is queried once. Asked for twice, its rows would
    // be appended twice under a joint.
    std::unordered_set<std::string> seen;
    std::vector<db::Value> batch;
    auto runBatch = [&] {
        db::Query query(&run.transaction());
        addLines(query.sql(), lookup.lines, run.params(), batch);
        query.open();
        collect(values, lookup, query);
        batch.clear();
    };
    for (const db::Dataset* result : results) {
        // Only the first key field narrows the query; the remaining ones count when rows are
        // matched by their full key.
        const db::Field& field = result->fieldByName(lookup.keyFields.front());
        HeldRow row(*result);
        for (size_t i = 0; i < result->rowCount(); ++i) {
            row.moveTo(i);
            if (!holds(lookup.keysFrom, row)) continue;
            db::Value key = result->valueAt(i, field);
            if (key.isNull() || !seen.insert(key.toString()).second) continue;
            batch.push_back(std::move(key));
            // With 50 keys to a list, 120 distinct keys run as batches of 50, 50 and 20, the last
            // one after the loop.
            if (batch.size() == kKeysPerList) runBatch();
        }
    }
    // The check matters when no key was found or the last batch was exactly full: an empty key
    // list throws.
    if (!batch.empty()) runBatch();
    return values;
}

}  // namespace reports
