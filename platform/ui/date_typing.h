#pragma once
// Dates typed as an office types them, shared by the date controls
// (DbDateEdit, DatePicker). The controls keep Qt's date edit for showing a
// date, stepping a part of it with the arrow keys and the drop-down
// calendar; digits and separators typed into them make free text instead,
// taken as a date when the control is left or Enter is pressed.

#include <QDate>
#include <QObject>
#include <QString>
#include <QValidator>
#include <functional>
#include <optional>

class QDateTimeEdit;

namespace ui {

// The date a typed text means: "14.12.2026", "14122026", "14.12.26",
// "141226", and "14.12" or "1412" for this year; the separators may be '.',
// ',', '/', '-' or a blank, and a day or month may have one digit when
// separated ("1.2.2026"). A two-digit year is 20yy below 50 and 19yy from
// 50 on, as the database layer reads dates in text (26 is 2026, 85 is
// 1985). Nothing for a text that is no date: an empty one, a 31st of
// February, a 13th month.
std::optional<QDate> parseTypedDate(const QString& text, const QDate& today = QDate::currentDate());

// How a typed text stands: Acceptable when it is a date, Intermediate while
// it holds only digits, separators and blanks (at most 10 characters), so it
// may become one, Invalid otherwise (the key is refused).
QValidator::State typedDateState(const QString& text);

// The conversion error for a text that is no date, as a field gives it:
// "\"<text>\" не является датой (поле <name>)", or without the field part
// when `fieldName` is empty.
std::string notADateMessage(const QString& text, const std::string& fieldName);

// Watches a date control for the user's typing and its calendar:
// - a digit, separator, Backspace or Delete goes to the control's text as
//   free text and replaces what is selected (the whole text when it shows no
//   date); `mayType` may refuse the typing (a field that cannot be written);
// - entering the control other than by a click (Tab, a window opening on
//   it) selects its whole text, and the first typing after such an entry
//   replaces the whole date whatever Qt selected meanwhile (a click in the
//   text, or a key that moves within it, leaves typing where the user put it);
// - Enter takes the typing as the control's date;
// - the drop-down calendar opens at the control's date, or at today's month
//   when `blank` says the control shows no date.
class DateTyping final : public QObject {
public:
    // `take` takes the typing as the control's date (Enter).
    DateTyping(QDateTimeEdit* edit, std::function<bool()> mayType, std::function<bool()> blank,
               std::function<void()> take);

    // True while the text holds typing not yet taken as the control's date.
    bool typed() const { return m_typed; }
    // The typing was taken or given up: the text shows the control's date.
    void clearTyped() { m_typed = false; }
    QString text() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchCalendar();
    QDateTimeEdit* m_edit;
    std::function<bool()> m_mayType;
    std::function<bool()> m_blank;
    std::function<void()> m_take;
    QObject* m_calendarPopup = nullptr;
    bool m_typed = false;
    bool m_entered = false;  // entered other than by a click, nothing typed or moved since
};

}  // namespace ui
