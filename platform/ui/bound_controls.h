#pragma once
// Controls bound to a field of a data source's dataset. Each shows the field
// of the current row and follows the dataset as it moves. What the user
// types is written into the field when the control loses the focus, before
// its exit handler runs; typing first puts the dataset into edit (when the
// data source's auto-edit allows it; otherwise the typing is refused). A
// write guard of the control's window (field_link.h) may refuse the typing
// too: its refusal is shown and the field's value stays shown. Copying and
// selecting the text write nothing, and are never refused.
//
// Change events run on the user's edits and when code sets the control
// (setText, setKeyValue, setChecked...), never when the control merely
// shows the field again after a move or a write through the dataset.
// Setting a bound control in code writes its field at once.
//
// Exit events run as the focus leaves the control, on a stored row only when
// the user typed or chose in it since it took the focus (FieldLink::exitActs):
// a field passed through with nothing typed leaves its row as it was.
//
// A control bound to a closed dataset, or to a field the dataset lacks,
// shows nothing. A control whose data source is destroyed keeps what it
// shows and is no longer bound.

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/data_source.h"
#include "platform/ui/date_typing.h"
#include "platform/ui/events.h"
#include "platform/ui/field_link.h"

namespace ui {

// A text edit bound to a field (TDBEdit, dxDBEdit).
class DbEdit : public QLineEdit, public BoundControl {
    Q_OBJECT
public:
    explicit DbEdit(const QString& name, QWidget* parent = nullptr);
    ~DbEdit() override;

    void bind(db::DataSource* source, const std::string& fieldName);
    db::Field* field() const { return m_link.field(); }

    // Sets the text as code does: the field is written at once (throws
    // db::Error when the text does not convert) and onChange runs.
    void setText(const QString& text);
    // Read-only by the window's choice; the edit is also read-only while its
    // field cannot be written (closed dataset, read-only field, auto-edit off).
    void setReadOnly(bool readOnly);
    bool pending() const override { return m_pending; }

    // The words refusing `text`, longer than the `characters` its field holds.
    using TooLongWords = std::function<std::string(const std::string& text, std::size_t characters)>;
    // Takes what is typed or pasted whole rather than stop at the field's
    // width, where a cut text would pass for another one (a blank number):
    // writing a text longer than the field throws a Conversion db::Error in
    // `words`, the field keeps its value and the edit the text, for the user
    // to mend it.
    void refuseLongText(TooLongWords words);

    void commit() override;
    db::DataSource* boundSource() const override { return m_link.dataSource(); }

    Event<> onChange;
    Event<> onEnter;
    Event<> onExit;
    // A typed character before it reaches the text; set it to a null QChar
    // to drop it, or to another character to type that instead.
    Event<QChar&> onKeyPress;

protected:
    // The text the field shows in the control (and, for a number edit, while
    // it is not focused).
    virtual QString displayText(const db::Field& field) const;
    // The text to write for what the control holds.
    virtual std::string textToStore() const;
    virtual void entered();
    void keyPressEvent(QKeyEvent* event) override;
    FieldLink m_link;

private:
    void showField();
    void writeField(db::Field& field, const std::string& text);
    void updateWritable();
    bool ensureEditing();
    void userEdited();
    void left();
    bool m_pending = false;
    bool m_readOnly = false;
    TooLongWords m_tooLong;
    QObject* m_focusWatcher;
};

// A number edit (dxDBCalcEdit, dxDBSpinEdit over a number) that shows its
// value by a display format while it does not have the focus, and the plain
// number while the user edits it. It takes numbers as the office types them
// (number_typing.h): a text that is no such number is refused when written,
// naming the edit by its caption, and stays in the edit with the focus.
class DbNumberEdit : public DbEdit {
    Q_OBJECT
public:
    explicit DbNumberEdit(const QString& name, QWidget* parent = nullptr);
    void setDisplayFormat(const std::string& format);
    const std::string& displayFormat() const { return m_format; }

protected:
    QString displayText(const db::Field& field) const override;
    std::string textToStore() const override;
    void entered() override;

private:
    QString caption() const;
    std::string m_format;
};

// A currency amount (dxDBCurrencyEdit): a number edit with the format
// ",0.00;-,0.00". Unless empty values are allowed, an emptied edit writes 0.
class DbCurrencyEdit : public DbNumberEdit {
    Q_OBJECT
public:
    explicit DbCurrencyEdit(const QString& name, QWidget* parent = nullptr);
    void setAllowEmpty(bool allow) { m_allowEmpty = allow; }

protected:
    std::string textToStore() const override;

private:
    bool m_allowEmpty = false;
};

// A lookup edit or combo (dxDBLookupEdit, TDBLookupComboBox): shows the list
// column of the list dataset's row whose key equals the field, and stores the
// key. Choosing an entry writes the key at once and makes the chosen row the
// list dataset's current row. Bound to a lookup field of its dataset, it
// takes the list from that field and writes the field's key fields. Without
// a data source it keeps the chosen key itself (an unbound combo).
class DbLookupEdit : public QComboBox {
    Q_OBJECT
public:
    explicit DbLookupEdit(const QString& name, QWidget* parent = nullptr);
    ~DbLookupEdit() override;

