#pragma once
// The settlement letter of the КатэкАвиа and МАВИАЛ windows: one routine,
// two templates, each window's blank type. Column 3 holds the domestic
// (carriage type 2) sales, refunds, totals and penalties, then the counts
// of sold, refunded and voided coupons of every carriage type.

#include <string>

#include "reports/common/letter_engine.h"

namespace letters {

inline constexpr const char* kKatekAviaTemplate = "Расчетное письмо КатэкАвиа.xlt";
inline constexpr const char* kMavialTemplate = "Расчетное письмо МАВИАЛ.xlt";

// The letter on `templateName`. Its run needs the params ShortName,
// Director, Buhgalter and Blank (the window's blank type).
reports::LetterLayout ku428Letter(const std::string& templateName);

}  // namespace letters
