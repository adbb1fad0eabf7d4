#pragma once
// Short forms of the cells and lines the settlement letters share, so a
// letter's definition reads as its table of blocks.

#include <string>
#include <utility>
#include <vector>

#include "reports/common/letter_engine.h"
#include "reports/common/penalties.h"

namespace letters::parts {

using reports::Kind;
using reports::LetterCell;
using reports::Rule;
using reports::Store;

// (row, column) := the fields by the rule, written in the kind; with a null
// gate on `gate` when it is not empty.
inline LetterCell put(int row, int column, Rule rule, std::vector<std::string> fields, Kind kind,
                      std::string gate = {}) {
    return LetterCell{row, column, rule, std::move(fields), kind, std::move(gate)};
}

// The fields added as numbers, a double cell.
inline LetterCell number(int row, int column, std::vector<std::string> fields, std::string gate = {}) {
    return put(row, column, Rule::Sum, std::move(fields), Kind::Double, std::move(gate));
}

// A single-precision amount of the old letters, written in kopecks.
inline LetterCell kopecks(int row, int column, Rule rule, std::vector<std::string> fields, std::string gate = {}) {
    return put(row, column, rule, std::move(fields), Kind::Kopecks, std::move(gate));
}

// A whole number by the rule; `gated`: with a null gate on the first field.
inline LetterCell whole(int row, int column, Rule rule, std::vector<std::string> fields, bool gated = true) {
    std::string gate = gated ? fields.front() : std::string();
    return put(row, column, rule, std::move(fields), Kind::Integer, std::move(gate));
}

// The field as the server returns it, written only when it is not NULL.
inline LetterCell asRead(int row, int column, const std::string& field) {
    return number(row, column, {field}, field);
}

// The block's "Count" as a whole number.
inline LetterCell count(int row, int column) { return put(row, column, Rule::Integer, {"Count"}, Kind::Integer); }

// The fields by the rule added into (or, with `set`, replacing) an accumulator.
inline LetterCell addTo(int accumulator, Rule rule, std::vector<std::string> fields, std::string gate = {}) {
    return LetterCell{0, 0, rule, std::move(fields), Kind::Double, std::move(gate), Store::AddToAccumulator,
                      accumulator};
}
inline LetterCell setTo(int accumulator, Rule rule, std::vector<std::string> fields) {
    return LetterCell{0, 0, rule, std::move(fields), Kind::Double, {}, Store::SetAccumulator, accumulator};
}

// An accumulator written in kopecks: the totals the letters once kept in
// single precision. `ungated`: written whatever the block's count says.
inline LetterCell total(int row, int column, int accumulator, bool ungated = true) {
    LetterCell cell{row, column, Rule::Sum, {}, Kind::Kopecks, {}, Store::Cell, accumulator};
    cell.ungated = ungated;
    return cell;
}

// A fixed text.
inline LetterCell text(int row, int column, std::string value) {
    LetterCell cell{row, column, Rule::Custom};
    cell.custom = [value = std::move(value)](const reports::ResultRow&) { return workbook::CellValue(value); };
    return cell;
}

// The cell only while the condition holds.
inline LetterCell when(LetterCell cell, reports::Condition condition) {
    cell.when = std::move(condition);
    return cell;
}

// The penalties of vFine joined as v to the coupons c, one row per blank,
// on the blank number `blank` holds ("c.NUMBER", or "c.IDBSOFINE" for the
// blank an exchange took) and the blank's first coupon; `also` narrows the
// join further (the coupon's operation). With `inPeriod` only the
// penalties dated in the period. `join` is "left join" or "inner join".
inline reports::SqlLine fineJoinOn(const std::string& join, const std::string& blank, bool inPeriod,
                                   const std::string& also = "") {
    return reports::blankPenalties(join, "v", blank,
                                   inPeriod ? reports::PenaltyDates::InPeriod : reports::PenaltyDates::Any, also);
}

// The same on the coupon's own blank.
inline reports::SqlLine fineJoin(const std::string& join, bool inPeriod) {
    return fineJoinOn(join, "c.NUMBER", inPeriod);
}

// The cell written whatever the block's count gate says.
inline LetterCell ungated(LetterCell cell) {
    cell.ungated = true;
    return cell;
}

}  // namespace letters::parts
