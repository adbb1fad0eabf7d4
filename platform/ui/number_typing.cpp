/*
 * Turns a text typed as a number into the form its field takes, or refuses it. read() does the
 * only parsing and gives a verdict. typedNumber() makes cleaned text or a thrown message of it,
 * while typedNumberValue() gives nothing for any verdict but Number, so it can be asked in the
 * middle of typing without an exception for an unfinished text.
 */
#include "platform/ui/number_typing.h"

#include "platform/db/error.h"
#include "platform/ui/qt_convert.h"
#include "platform/value/value.h"

namespace ui {
namespace {

// Compares with ASCII digits because QChar::isDigit() also accepts the decimal digits of other
// scripts.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// A blank between digit groups: the space, and the no-break blanks a
// spreadsheet or a text copied from a page puts there.
bool isGroupBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F);
}

// A typed text read as a number.
struct Reading {
    enum class Verdict { Blank, Number, NotANumber, TooLong };
    Verdict verdict;
    QString number;  // the text without its blanks and '+', for a Number
};

Reading read(const QString& typed) {
    QString number;
    for (QChar c : typed)
        if (!isGroupBlank(c)) number += c;
    // Tested before the sign is dropped, so a lone "+" is not a blank: it ends below as NotANumber
    // with no digits.
    if (number.isEmpty()) return {Reading::Verdict::Blank, {}};
    if (number[0] == QLatin1Char('+')) {
        number.remove(0, 1);  // the fields read no '+'
        // Without this test "+-5" would lose its plus and pass as -5.
        if (number.startsWith(QLatin1Char('-'))) return {Reading::Verdict::NotANumber, {}};
    }
    qsizetype at = number.startsWith(QLatin1Char('-')) ? 1 : 0;
    int wholeDigits = 0;  // leading zeros do not count
    int digits = 0;
    bool separator = false;
    for (; at < number.size(); ++at) {
        const QChar c = number[at];
        if (isDigit(c)) {
            ++digits;
            // "007,25" gives wholeDigits 1 and digits 5; "0,5" gives 0 and 2. This is why digits,
            // not wholeDigits, decides below whether there is a number at all.
            if (!separator && (wholeDigits > 0 || c != QLatin1Char('0'))) ++wholeDigits;
        } else if ((c == QLatin1Char(',') || c == QLatin1Char('.')) && !separator) {
            separator = true;
        } else {
            break;
        }
    }
    // Stopping early means a character that does not belong: "12a" stops at index 2 of 3, and
    // "1,2,3" at its second separator. "-" and "," are read to the end but have no digits.
    if (at < number.size() || digits == 0) return {Reading::Verdict::NotANumber, {}};
    if (wholeDigits > kMostWholeDigits) return {Reading::Verdict::TooLong, {}};
    return {Reading::Verdict::Number, number};
}

}  // namespace

std::string typedNumber(const QString& typed, const QString& caption) {
    const Reading reading = read(typed);
    const std::string field = "Поле «" + toStdString(caption) + "»: ";
    const std::string shown = "«" + toStdString(typed.trimmed()) + "»";
    switch (reading.verdict) {
        case Reading::Verdict::Blank: return {};
        case Reading::Verdict::Number: return toStdString(reading.number);
        case Reading::Verdict::NotANumber:
            throw db::Error(db::Error::Category::Conversion,
                            field + shown +
                                " не является числом. Наберите число цифрами, дробную часть после "
                                "запятой (например, 1300,50).");
        case Reading::Verdict::TooLong:
            throw db::Error(db::Error::Category::Conversion,
                            field + shown + " не записано: в числе больше " +
                                std::to_string(kMostWholeDigits) +
                                " цифр до запятой, такое число не хранится точно.");
    }
    return {};
}

std::optional<double> typedNumberValue(const QString& typed) {
    const Reading reading = read(typed);
    if (reading.verdict != Reading::Verdict::Number) return std::nullopt;
    return db::parseNumber(toStdString(reading.number));
}

}  // namespace ui
