#pragma once
// The letters of the partner packs, as letter definitions. Every run needs
// the office's params (ShortName, Director, Buhgalter).

#include "reports/common/letter_engine.h"

namespace partners {

inline constexpr const char* kRovendLetterTemplate = "Raschetnoe pismo Rovend.xlt";
inline constexpr const char* kRovendLocalTemplate = "RovendVVL.xlt";
inline constexpr const char* kTzlSubagentTemplate = "Отчет субагента ТЗЛ.xlt";
inline constexpr const char* kRovendClearingTemplate = "Отчет по ВЗ Rovend.xlt";

// Ровенд's settlement letter: the sales, exchanges, refunds and the
// penalties of refunded blanks of the airline 7J, every blank type.
reports::LetterLayout rovendLetter();

// Ровенд's local airlines: the ВВЛ sales and refunds of every blank type.
reports::LetterLayout rovendLocalLetter();

// Ровенд's clearing-house settlement: two rows per airline of blank type 2
// in code order, from row 8 (all carriage types, then МВЛ). An airline whose
// sales carry a currency fare is converted at its rate (its rouble fares
// over its currency fares, the МВЛ and penalty rows at the same rate);
// the others are in roubles. Beyond 43 airlines rows go in above the
// signatures.
reports::LetterLayout rovendClearingReport();

// ТЗЛ's sub-agent report: the period's totals of sales, refunds, penalties
// and voids; the tax total written whatever was found.
reports::LetterLayout tzlSubagentReport();

}  // namespace partners
