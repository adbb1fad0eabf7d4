#include "platform/xls/cell_value.h"

namespace xls {

std::string CellValue::toText() const {
    switch (m_kind) {
        case Kind::Empty: return {};
        case Kind::Integer: return std::to_string(integerValue());
        case Kind::Double: return db::formatNumber(doubleValue());
        case Kind::Text:
        case Kind::Error: return textValue();
        // The old conversion knew one date-time type only, so a date, a
        // date-time and a time all read as a date with the time when it is
        // not midnight.
        case Kind::Date:
        case Kind::DateTime:
        case Kind::Time: return dateTimeValue().toString();
        case Kind::Boolean: return booleanValue() ? "True" : "False";
    }
    return {};
}

}  // namespace xls
