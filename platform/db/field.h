#pragma once
// A field of a dataset: one column of the current row (or a lookup through
// another dataset), read and written in the forms the office's programs use.
//
// Text forms are fixed, never taken from the process locale: numbers with a
// decimal comma and up to 15 significant digits, dates as dd.mm.yyyy with
// " h:mm:ss" only when the time of day is not zero.

#include <cstdint>
#include <string>

#include "platform/db/value.h"

namespace db {

class Dataset;

// The kind of value a field holds; known once its dataset has been opened
// (Unknown before, for a declared field).
enum class FieldType {
    Unknown,
    Integer,      // SMALLINT, INTEGER, BIGINT without scale
    Float,        // FLOAT, DOUBLE PRECISION
    Numeric,      // NUMERIC/DECIMAL with digits after the point (scale())
    String,       // VARCHAR
    FixedString,  // CHAR(n): padded with blanks to n characters
    DateTime,     // a dialect-1 DATE or TIMESTAMP
    Time,
    Memo,         // text BLOB
    Boolean,
};

// Where a lookup field takes its value: the row of `lookupDataset` whose
// `lookupKeyFields` equal this dataset's `keyFields` gives `resultField`.
// Several key fields are separated by ';'.
struct LookupSpec {
    std::string keyFields;
    Dataset* lookupDataset = nullptr;
    std::string lookupKeyFields;
    std::string resultField;
};

class Field {
public:
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    const std::string& name() const { return m_name; }
    Dataset& dataset() const { return m_dataset; }
    // Position among the dataset's fields (Fields[i]).
    size_t index() const { return m_index; }
    bool isLookup() const { return m_isLookup; }
    // Valid while isLookup().
    const LookupSpec& lookup() const { return m_lookup; }

    FieldType type() const;
    // Characters of a text column (CHAR/VARCHAR), 0 for other types. A
    // lookup field declared with a size is cut to that many characters.
    unsigned size() const { return m_size; }
    // Digits after the point of a Numeric field.
    int scale() const { return m_scale; }

    // Caption for grids and labels; the name when none was set.
    const std::string& displayLabel() const { return m_displayLabel.empty() ? m_name : m_displayLabel; }
    Field& setDisplayLabel(std::string label);
    // Width in characters a control gives the field (0 = the control's choice).
    int displayWidth() const { return m_displayWidth; }
    Field& setDisplayWidth(int width);
    // A read-only field refuses writes from the program (the dataset still
    // fills it from the server). Lookup fields are always read-only.
    bool readOnly() const { return m_readOnly || m_isLookup; }
    Field& setReadOnly(bool readOnly);
    // Characters kept of a lookup's text (0 = all).
    Field& setSize(unsigned characters);

    // Reading the current row. With no current row (closed or empty
    // dataset) every field reads as NULL: "" as text, 0 as a number.
    bool isNull() const;
    Value value() const;  // NULL stays NULL
    // The value the row had when editing started (the posted value in browse
    // state; NULL for a row being inserted).
    Value oldValue() const;
    // NULL -> "", integers in decimal, floats in the fixed Russian form,
    // dates dd.mm.yyyy [h:mm:ss]; CHAR keeps its padding.
    std::string asString() const;
    // NULL -> 0. Text is parsed; throws Error (Conversion) when it is not a
    // number. A fraction is rounded half away from zero.
    std::int64_t asInteger() const;
    double asFloat() const;
    // The value rounded to 1/10000, as a currency amount is kept.
    double asCurrency() const;
    // NULL -> 30.12.1899 (day zero). Throws Error (Conversion) for text that
    // is not a date in the fixed form, or for a number.
    DateTime asDateTime() const;

    // Writing: only in edit or insert state; throws Error (Usage) otherwise,
    // for a read-only field, or for a lookup field. The value is converted to
    // the field's type (text is parsed in the fixed forms: dd.mm.yyyy
    // [h:mm[:ss]], decimal comma or point); a text that does not convert, or
    // is longer than its CHAR/VARCHAR column (trailing blanks aside), throws
    // Error (Conversion) naming the field and leaves it as it was. Marks the
    // row modified and tells the dataset's observers.
    void setValue(const Value& value);
    // Empty text gives NULL, for every type.
    void setAsString(const std::string& text);
    void setAsInteger(std::int64_t value);
    void setAsFloat(double value);
    void setAsCurrency(double value);
    void setAsDateTime(const DateTime& value);
    void clear();  // NULL

    // The value converted to this field's type as setValue() would store it.
    // Throws Error (Conversion).
    Value convert(const Value& value) const;

private:
    friend class Dataset;
    Field(Dataset& dataset, std::string name, bool declared);

    Dataset& m_dataset;
    std::string m_name;
    std::string m_displayLabel;
    size_t m_index = 0;
    int m_slot = -1;    // position in the row buffer; -1 for a lookup
    int m_column = -1;  // column of the select that fills it; -1 when none
    bool m_declared = false;
    bool m_isLookup = false;
    bool m_readOnly = false;
    int m_displayWidth = 0;
    FieldType m_type = FieldType::Unknown;
    unsigned m_size = 0;
    int m_scale = 0;
    LookupSpec m_lookup;
};

}  // namespace db
