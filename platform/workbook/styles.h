#pragma once
// The styles part of a workbook, as far as cells need it: which cell
// format shows a date, and a format with a number format of ours for a
// currency or date value written into a cell that has none of its own.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/workbook/xml_text.h"

namespace workbook::detail {

enum class NumberKind { Currency, Date };

class Styles {
public:
    Styles() = default;
    // Reads styles.xml; an empty text means the workbook has no styles part.
    // Throws WorkbookError when the part is not well-formed.
    explicit Styles(std::string xml);

    bool present() const { return m_present; }
    // True when the cell format shows its number as a date or time.
    bool isDateFormat(std::uint32_t style) const;
    // The cell format to use for a value of `kind` in a cell of `style`:
    // `style` itself when it has a number format of its own, otherwise a
    // copy of it with the kind's format, added to the part once.
    // Throws WorkbookError when the workbook has no styles part or `style`
    // is not one of its formats.
    std::uint32_t styleFor(std::uint32_t style, NumberKind kind);

    bool modified() const { return !m_addedFormats.empty() || !m_addedStyles.empty(); }
    std::string xml() const;

private:
    std::uint32_t numberFormatId(const std::string& code);

    bool m_present = false;
    xml::PartEditor m_part;
    std::vector<std::string> m_cellFormats;        // the <xf> elements of cellXfs, as written
    std::vector<std::uint32_t> m_numberFormatIds;  // numFmtId of each
    std::map<std::uint32_t, std::string> m_formatCodes;  // custom number formats by id
    std::vector<std::pair<std::uint32_t, std::string>> m_addedFormats;
    std::vector<std::string> m_addedStyles;
    std::map<std::pair<std::uint32_t, NumberKind>, std::uint32_t> m_derived;
};

// True when a number format code shows a date or a time ("dd.mm.yyyy",
// "h:mm"), false for numbers ("0.00", "#,##0", "[Red]0").
bool isDateFormatCode(const std::string& code);

// The number formats given to values whose cell has none of its own.
extern const char* const kCurrencyFormatCode;
extern const char* const kDateFormatCode;

}  // namespace workbook::detail