    void bind(db::DataSource* source, const std::string& fieldName);
    // The list: rows of `listSource`'s dataset, the key column and the shown column.
    void setList(db::DataSource* listSource, const std::string& keyField,
                 const std::string& listField);

    // The key shown now; NULL when nothing is shown.
    db::Value keyValue() const;
    // Chooses the entry with this key as code does (NULL clears): writes the
    // field, moves the list dataset, runs onChange. Throws db::Error when the
    // field cannot take it.
    void setKeyValue(const db::Value& key);
    // The shown text (the list column of the shown entry), "" for none.
    QString text() const { return currentText(); }

    Event<> onChange;
    Event<> onEnter;
    Event<> onExit;

protected:
    // The user's choice of `key` (a click, an arrow key): written as
    // setKeyValue writes it, and the exit then acts on it.
    void chooseKey(const db::Value& key);

private:
    class ListObserver;
    struct Entry {
        db::Value key;
        QString text;
    };
    db::Dataset* listDataset() const;
    void observeList(db::DataSource* source, db::Dataset* dataset);
    void listDestroyed();
    void listSourceDestroyed();
    void rebuild();
    void showKey();
    void chosen(int index);
    void moveListTo(const db::Value& key);
    // The field of the bound dataset that holds the key (the bound field, or
    // the key field of a bound lookup field); nullptr when there is none.
    db::Field* keyField() const;

    FieldLink m_link;
    std::unique_ptr<ListObserver> m_listObserver;
    db::DataSource* m_listSource = nullptr;  // the list through a data source...
    db::Dataset* m_listDataset = nullptr;    // ...or straight from a lookup field
    std::string m_listKeyField;
    std::string m_listField;
    std::vector<Entry> m_entries;
    db::Value m_unboundKey;
    int m_loading = 0;
    bool m_rebuilding = false;
};

// A date edit bound to a date field (dxDBDateEdit): shows dd.mm.yyyy and is
// blank for NULL; writes the date without a time of day, or NULL when blank.
// A date is chosen in the calendar, stepped with the arrow keys or typed as
// parseTypedDate reads it (date_typing.h); emptying the text clears the
// field. Typed text that is no date is refused with the field's conversion
// message and the field's date comes back.
class DbDateEdit : public QDateEdit, public BoundControl {
    Q_OBJECT
public:
    explicit DbDateEdit(const QString& name, QWidget* parent = nullptr);

    void bind(db::DataSource* source, const std::string& fieldName);
    bool isBlank() const;
    // Sets the date as code does (nothing: blank): written at once, onChange runs.
    void setValue(const std::optional<db::DateTime>& value);

    void commit() override;
    db::DataSource* boundSource() const override { return m_link.dataSource(); }
    bool pending() const override { return m_pending; }

    Event<> onChange;
    Event<> onExit;

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    QDateTime dateTimeFromText(const QString& text) const override;
    // Tab leaves the edit, as it leaves every other control (Qt's own date
    // edit steps through the day, month and year, and keeps Tab for good
    // while it shows no date).
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }

private:
    void showField();
    void userChanged();
    bool mayType();
    void takeTyped();
    void left();
    FieldLink m_link;
    void showDate(const QDate& date);
    DateTyping* m_typing = nullptr;
    QDate m_shown;  // the date last shown or taken (Enter emits it again)
    bool m_pending = false;
};

// A check box bound to a field that stores "1" when ticked and "0" when not
// (dxDBCheckEdit, TDBCheckBox). A click writes the field at once; a NULL or
// any other value shows unticked. onClick runs for the user's clicks and for
// setChecked in code.
class DbCheckEdit : public QCheckBox {
    Q_OBJECT
public:
    DbCheckEdit(const QString& name, const QString& caption, QWidget* parent = nullptr);

    void bind(db::DataSource* source, const std::string& fieldName);
    // The stored texts; "1" and "0" unless set.
    void setValues(const std::string& checked, const std::string& unchecked);

    Event<> onClick;

private:
    void showField();
    void toggledTo(bool checked);
    FieldLink m_link;
    std::string m_checked = "1";
    std::string m_unchecked = "0";
};

}  // namespace ui
