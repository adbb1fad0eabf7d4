#pragma once
// A formula's text split into references and the text between them, so
// that inserting rows can move the references the way the spreadsheet
// program does, and a shared formula can be copied to another cell.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace workbook {

// How a reference to a range reacts when rows are inserted inside it:
// references (formulas, names, links) grow only when the range starts
// above the inserted rows; formats (conditional formats, validations) also
// grow when it starts at them, so the new rows take the format of that row.
enum class GrowRule { Reference, Format };

// Applies "insert `count` rows at `row`" to one row span [first, last].
// Returns false when the span is pushed off the sheet.
bool shiftRowSpan(std::int32_t& first, std::int32_t& last, std::int32_t row, std::int32_t count,
                  GrowRule rule);

class Formula {
public:
    // Never fails: text that is not a reference is kept as it is.
    static Formula parse(std::string_view text);

    std::string text() const;
    bool hasReferences() const { return m_references > 0; }

    // Moves the references that point into `sheet` as inserting `count` rows
    // at `row` of that sheet does. Unqualified references point into the
    // formula's own sheet, which is `sheet` when `ownSheet`. Returns true
    // when anything changed. A reference pushed off the sheet becomes #REF!.
    bool insertRows(std::string_view sheet, bool ownSheet, std::int32_t row, std::int32_t count);

    // The formula as seen from a cell `rows` lower and `columns` further
    // right: relative references move, absolute ones ($A$1) stay.
    Formula translated(std::int32_t rows, std::int32_t columns) const;

private:
    struct Reference {
        enum class Kind { Cell, Area, Rows, Columns };
        Kind kind = Kind::Cell;
        std::string sheetPrefix;  // as written, with the '!', or "" when unqualified
        std::string sheet;        // the sheet name it names, unquoted
        bool external = false;    // into another workbook: never moved
        bool invalid = false;     // pushed off the sheet: written as #REF!
        std::int32_t row1 = 0, column1 = 0, row2 = 0, column2 = 0;
        bool row1Absolute = false, column1Absolute = false;
        bool row2Absolute = false, column2Absolute = false;
    };
    struct Piece {
        std::string literal;
        bool isReference = false;
        Reference reference;
    };

    static void appendReference(std::string& out, const Reference& ref);
    bool targets(const Reference& ref, std::string_view sheet, bool ownSheet) const;

    std::vector<Piece> m_pieces;
    int m_references = 0;
};

}  // namespace workbook
