#pragma once
// Values looked up per result row in another query, read once for the
// whole report: the distinct keys of every row of the report's results go
// into the lookup query's key list in batches, never one query per row.
//
//     // The first sale of a refunded blank, of its number and blank type.
//     KeyLookup{"RefundedSale", {"NUMBER", "IDBSO"},
//               {"Select s.BSONUMBER, s.IDBSO, s.SellDate, p.PersonName From Sell s",
//                "left join Person p on p.IDPerson = s.IDPerson",
//                "Where s.IDOPERATIONTYPE = 1 and s.BSONumber in ", SqlLine::keyList(),
//                "Order by s.IDSELL"},
//               {"BSONUMBER", "IDBSO"}, {"SELLDATE", "PERSONNAME"}}
//
// A key is the row's key fields as text; its result row is the lookup's
// first row with the same key (the query's order decides), or, with a
// joint, the first value field of every such row joined in order
// ("MOW-LED-MOW"). A lookup whose lines hold no key list is read whole,
// once (a grouped read of the period, joined_fields.h).

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/db/dataset.h"
#include "reports/common/definition.h"
#include "reports/common/report_run.h"
#include "reports/common/result_row.h"
#include "reports/common/row_test.h"

namespace reports {

struct KeyLookup {
    std::string name;
    std::vector<std::string> keyFields;  // of the report's rows; the first fills the key list
    std::vector<SqlLine> lines;          // SqlLine::keyList() where the keys go
    std::vector<std::string> resultKeys;  // the same key in the lookup's result
    std::vector<std::string> values;      // the fields kept per key
    std::string joint;                    // "": the first row of a key counts
    Condition when;                       // read only while this holds
    RowCondition keysFrom;                // the rows whose keys are sought (empty: every row)
};

class LookupValues {
public:
    // The key's values, nullptr when the lookup found none.
    const std::vector<db::Value>* find(const std::string& key) const;
    void add(const std::string& key, std::vector<db::Value> values, const std::string& joint);

private:
    std::unordered_map<std::string, std::vector<db::Value>> m_values;
};

// The key of a row: its key fields as text, joined by a separator no field holds.
std::string lookupKey(const ResultRow& row, const std::vector<std::string>& keyFields);

// Runs the lookup for the distinct first-key values of `results` (held
// rows; of those that hold `keysFrom`), in batches; nothing is queried when there is no key. A lookup
// whose lines have no key list runs once, whatever the rows. Throws
// db::Error (a query the server refuses, a field a result lacks).
LookupValues readKeyLookup(const KeyLookup& lookup, const std::vector<const db::Dataset*>& results,
                           ReportRun& run);

}  // namespace reports
