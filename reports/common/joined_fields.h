#pragma once
// Fields a report's rows read as if their own query had joined them, taken
// from a key lookup read once for the whole report (key_lookup.h). A sum of
// penalties per blank is then one grouped read, matched to the coupons here,
// instead of a sub-query or a joined derived table the server runs again for
// every coupon:
//
//     // The penalties of the period, one row per blank.
//     KeyLookup{"Penalties", {"NUMBER"}, {"Select BSOFINE, sum(FINE) FINE From VFine",
//                                 SqlLine::period(), "Group by BSOFINE"},
//               {"BSOFINE"}, {"FINE"}}
//     // FINE1: the penalties of the coupon's blank, on any row but a sale.
//     JoinedField{"FINE1", "Penalties", 0, {"NUMBER"}, {{fieldIsNot("IDOPERATIONTYPE", 1)}}}
//
// A joined field reads NULL, as an outer join gives it, on a row where its
// condition fails, whose key has a NULL field, or whose key the lookup did
// not return.

#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "reports/common/key_lookup.h"
#include "reports/common/result_row.h"
#include "reports/common/row_test.h"

namespace reports {

struct JoinedField {
    std::string field;                   // the name the rows read it by
    std::string lookup;                  // the KeyLookup giving it
    int value = 0;                       // index into the lookup's values
    std::vector<std::string> keyFields;  // the row's fields matched to the lookup's result keys
    RowCondition onlyIf;                 // joined only on rows where this holds
};

// The lookups a report has read, by name.
using LookupTable = std::map<std::string, std::pair<const KeyLookup*, LookupValues>>;

// A row with joined fields: a joined field's name reads the lookup, any
// other the row itself. Names compare without regard to case. It follows
// `row` as that moves on, so one serves all of a query's rows; what a name
// is (a joined field or the row's own) is found once per name, as a
// caller names a field by the same string on every row (a layout's), by
// the string's address, checked against its text.
class JoinedRow final : public ResultRow {
public:
    JoinedRow(const ResultRow& row, const std::vector<JoinedField>& fields, const LookupTable& lookups)
        : m_row(row), m_fields(fields), m_lookups(lookups) {}
    // Throws std::out_of_range for a lookup the report did not read, and
    // what the row throws.
    db::Value value(const std::string& field) const override;

private:
    struct Named {
        std::string name;
        const JoinedField* joined = nullptr;  // nullptr: the row's own field
        const LookupValues* values = nullptr;
    };
    const Named& named(const std::string& field) const;

    const ResultRow& m_row;
    const std::vector<JoinedField>& m_fields;
    const LookupTable& m_lookups;
    mutable std::unordered_map<const std::string*, Named> m_byAddress;
};

}  // namespace reports
