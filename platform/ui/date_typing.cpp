#include "platform/ui/date_typing.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>

namespace ui {
namespace {

bool isSeparator(QChar c) {
    return c == QLatin1Char('.') || c == QLatin1Char(',') || c == QLatin1Char('/') ||
           c == QLatin1Char('-') || c == QLatin1Char(' ');
}

// A two-digit year as the database layer reads one in text (DateTime::parse),
// so a date typed here and one typed into a grid's cell agree.
int fullYear(int twoDigits) { return twoDigits < 50 ? 2000 + twoDigits : 1900 + twoDigits; }

bool isModifier(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_AltGr || key == Qt::Key_Meta || key == Qt::Key_CapsLock ||
           key == Qt::Key_NumLock;
}

}  // namespace

std::optional<QDate> parseTypedDate(const QString& typed, const QDate& today) {
    const QString text = typed.trimmed();
    if (text.isEmpty()) return std::nullopt;
    QString day, month, year;
    static const QRegularExpression separated(
        QStringLiteral("^(\\d{1,2})[.,/\\- ]+(\\d{1,2})(?:[.,/\\- ]+(\\d{2}|\\d{4}))?$"));
    static const QRegularExpression digits(QStringLiteral("^(\\d{2})(\\d{2})(\\d{2}|\\d{4})?$"));
    QRegularExpressionMatch m = separated.match(text);
    if (!m.hasMatch()) m = digits.match(text);
    if (!m.hasMatch()) return std::nullopt;
    int y = today.year();
    if (m.capturedLength(3) == 2) y = fullYear(m.captured(3).toInt());
    if (m.capturedLength(3) == 4) y = m.captured(3).toInt();
    const QDate date(y, m.captured(2).toInt(), m.captured(1).toInt());
    if (!date.isValid()) return std::nullopt;
    return date;
}

QValidator::State typedDateState(const QString& text) {
    if (parseTypedDate(text)) return QValidator::Acceptable;
    if (text.size() > 10) return QValidator::Invalid;
    for (QChar c : text)
        if (!c.isDigit() && !isSeparator(c)) return QValidator::Invalid;
    return QValidator::Intermediate;
}

std::string notADateMessage(const QString& text, const std::string& fieldName) {
    std::string message = "\"" + text.trimmed().toStdString() + "\" не является датой";
    if (!fieldName.empty()) message += " (поле " + fieldName + ")";
    return message;
}

DateTyping::DateTyping(QDateTimeEdit* edit, std::function<bool()> mayType,
                       std::function<bool()> blank, std::function<void()> take)
    : QObject(edit),
      m_edit(edit),
      m_mayType(std::move(mayType)),
      m_blank(std::move(blank)),
      m_take(std::move(take)) {
    // A date is taken only when the user is done, never half typed.
    m_edit->setKeyboardTracking(false);
    m_edit->installEventFilter(this);
    m_edit->findChild<QLineEdit*>()->installEventFilter(this);  // its clicks
    watchCalendar();
}

QString DateTyping::text() const { return m_edit->findChild<QLineEdit*>()->text(); }

bool DateTyping::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_calendarPopup) {
        // The popup has just been given the control's date; a control with
        // none would show January 1900.
        if (event->type() == QEvent::Show && m_blank()) {
            const QDate today = QDate::currentDate();
            m_edit->calendarWidget()->setCurrentPage(today.year(), today.month());
        }
        return false;
    }
    if (watched != m_edit) {
        // A click in the text places the cursor or selects a part: typing
        // then goes there.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            m_entered = false;
        return false;
    }
    switch (event->type()) {
        case QEvent::FocusIn: {
            // Qt selects only the day on entry, so a date typed over it
            // would land inside the old one; a click places the cursor.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::MouseFocusReason || reason == Qt::PopupFocusReason) return false;
            static_cast<QObject*>(m_edit)->event(event);  // Qt's own entry first...
            m_edit->findChild<QLineEdit*>()->selectAll();  // ...then all of it selected
            // On a real display Qt may select one part again after the entry
            // (the year of a window opening on the control): the first
            // typing replaces the whole text all the same.
            m_entered = true;
            return true;
        }
        case QEvent::FocusOut:
            m_entered = false;
            return false;
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && m_typed) {
                m_take();
                return false;
            }
            // Stepping a part works on a shown date, not on half-typed text.
            if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down ||
                 key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown) && m_typed)
                return true;
            const QString typed = key->text();
            const bool editing = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete ||
                                 (typed.size() == 1 && (typed[0].isDigit() || isSeparator(typed[0])));
            if (!editing || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                // The user moves or selects within the text (a modifier
                // alone, as for a shifted digit, moves nothing).
                if (!isModifier(key->key())) m_entered = false;
                return false;
            }
            if (m_edit->isReadOnly()) return true;
            if (!m_typed && m_mayType && !m_mayType()) return true;  // refused: nothing typed
            QLineEdit* line = m_edit->findChild<QLineEdit*>();
            const bool startOver =
                !m_typed && (m_entered || m_blank() || line->selectedText() == line->text());
            m_entered = false;
            m_typed = true;
            // Qt's date edit follows its text's cursor to step between the
            // day, month and year, and puts its date back over free text
            // as it does; the typing is this filter's until it is taken.
            const QSignalBlocker quiet(line);
            if (startOver) {
                // Typing replaces what the control shows when it shows no
                // date or all of it is selected.
                const bool character = key->key() != Qt::Key_Backspace && key->key() != Qt::Key_Delete;
                line->setText(character ? typed : QString());
            } else {
                QCoreApplication::sendEvent(line, event);
            }
            return true;
        }
        default:
            return false;
    }
}

void DateTyping::watchCalendar() {
    if (m_calendarPopup || !m_edit->calendarPopup()) return;
    QCalendarWidget* calendar = m_edit->calendarWidget();
    if (!calendar) return;
    m_calendarPopup = calendar->window();
    m_calendarPopup->installEventFilter(this);
}

}  // namespace ui
