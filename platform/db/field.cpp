/*
 * Reads and writes one column of a dataset's current row, converting between the kind a value has
 * and the kind the caller or the column wants. The field holds no value itself: reads go through
 * value() to the dataset's rows, and the typed getters convert what it returns. The typed setters
 * all end in setValue(), which leaves the write to the dataset. convert() picks the rule for the
 * field's type, and the helpers at the top report text that does not parse, numbers out of range
 * and overlong strings as Conversion errors naming the field.
 */
#include "platform/db/field.h"

#include <cmath>
#include <stdexcept>

#include "platform/db/dataset.h"
#include "platform/db/error.h"
#include "platform/db/name_rules.h"
#include "platform/db/text_column.h"
#include "platform/value/rounding.h"

namespace db {
namespace {

Error conversionError(const Field& field, const std::string& what) {
    return Error(Error::Category::Conversion, what + " (поле " + field.name() + ")");
}

// x in units of the column's last decimal, rounded half away from zero by
// the program's one rounding (so 12.345 is 1235 kopecks, not 1234).
std::int64_t scaleDouble(const Field& field, double x, int scale) {
    const double scaled = rounding::wholeUnits(x, scale, rounding::Rule::HalfAwayFromZero);
    // The negated comparison also refuses NaN, for which every comparison is false. The limit lies
    // just below the largest 64-bit integer, about 9.22e18, so the cast after it stays defined.
    if (!(std::fabs(scaled) < 9.2e18))
        throw conversionError(field, "\"" + formatNumber(x) + "\" вне допустимого диапазона");
    return static_cast<std::int64_t>(scaled);
}

// A currency amount keeps four decimals.
double toCurrency(double x) { return rounding::toDecimals(x, 4, rounding::Rule::HalfAwayFromZero); }

// Only std::invalid_argument is turned into an Error that names the field; any other exception
// from the parsing passes through unchanged.
std::int64_t parseInteger(const Field& field, const std::string& text) {
    try {
        return Value(text).toInt64();
    } catch (const std::invalid_argument&) {
        throw conversionError(field, "\"" + text + "\" не является целым числом");
    }
}

// The length is checked on the text form, so a number or date written to a text column is measured
// as it will be stored.
void requireFits(const Field& field, const Value& v) {
    const std::string text = v.toString();
    if (!textFits(text, field.size())) throw textTooLong(field.name(), field.size(), detail::trimRight(text));
}

double parseDouble(const Field& field, const std::string& text) {
    auto v = parseNumber(text);
    if (!v) throw conversionError(field, "\"" + text + "\" не является числом");
    return *v;
}

Value toNumeric(const Field& field, const Value& v) {
    const int scale = field.scale();
    switch (v.kind()) {
        case Value::Kind::Integer: {
            std::int64_t p = 1;
            // p becomes ten to the power of the scale, so an integer is scaled without passing
            // through a double: 12 at scale 2 is held as 1200.
            for (int i = 0; i < scale; ++i) p *= 10;
            return Value::numeric(v.integer() * p, scale);
        }
        case Value::Kind::Numeric:
            // A value already at the column's scale is returned untouched. Another scale goes
            // through a double and is rounded: 1.2345 at scale 2 becomes 123 units, or 1.23.
            if (v.numericValue().scale == scale) return v;
            return Value::numeric(scaleDouble(field, v.toDouble(), scale), scale);
        case Value::Kind::Double:
            return Value::numeric(scaleDouble(field, v.doubleValue(), scale), scale);
        case Value::Kind::Text:
            return Value::numeric(scaleDouble(field, parseDouble(field, v.text()), scale), scale);
        default:
            throw conversionError(field, "\"" + v.toString() + "\" не является числом");
    }
}

// Numbers are refused, not read as day counts. NULL would be refused too, so asDateTime() and
// convert() deal with it before calling.
Value toDateTime(const Field& field, const Value& v) {
    if (v.kind() == Value::Kind::DateTime) return v;
    if (v.kind() == Value::Kind::Text) {
        auto d = DateTime::parse(v.text());
        if (!d) throw conversionError(field, "\"" + v.text() + "\" не является датой");
        return Value(*d);
    }
    throw conversionError(field, "\"" + v.toString() + "\" не является датой");
}

}  // namespace

Field::Field(Dataset& dataset, std::string name, bool declared)
    : m_dataset(dataset), m_name(std::move(name)), m_declared(declared) {}

// A lookup's type is asked of its result field on each call, so it follows the lookup dataset as
// that is opened or changed. If the result field is a lookup too, the question passes on down the
// chain.
FieldType Field::type() const {
    if (!m_isLookup) return m_type;
    Dataset* source = m_lookup.lookupDataset;
    Field* result = source ? source->findField(m_lookup.resultField) : nullptr;
    return result ? result->type() : FieldType::Unknown;
}

Field& Field::setDisplayLabel(std::string label) {
    m_displayLabel = std::move(label);
    return *this;
}

Field& Field::setDisplayWidth(int width) {
    m_displayWidth = width;
    return *this;
}

Field& Field::setReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    return *this;
}

