#pragma once
// The settlement letters of the Кордис-И and Брилон packs: the ten-day
// clearing-house report, the КМВ/ТКП letter and the ГазПромАвиа letter.
// Each names the blank type it covers as param::kBlank, bound for its own
// run; none of them changes a setting another window reads.

#include "reports/common/letter_engine.h"

namespace partners {

// The ten-day report on clearing-house blanks (blank type 2).
reports::LetterLayout kordisTenDayReport();

// The КМВ/ТКП letter: param::kBlank is the chosen blank type, kKmvChoice
// the chosen item (0 "ТКП", 1 "КМВ"), which names the blanks in the title.
inline constexpr const char* kKmvChoice = "KmvChoice";
reports::LetterLayout kmvLetter();

// The ГазПромАвиа letter: param::kBlank is the [Report] ReportOP blank type.
reports::LetterLayout gazPromAviaLetter();

}  // namespace partners

namespace partners {

// The ТЗЛ settlement letter: blank types 9 and 2, each domestic and other.
reports::LetterLayout tzlLetter();

}  // namespace partners
