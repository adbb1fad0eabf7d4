#pragma once
// Plain (unbound) controls with the events the program's windows handle.
// Every control takes its objectName (the component's name) in its
// constructor. Handlers run under the default error display (events.h).

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <functional>

#include "platform/db/value.h"
#include "platform/ui/date_typing.h"
#include "platform/ui/events.h"

namespace ui {

// Reports a widget's gaining and losing the focus inside its window (a
// focus change caused by another window or a popup is not an exit). Used by
// every edit of this layer.
class FocusWatcher : public QObject {
public:
    FocusWatcher(QWidget* widget, std::function<void()> entered, std::function<void()> left);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_entered;
    std::function<void()> m_left;
};

// A push button (TButton, TBitBtn, TSpeedButton).
class Button : public QPushButton {
    Q_OBJECT
public:
    Button(const QString& name, const QString& caption, QWidget* parent = nullptr);
    Event<> onClick;
};

// A check box. Its click event runs whenever the ticked state changes, by the
// user or by code (setChecked), and not when it is set to what it already is.
class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    CheckBox(const QString& name, const QString& caption, QWidget* parent = nullptr);
    Event<> onClick;
};

// A one-line edit (TEdit). onChange runs on every change of the text, by the
// user or by code (setText).
class Edit : public QLineEdit {
    Q_OBJECT
public:
    explicit Edit(const QString& name, QWidget* parent = nullptr);
    Event<> onChange;
    Event<> onEnter;
    Event<> onExit;
};

// A label whose font colour code sets (red for a warning, black again).
class Label : public QLabel {
    Q_OBJECT
public:
    Label(const QString& name, const QString& caption, QWidget* parent = nullptr);
    void setFontColor(const QColor& color);
    QColor fontColor() const;
};

// A group box shown and hidden as a whole with its controls.
class GroupBox : public QGroupBox {
    Q_OBJECT
public:
    GroupBox(const QString& name, const QString& caption, QWidget* parent = nullptr);
};

// Pages with tabs; a disabled page cannot be chosen and its controls are
// disabled. onChange runs when the user (or code) turns to another page.
class PageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit PageControl(const QString& name, QWidget* parent = nullptr);
    // Adds a page named `name`; returns the page to put controls on.
    QWidget* addPage(const QString& name, const QString& caption);
    QWidget* page(const QString& name) const;
    void setPageEnabled(QWidget* page, bool enabled);
    bool pageEnabled(QWidget* page) const;
    // Throws std::invalid_argument when the page is not one of this control's.
    void setActivePage(QWidget* page);
    QWidget* activePage() const { return currentWidget(); }
    Event<> onChange;
};

// A spin edit with a minimum and a maximum; typed values are kept inside them.
class SpinEdit : public QSpinBox {
    Q_OBJECT
public:
    SpinEdit(const QString& name, int minimum, int maximum, int value, QWidget* parent = nullptr);
    Event<> onChange;
};

// A multi-line text in a fixed-pitch font ("Courier New" where installed),
// never wrapped: each line stays one line however long it is.
class Memo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit Memo(const QString& name, QWidget* parent = nullptr);
    // The lines of the text, as the program reads them one by one.
    QStringList lines() const;
    Event<> onChange;
};

// A date picker (TDateTimePicker): shows dd.mm.yyyy, changed with the
// calendar, the arrow keys or by typing a date as parseTypedDate reads it
// (date_typing.h), so it always holds a valid date: typed text that is no
// date is refused with a message and the date comes back. Keeps the time of
// day it was given.
class DatePicker : public QDateTimeEdit {
    Q_OBJECT
public:
    explicit DatePicker(const QString& name, QWidget* parent = nullptr);
    db::DateTime value() const;
    // Sets the date and the time of day; the picker shows the date.
    void setValue(const db::DateTime& value);
    Event<> onChange;
    Event<> onExit;

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    QDateTime dateTimeFromText(const QString& text) const override;
    // Tab leaves the picker, as it leaves every other control.
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }

private:
    void takeTyped();
    void showDateTime(const QDateTime& shown);
    DateTyping* m_typing = nullptr;
    QDateTime m_notified;  // the value onChange last ran for (Enter emits again)
};

// A read-only link: shows its address, and a single click opens it with the
// desktop (DesktopService::openUrl).
class HyperLinkEdit : public QLabel {
    Q_OBJECT
public:
    explicit HyperLinkEdit(const QString& name, QWidget* parent = nullptr);
    void setLink(const QString& address);
    QString link() const { return m_link; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString m_link;
};

}  // namespace ui
