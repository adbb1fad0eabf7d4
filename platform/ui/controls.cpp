/*
 * Turns the signals of Qt's widgets into the controls' own events: where a control has events, its
 * constructor connects the signal to a lambda that runs the event, so a handler may be assigned
 * after construction. Focus changes come through FocusWatcher instead. DatePicker takes the
 * longest path: DateTyping keeps typed text apart from the date, takeTyped turns that text into a
 * date on Enter or when the focus leaves, and m_notified keeps one value from being reported twice
 * in a row.
 */
#include "platform/ui/controls.h"

#include <QFocusEvent>
#include <QFontDatabase>
#include <QMouseEvent>
#include <QPalette>
#include <stdexcept>
#include <utility>

#include "platform/db/error.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/services.h"

namespace ui {

FocusWatcher::FocusWatcher(QWidget* widget, std::function<void()> entered,
                           std::function<void()> left)
    : QObject(widget), m_entered(std::move(entered)), m_left(std::move(left)) {
    // The widget is also the watcher's parent, so the watcher is destroyed with it and needs no
    // other owner.
    widget->installEventFilter(this);
}

bool FocusWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
        return QObject::eventFilter(watched, event);
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // Switching to another program or opening a popup (a combo's list)
    // leaves the focus where it is as far as the window is concerned.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return QObject::eventFilter(watched, event);
    // As a filter this runs before the widget handles the event, and the base result lets the
    // event go on to it. Either callback may be empty: DatePicker passes none for entering.
    if (event->type() == QEvent::FocusIn) {
        if (m_entered) m_entered();
    } else if (m_left) {
        m_left();
    }
    return QObject::eventFilter(watched, event);
}

Button::Button(const QString& name, const QString& caption, QWidget* parent)
    : QPushButton(caption, parent) {
    setObjectName(name);
    connect(this, &QPushButton::clicked, this, [this] { onClick(); });
}

CheckBox::CheckBox(const QString& name, const QString& caption, QWidget* parent)
    : QCheckBox(caption, parent) {
    setObjectName(name);
    connect(this, &QCheckBox::toggled, this, [this] { onClick(); });
}

Edit::Edit(const QString& name, QWidget* parent) : QLineEdit(parent) {
    setObjectName(name);
    connect(this, &QLineEdit::textChanged, this, [this] { onChange(); });
    new FocusWatcher(this, [this] { onEnter(); }, [this] { onExit(); });
}

Label::Label(const QString& name, const QString& caption, QWidget* parent)
    : QLabel(caption, parent) {
    setObjectName(name);
}

void Label::setFontColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
    update();
}

QColor Label::fontColor() const { return palette().color(QPalette::WindowText); }

GroupBox::GroupBox(const QString& name, const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent) {
    setObjectName(name);
}

PageControl::PageControl(const QString& name, QWidget* parent) : QTabWidget(parent) {
    setObjectName(name);
    connect(this, &QTabWidget::currentChanged, this, [this] { onChange(); });
}

QWidget* PageControl::addPage(const QString& name, const QString& caption) {
    auto* page = new QWidget;
    page->setObjectName(name);
    // The tab widget becomes the page's parent and owns it. The first page added becomes the
    // current one, which already emits currentChanged.
    addTab(page, caption);
    return page;
}

// The first match wins when two pages share a name; nullptr when none has it.
QWidget* PageControl::page(const QString& name) const {
    for (int i = 0; i < count(); ++i)
        if (widget(i)->objectName() == name) return widget(i);
    return nullptr;
}

void PageControl::setPageEnabled(QWidget* page, bool enabled) {
    const int index = indexOf(page);
    if (index < 0) throw std::invalid_argument("not a page of " + objectName().toStdString());
    // Disabling the current page can make Qt turn to another enabled one, which runs onChange.
    setTabEnabled(index, enabled);
}

// A widget that is no page of this control counts as disabled, while setPageEnabled throws for it.
bool PageControl::pageEnabled(QWidget* page) const {
    const int index = indexOf(page);
    return index >= 0 && isTabEnabled(index);
}

void PageControl::setActivePage(QWidget* page) {
    const int index = indexOf(page);
    if (index < 0) throw std::invalid_argument("not a page of " + objectName().toStdString());
    setCurrentIndex(index);
}

SpinEdit::SpinEdit(const QString& name, int minimum, int maximum, int value, QWidget* parent)
    : QSpinBox(parent) {
    setObjectName(name);
    // The range must come before the value: Qt's default range is 0 to 99, so a value of 500 set
    // first would be cut to 99.
    setRange(minimum, maximum);
    setValue(value);
    connect(this, &QSpinBox::valueChanged, this, [this] { onChange(); });
}

namespace {

// "Courier New" where installed (Liberation Mono stands in for it on Linux);
// else any font the machine holds that is truly fixed pitch: a ticket's
// columns only line up in one.
QFont fixedPitchFont() {
    for (const char* family : {"Courier New", "Liberation Mono", "DejaVu Sans Mono"}) {
        QFont font(family);
        font.setStyleHint(QFont::Monospace);
        font.setFixedPitch(true);
        // QFont accepts a family that is not installed and Qt substitutes another, so the test
        // asks QFontInfo about the font really used.
        if (QFontInfo(font).fixedPitch()) return font;
    }
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (QFontInfo(font).fixedPitch()) return font;
    for (const QString& family : QFontDatabase::families())
        if (QFontDatabase::isFixedPitch(family)) return QFont(family);
    return font;
}

}  // namespace

