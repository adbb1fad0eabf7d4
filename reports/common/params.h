#pragma once
// The named values a report definition refers to: the office's texts, the
// blank type, the settings' flags, the window's choices. The window fills
// them from the data module and its controls before a run; a definition
// names them ("Director", "Blank", "Fuel") instead of reaching for globals,
// so a definition runs the same in a test.

#include <map>
#include <string>

#include "platform/db/value.h"

namespace reports {

// Names every window provides or that the engines give themselves.
namespace param {
inline constexpr const char* kPeriodBegin = "PeriodBegin";        // first day, midnight (set by the run)
inline constexpr const char* kPeriodDayAfter = "PeriodDayAfter";  // day after the last (set by the run)
inline constexpr const char* kBlank = "Blank";                    // the blank type (BSO.IDBSO)
inline constexpr const char* kCarriage = "Carriage";              // item of the carriage group
inline constexpr const char* kCarryTypeOff = "ReportCarryType";   // carriage lines left out
inline constexpr const char* kFuel = "Fuel";
inline constexpr const char* kShortName = "ShortName";
inline constexpr const char* kDirector = "Director";
inline constexpr const char* kBuhgalter = "Buhgalter";
inline constexpr const char* kPhone = "Phone";
inline constexpr const char* kEmail = "Email";
inline constexpr const char* kCode = "Code";
inline constexpr const char* kIntApart = "FlagINT";          // "ИНТ отдельно" ticked
inline constexpr const char* kBlankChosen = "BlankChosen";   // a blank type chosen in the window's list
inline constexpr const char* kBlankName = "BlankName";       // its shown name ("" when none)
inline constexpr const char* kMonthName = "MonthName";       // a month window's month ("Январь")
inline constexpr const char* kYear = "Year";                 // and its year, as typed
}  // namespace param

class Params {
public:
    void set(const std::string& name, db::Value value) { m_values[name] = std::move(value); }
    void setFlag(const std::string& name, bool on) { m_values[name] = db::Value(on ? 1 : 0); }
    bool has(const std::string& name) const { return m_values.count(name) != 0; }

    // The value. Throws std::out_of_range naming it when it was not set (a
    // definition naming what its window does not provide).
    const db::Value& get(const std::string& name) const;
    // The value as text (NULL gives "").
    std::string text(const std::string& name) const { return get(name).toString(); }
    // True for a non-zero number.
    bool flag(const std::string& name) const { return get(name).toInt64() != 0; }
    std::int64_t integer(const std::string& name) const { return get(name).toInt64(); }

private:
    std::map<std::string, db::Value> m_values;
};

// A blank-type id kept in the settings as text ("13"), made a number so it
// can be bound. Throws std::invalid_argument naming the setting when the
// text is empty or not a whole number (the old program spliced it into its
// SQL unchecked).
db::Value blankTypeSetting(const std::string& settingName, const std::string& text);

}  // namespace reports
