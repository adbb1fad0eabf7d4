#pragma once
// The record layouts of the exchange files: which column stands at which
// position of a record, and what kind of value it carries. The writer and the
// reader share these tables, so a file written here reads back here, and a
// file of a peer office reads with the same positions.
//
// Layouts are data. A layout's fields are in file order; field 1 is always the
// table's key. The table word is the word in the file name, in the exact case
// the export writes it ("cupon", "Sell", "AIRCOMPANY", "Firm").

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace exchange {

// The kind of value a field carries, as the database column holds it.
enum class FieldKind {
    Integer,   // integer, smallint
    Double,    // double precision
    Numeric,   // fixed point with a scale (FieldSpec::scale digits after the point)
    Text,      // varchar, char
    DateTime,  // a dialect-1 DATE: a date with a time of day
};

struct FieldSpec {
    std::string_view column;  // the database column, upper case
    FieldKind kind;
    int scale = 0;            // digits after the point, for Numeric only
};

struct TableLayout {
    std::string_view word;   // table word of the file name, exact case
    std::string_view table;  // database table, upper case
    // The fields every record carries, in file order; fields.front() is the key.
    std::span<const FieldSpec> fields;
    // Fields a reader takes when a record carries them after `fields` (a peer
    // may send PAYTYPE.ENGNAME); the writer never writes them.
    std::span<const FieldSpec> optionalTail = {};

    const FieldSpec& key() const { return fields.front(); }
    // The position (0-based) of `column` among fields and then optionalTail;
    // npos when the layout has no such column. Upper-case names only.
    std::size_t indexOf(std::string_view column) const;
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
};

// The nine operational layouts, in the order the export writes them:
// cupon, Sell, BSOOrder, BSOLog, Firm, Passenger, Inkassa, trace, taxes.
std::span<const TableLayout* const> operationalLayouts();

// The 22 directory layouts, in the order the export writes them: AIRCOMPANY
// ... USERS, then Firm (the same layout object as the operational Firm).
std::span<const TableLayout* const> directoryLayouts();

// COUNTRY: a layout only readers use (no export writes a country file).
const TableLayout& countryLayout();

// Every distinct layout: the operational ones, the directory ones and COUNTRY.
std::vector<const TableLayout*> allLayouts();

// The layout whose table word equals `word` without regard to letter case
// ("sell", "SELL" and "Sell" all give SELL's); nullptr when none does.
const TableLayout* findLayout(std::string_view word);

}  // namespace exchange