Memo::Memo(const QString& name, QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(name);
    setFont(fixedPitchFont());
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setWordWrapMode(QTextOption::NoWrap);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { onChange(); });
}

QStringList Memo::lines() const {
    QStringList result = toPlainText().split(QLatin1Char('\n'));
    // Splitting an empty text gives one empty string, which would count as a line. A final line
    // break still yields a last empty line: "a\n" gives "a" and "".
    if (result.size() == 1 && result.front().isEmpty()) result.clear();
    return result;
}

DatePicker::DatePicker(const QString& name, QWidget* parent) : QDateTimeEdit(parent) {
    setObjectName(name);
    // UTC has no daylight saving jumps, so a kept time of day exists on every date.
    setTimeSpec(Qt::UTC);
    setDisplayFormat("dd.MM.yyyy");
    setCalendarPopup(true);
    // The time of day is kept beside the date, not shown.
    setValue(db::DateTime::date(2000, 1, 1));
    // Set before the connection is made, so the starting date is not reported as a change.
    m_notified = dateTime();
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (dateTime() == m_notified) return;
        // Noted before the handler runs, so a handler that sets the date itself is compared with
        // this value, not the earlier one.
        m_notified = dateTime();
        onChange();
    });
    // Typing is never refused here and the picker is never blank. m_typing is still null during
    // the calls above, which is why validate, dateTimeFromText and setValue test it.
    m_typing = new DateTyping(
        this, nullptr, [] { return false; }, [this] { runHandler([this] { takeTyped(); }); });
    // Qt calls the filter installed last first, so typing is taken before DateTyping and the date
    // edit see the focus go. onExit is skipped when runHandler returns false.
    new FocusWatcher(this, nullptr, [this] {
        if (runHandler([this] { takeTyped(); })) onExit();
    });
}

QValidator::State DatePicker::validate(QString& input, int& pos) const {
    if (!m_typing || !m_typing->typed()) return QDateTimeEdit::validate(input, pos);
    return typedDateState(input);
}

QDateTime DatePicker::dateTimeFromText(const QString& text) const {
    if (!m_typing || !m_typing->typed()) return QDateTimeEdit::dateTimeFromText(text);
    const std::optional<QDate> d = parseTypedDate(text);
    // Unfinished typing such as "14.1" followed by a dot yields the date already held, so reading
    // half-typed text changes nothing.
    return d ? QDateTime(*d, time(), Qt::UTC) : dateTime();
}

// The typed text becomes the date (the time of day stays); text that is no
// date, an empty one included, gives the date back.
void DatePicker::takeTyped() {
    if (!m_typing->typed()) return;
    const QString text = m_typing->text();
    std::optional<QDate> typed = parseTypedDate(text);
    // A four-digit year can give a real date outside the picker's range; it is refused like text
    // that is no date.
    if (typed && (*typed < minimumDate() || *typed > maximumDate())) typed.reset();
    // Cleared before the date is drawn, so that validate and dateTimeFromText follow Qt's format
    // again, and before the throw, so the same text is not refused twice.
    m_typing->clearTyped();
    if (!typed) {
        showDateTime(dateTime());
        if (text.trimmed().isEmpty()) return;
        throw db::Error(db::Error::Category::Conversion, notADateMessage(text, {}));
    }
    const QDateTime before = dateTime();  // the typing never changed it
    const QDateTime now(*typed, before.time(), Qt::UTC);
    showDateTime(now);
    // showDateTime blocks the signal, so the change is reported here; typing the date last
    // reported runs no handler.
    if (now != m_notified) {
        m_notified = now;
        onChange();
    }
}

// Shows a date without a change event, and draws the text again even when
// the date is the one shown (over typed text).
void DatePicker::showDateTime(const QDateTime& shown) {
    const QSignalBlocker quiet(this);
    // Setting an equal date would not redraw the text, so the date first moves a day away: 14.12
    // goes to 13.12 and back. At the minimum date it moves forward to stay in range.
    if (dateTime() == shown) setDateTime(shown.addDays(shown.date() > minimumDate() ? -1 : 1));
    setDateTime(shown);
}

db::DateTime DatePicker::value() const { return fromQDateTime(dateTime()); }

void DatePicker::setValue(const db::DateTime& value) {
    // Pending typing is given up, or leaving the picker would later replace the value set here.
    if (m_typing) m_typing->clearTyped();
    setDateTime(toQDateTime(value));
}

HyperLinkEdit::HyperLinkEdit(const QString& name, QWidget* parent) : QLabel(parent) {
    setObjectName(name);
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::PointingHandCursor);
    setTextInteractionFlags(Qt::NoTextInteraction);
}

void HyperLinkEdit::setLink(const QString& address) {
    m_link = address;
    // Only the shown markup is escaped ("a&b" becomes "a&amp;b"); m_link keeps the address as
    // given for opening.
    setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(address.toHtmlEscaped()));
}

// Text interaction is off, so QLabel does not follow the link itself; a left press anywhere on the
// label opens it, and an empty link does nothing.
void HyperLinkEdit::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || m_link.isEmpty()) return;
    runHandler([this] { services().desktop->openUrl(m_link.toStdString()); });
}

}  // namespace ui