Field& Field::setSize(unsigned characters) {
    m_size = characters;
    return *this;
}

bool Field::isNull() const { return value().isNull(); }

// A report reads every value of every row here: a column's value goes
// straight to the held row.
Value Field::value() const {
    if (m_dataset.m_current < 0) return Value();
    const auto row = static_cast<size_t>(m_dataset.m_current);
    // A negative slot must not reach the row buffer, where the cast to size_t would make it a huge
    // index; the dataset works such values out itself.
    if (m_isLookup || m_slot < 0) return m_dataset.fieldValue(row, *this, false);
    return m_dataset.m_rows.value(row, static_cast<size_t>(m_slot));
}

Value Field::oldValue() const {
    if (m_dataset.m_current < 0) return Value();
    return m_dataset.fieldValue(static_cast<size_t>(m_dataset.m_current), *this, true);
}

std::string Field::asString() const { return value().toString(); }

std::int64_t Field::asInteger() const {
    const Value v = value();
    // Text is parsed apart from the other kinds so that the error quotes the text itself, while
    // the branch below passes on the message of toInt64().
    if (v.kind() == Value::Kind::Text) return parseInteger(*this, v.text());
    try {
        return v.toInt64();
    } catch (const std::invalid_argument& e) {
        throw conversionError(*this, e.what());
    }
}

double Field::asFloat() const {
    const Value v = value();
    if (v.kind() == Value::Kind::Text) return parseDouble(*this, v.text());
    return v.toDouble();
}

double Field::asCurrency() const { return toCurrency(asFloat()); }

DateTime Field::asDateTime() const {
    const Value v = value();
    // NULL has to return here, because toDateTime() would throw for it.
    if (v.isNull()) return DateTime();
    return toDateTime(*this, v).dateTime();
}

Value Field::convert(const Value& v) const {
    if (v.isNull()) return v;
    // This comes before the switch, so empty text becomes NULL even in a string column. Text of
    // blanks alone is not empty and goes on to the type's own rule.
    if (v.kind() == Value::Kind::Text && v.text().empty()) return Value();
    switch (type()) {
        case FieldType::Unknown:
            return v;
        case FieldType::Integer:
        case FieldType::Boolean:
            switch (v.kind()) {
                case Value::Kind::Integer: return v;
                case Value::Kind::Text: return Value(static_cast<long long>(parseInteger(*this, v.text())));
                case Value::Kind::DateTime:
                    throw conversionError(*this, "\"" + v.toString() + "\" не является целым числом");
                default: return Value(static_cast<long long>(v.toInt64()));
            }
        case FieldType::Float:
            if (v.kind() == Value::Kind::Double) return v;
            if (v.kind() == Value::Kind::Text) return Value(parseDouble(*this, v.text()));
            if (v.kind() == Value::Kind::DateTime)
                throw conversionError(*this, "\"" + v.toString() + "\" не является числом");
            return Value(v.toDouble());
        case FieldType::Numeric:
            return toNumeric(*this, v);
        case FieldType::String:
            requireFits(*this, v);
            return v.kind() == Value::Kind::Text ? v : Value(v.toString());
        case FieldType::Memo:
            return v.kind() == Value::Kind::Text ? v : Value(v.toString());
        case FieldType::FixedString: {
            // The server pads CHAR to its width; so does the row held here.
            std::string text = v.toString();
            requireFits(*this, v);
            const size_t chars = detail::characterCount(text);
            // Two characters in a CHAR(5) get three blanks. Text with extra trailing blanks can
            // pass the check above and still be longer than the column; the comparison then keeps
            // the unsigned subtraction from wrapping round.
            if (m_size > 0 && chars < m_size) text.append(m_size - chars, ' ');
            return Value(std::move(text));
        }
        case FieldType::DateTime:
        case FieldType::Time:
            return toDateTime(*this, v);
    }
    return v;
}

void Field::setValue(const Value& value) { m_dataset.writeField(*this, value); }
void Field::setAsString(const std::string& text) { setValue(Value(text)); }
void Field::setAsInteger(std::int64_t value) { setValue(Value(static_cast<long long>(value))); }
void Field::setAsFloat(double value) { setValue(Value(value)); }
// The amount is rounded to four decimals before the write, so 1.23456 goes on as 1.2346 whatever
// the column's type.
void Field::setAsCurrency(double value) { setValue(Value(toCurrency(value))); }
void Field::setAsDateTime(const DateTime& value) { setValue(Value(value)); }
void Field::clear() { setValue(Value()); }

}  // namespace db
