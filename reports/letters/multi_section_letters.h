#pragma once
// The multi-section settlement letters: ДАЛ, КрасЭйр, УралАвиа and Самара
// on the airlines' own stock, and the letters of Орисант, Дальавиа and
// Ангара in the layouts their settings choose. Every run needs the office's
// params (ShortName, Director, Buhgalter, Phone); each function says what
// else its letter reads.

#include "platform/db/value.h"
#include "reports/common/letter_engine.h"

namespace letters {

inline constexpr const char* kDalTemplate = "Расчетное письмо ДАЛ.xlt";
inline constexpr const char* kKrasairTemplate = "Расчетное письмо КрасЭир.xlt";
inline constexpr const char* kUralTemplate = "Расчетное письмо У6.xlt";
inline constexpr const char* kUralShiftedTemplate = "Расчетное письмо У6-1.xlt";
inline constexpr const char* kSamaraTemplate = "Расчетное письмо Самара.xlt";
inline constexpr const char* kOrisantTemplate = "Report4.xlt";
inline constexpr const char* kOrisantOldTemplate = "Report4.xls";
inline constexpr const char* kDalaviaTemplates[] = {"Расчетное письмо Дальавиа.xlt",  // layout 0
                                                    "Расчетное письмо Дальавиа.xls",
                                                    "Расчетное письмо Дальавиа1.xlt",
                                                    "Расчетное письмо Дальавиа4.xlt"};
inline constexpr const char* kAngaraTemplates[] = {"Расчетное письмо Ангара.xlt", "Расчетное письмо Ангара1.xlt",
                                                   "Расчетное письмо Ангара2.xlt"};

// The day after Орисант's cut-off for blank type 2 (the cut-off day counts whole).
inline constexpr const char* kCutOffDayAfter = "CutOffDayAfter";
db::Value orisantCutOffDayAfter();

// ДАЛ: blank type 4 over the sales themselves (SELL), a matrix of sections,
// carriage types and pay kinds.
reports::LetterLayout dalLetter();

// КрасЭйр: blank type 11, ВВЛ and МВЛ side by side.
reports::LetterLayout krasairLetter();

// УралАвиа on the blank type Blank for the carriage item Carriage (0 ВВЛ,
// 1 МВЛ, 2 ИНТ); `feeRows`: the layout with rows of the fees and fuel, its
// refund rows two further down and the commission and signature rows four.
reports::LetterLayout uralLetter(bool feeRows);

// Самара: blank type 3 of the three carriers sharing it.
reports::LetterLayout samaraLetter();

// Орисант: blank types 1 and 2 by pay kind; `report4` the newer template,
// else blank type 2 counts up to the cut-off (CutOffDayAfter) and three
// sales cells stand in other rows.
reports::LetterLayout orisantLetter(bool report4);

// Дальавиа, blank type 9 over SELL, in the layout of the setting ReportAP
// (1, 2, 4; any other value the layout by pay kind).
reports::LetterLayout dalaviaLetter(int reportAP);

// Ангара, blank type 6, in the layout of the setting ReportAP (1 and 2 over
// the coupons; any other value over SELL).
reports::LetterLayout angaraLetter(int reportAP);

}  // namespace letters
