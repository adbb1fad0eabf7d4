#pragma once
// The rules by which a setting's text becomes a field, one function per rule,
// so that reading a setting is one line:
//     m_reportVA = ini::readTextOr(settings, "Database", "VA", "13");
//     ini::readNumberIfPresent(settings, "Report", "ReportAP", m_reportAP);
// Every rule reads the key with the default "*Null*", so a key whose value is
// literally "*Null*" counts as absent.

#include <string>
#include <string_view>

#include "platform/ini/ini_file.h"

namespace ini {

// The text that stands for an absent key.
inline constexpr std::string_view kAbsent = "*Null*";

// A number setting whose text is not a whole number. The message names the
// section, the key and the text.
class NumberFormatError : public Error {
public:
    using Error::Error;
};

// text: the value, or "*Null*" when absent.
std::string readText(const IniFile& file, std::string_view section, std::string_view key);

// text, default D: the value when present (an empty value included), else D.
std::string readTextOr(const IniFile& file, std::string_view section, std::string_view key,
                       std::string_view defaultValue);

// text if present: sets `field` to the value when present; else leaves it.
void readTextIfPresent(const IniFile& file, std::string_view section, std::string_view key,
                       std::string& field);

// number, default D: the value as a 32-bit integer when present, else D.
// Throws NumberFormatError when the value is not a whole decimal number in range.
int readNumberOr(const IniFile& file, std::string_view section, std::string_view key,
                 int defaultValue);

// number if present: sets `field` to the value as a 32-bit integer when present;
// else leaves it. Throws NumberFormatError as readNumberOr does.
void readNumberIfPresent(const IniFile& file, std::string_view section, std::string_view key,
                         int& field);

// on at "1": true only when the value is exactly "1".
bool readOnAtOne(const IniFile& file, std::string_view section, std::string_view key);

// on when present: true whenever the key is present, whatever its value ("0" too).
bool readOnWhenPresent(const IniFile& file, std::string_view section, std::string_view key);

// on unless "0": true unless the value is exactly "0" (absent means on).
bool readOnUnlessZero(const IniFile& file, std::string_view section, std::string_view key);

// on at "0": true only when the value is exactly "0".
bool readOnAtZero(const IniFile& file, std::string_view section, std::string_view key);

// The text as a 32-bit integer: an optional sign and decimal digits, nothing
// else. Throws NumberFormatError naming the text and `what` (the setting).
int parseInteger(std::string_view text, std::string_view what);

}  // namespace ini
