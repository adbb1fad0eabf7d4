#pragma once
// The first of a list of rules that fits a report row (a commission rule by
// blank type, airline, carriage, tariff, pay kind, flight and the day it
// applies from): the rules read once for the whole report, in order of
// precedence, and matched in memory, each distinct combination of the
// tested values once. A sub-query that picks the rule for every row costs
// the server a sort per row instead.
//
//     RuleLookup{"Rule", {"IDSELL"},
//                {"Select * From PERSENT", "Where Deleted is null", "Order by IDBSO nulls first, ..."},
//                {{"IDBSO", "IDBSO"}, {"IDPAYTYPE", "IDPAY", RuleTest::Kind::SameOrAny},
//                 {"SELLDATE", "ENDDATE", RuleTest::Kind::FromDay, ifSet("EndChosen")}},
//                {"SUBPERSENT", "SUBSUMMA"}}
//
// The chosen rule's values are kept by the row's key fields, so the rows
// read them as joined fields (joined_fields.h) of the lookup's name, as if
// an outer join had given them: NULL where no rule fits.

#include <string>
#include <vector>

#include "platform/db/dataset.h"
#include "reports/common/definition.h"
#include "reports/common/key_lookup.h"
#include "reports/common/report_run.h"

namespace reports {

struct RuleTest {
    enum class Kind {
        // Both as numbers, equal; a NULL on either side never fits. A text
        // is read as a number only when, trimmed, it is one to nine digits:
        // any other text is no number and equals nothing.
        Same,
        // As Same, but a NULL on either side fits.
        SameOrAny,
        // A rule without a value fits; else its moment is before the end of
        // the row's day (the rule applies from then on).
        FromDay,
    };
    std::string rowField;
    std::string ruleField;
    Kind kind = Kind::Same;
    Condition when;  // tested only while this holds; otherwise every rule passes it
};

struct RuleLookup {
    std::string name;
    std::vector<std::string> keyFields;  // of the report's rows: what the chosen values are kept by
    std::vector<SqlLine> lines;          // the rules, the first to fit counts
    std::vector<RuleTest> tests;
    std::vector<std::string> values;  // the chosen rule's fields kept
    Condition when;                   // read only while this holds

    // The lookup as joined fields find it: its name, key and values.
    KeyLookup asKeyLookup() const;
};

// Reads the rules once and chooses one for every row of `results` (held
// rows); a row no rule fits gets no values. Throws db::Error (a query the
// server refuses, a field a result lacks).
LookupValues readRuleLookup(const RuleLookup& lookup, const std::vector<const db::Dataset*>& results,
                            ReportRun& run);

}  // namespace reports
