#pragma once
// The directories' names the cashier reports show beside a coupon row read
// from the sale and coupon tables: each directory read whole once and its
// name matched to the rows in memory, where a view would probe every
// directory again for every sale of the period.
//
//     // BSONAME for the row's IDBSO.
//     joinDirectories(layout, {blankName()});

#include <vector>

#include "reports/common/joined_fields.h"
#include "reports/common/key_lookup.h"
#include "reports/common/sectioned_fill.h"

namespace cashier {

// A directory read whole and the name the rows read from it.
struct DirectoryName {
    reports::KeyLookup lookup;
    reports::JoinedField field;
};

DirectoryName blankName();    // BSONAME by the row's IDBSO
DirectoryName cashierName();  // PERSONNAME by IDPERSON
DirectoryName placeName();    // PLACENAME by IDPLACE
DirectoryName airlineCode();  // AIRCOMPANYCODE by the coupon's AIRID
// PAYTYPENAME by PAYKIND, the sale's pay code or, without one, its pay kind.
DirectoryName payKindName();

// The directories read by the layout and their names joined to every section's rows.
void joinDirectories(reports::SectionedLayout& layout, const std::vector<DirectoryName>& names);

}  // namespace cashier
