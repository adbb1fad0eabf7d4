#pragma once
// The settlement letters of the airlines, the railway, the airport and the
// clearing house, as letter definitions. Every run needs the office's params
// (ShortName, Code, Phone, Email, Director, Buhgalter, ReportCarryType,
// Carriage); each function says what else its letter reads.

#include <string>

#include "reports/common/letter_engine.h"

namespace letters {

inline constexpr const char* kEnkorTemplate = "Расчетное письмо Г5.xlt";
inline constexpr const char* kVladivostokTemplate = "Расчетное письмо ДД.xlt";
inline constexpr const char* kVladivostokVariant2Template = "Расчетное письмо (ДД) вариант 2.xlt";
inline constexpr const char* kPulkovoTemplate = "Расчетное письмо Пулково.xlt";
inline constexpr const char* kSiberia2Template = "Расчетное письмо Сибирь2.xlt";
inline constexpr const char* kVimAviaTemplate = "Расчетное письмо ВимАвиа.xlt";
inline constexpr const char* kClearingTemplate = "Отчет по ВЗ.xlt";
inline constexpr const char* kAeroflotTemplate = "Расчетное письмо Аэрофлот.xlt";
inline constexpr const char* kAeroflotVariant1Template = "Расчетное письмо Аэрофлот вариант1.xlt";
inline constexpr const char* kTransaeroTemplate = "Расчетное письмо ТрансАэро.xlt";
inline constexpr const char* kTransaeroOneColumnTemplate = "Расчетное письмо ТрансАэро1.xlt";
inline constexpr const char* kRailwayTemplate = "Расчетное письмо РЖД.xlt";
inline constexpr const char* kAirportTemplate = "Расчетное письмо Аэропорт.xlt";

// Энкор and ВладивостокАвиа: МВЛ in column 3, ВВЛ in column 4, on
// `templateName`; the blank type is the param Blank.
reports::LetterLayout twoColumnLetter(const std::string& templateName);

// ВладивостокАвиа's second layout: one column narrowed by the carriage item
// (0 all, 1 ВВЛ, 2 МВЛ; no line while ReportCarryType is on); Blank.
reports::LetterLayout vladivostokVariant2Letter();

// Пулково: blank type 15, totals per carriage type and the penalties.
reports::LetterLayout pulkovoLetter();

// The general letter: every blank type or the one chosen (BlankChosen,
// Blank, BlankName), ИНТ in column 4 or apart in column 6 (FlagINT).
reports::LetterLayout generalLetter();

// Сибирь: blank type 5 on the general letter's template; FlagINT.
reports::LetterLayout siberiaLetter();

// ВимАвиа: the airline's own stock (Blank) and its clearing-house coupons.
reports::LetterLayout vimAviaLetter();

// The clearing-house report: a pair of rows per airline on blank type 2.
reports::LetterLayout clearingReport();

// Аэрофлот: blank type 1, one carriage type (Carriage 0 МВЛ, 1 ВВЛ, 2 ИНТ);
// `variant1` the first variant's layout, else the plain one.
reports::LetterLayout aeroflotLetter(bool variant1);

// ТрансАэро on the blank type Blank: one column by the carriage item
// (0 all, 1 ВВЛ, 2 МВЛ), or ВВЛ and МВЛ side by side.
reports::LetterLayout transaeroOneColumnLetter();
reports::LetterLayout transaeroTwoColumnLetter();

// The railway letter: every blank type or the one chosen (BlankChosen, Blank).
reports::LetterLayout railwayLetter();

// The airport letter: the blank types REPORT lists under code 1, over vCupons_new.
reports::LetterLayout airportLetter();

}  // namespace letters
