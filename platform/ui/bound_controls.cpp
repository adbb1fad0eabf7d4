#include "platform/ui/bound_controls.h"

#include <QKeyEvent>
#include <QLabel>
#include <utility>

#include "platform/db/text_column.h"
#include "platform/db/value.h"
#include "platform/ui/controls.h"
#include "platform/ui/display_format.h"
#include "platform/ui/number_typing.h"
#include "platform/ui/qt_convert.h"

namespace ui {
namespace {

bool isNumberKind(db::Value::Kind kind) {
    return kind == db::Value::Kind::Integer || kind == db::Value::Kind::Double ||
           kind == db::Value::Kind::Numeric;
}

// Keys match by value, whatever column types the two datasets give them
// (an INTEGER key against a SMALLINT column, CHAR padding).
bool sameKey(const db::Value& a, const db::Value& b) {
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    if (isNumberKind(a.kind()) && isNumberKind(b.kind())) return a.toDouble() == b.toDouble();
    return QString::fromStdString(a.toString()).trimmed() ==
           QString::fromStdString(b.toString()).trimmed();
}

QDate blankDate() { return QDate(1900, 1, 1); }

constexpr int kNoLimit = 32767;  // QLineEdit's own default

}  // namespace

// ---- DbEdit --------------------------------------------------------------

DbEdit::DbEdit(const QString& name, QWidget* parent)
    : QLineEdit(parent), m_link(*this, [this] { showField(); }, [this] { updateWritable(); }) {
    setObjectName(name);
    connect(this, &QLineEdit::textEdited, this, [this] { userEdited(); });
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!m_link.loading()) onChange();
    });
    m_focusWatcher = new FocusWatcher(
        this,
        [this] {
            m_link.noteEntered();
            entered();
        },
        [this] { left(); });
}

// The focus leaves an edit destroyed while it has it (a refused text keeps
// it there) only once the edit is half gone: nothing of it may run then.
DbEdit::~DbEdit() { delete m_focusWatcher; }

void DbEdit::bind(db::DataSource* source, const std::string& fieldName) {
    m_link.bind(source, fieldName);
    updateWritable();
}

void DbEdit::setReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    updateWritable();
}

void DbEdit::refuseLongText(TooLongWords words) {
    m_tooLong = std::move(words);
    setMaxLength(kNoLimit);
}

void DbEdit::setText(const QString& text) {
    if (m_link.dataSource()) {
        if (db::Field* f = m_link.beginWrite()) {
            writeField(*f, toStdString(text));  // the field shows itself again, silently
            m_pending = false;
            onChange();
            return;
        }
    }
    QLineEdit::setText(text);  // onChange through textChanged
}

QString DbEdit::displayText(const db::Field& field) const {
    return toQString(field.asString());
}

std::string DbEdit::textToStore() const { return toStdString(QLineEdit::text()); }

void DbEdit::showField() {
    if (!m_link.dataSource()) return;  // an unbound edit keeps its own text
    const db::Field* f = m_link.field();
    // Typing stops at the column's width rather than failing at the server,
    // unless a longer text is to be refused in words of its own.
    setMaxLength(f && f->size() > 0 && !m_tooLong ? static_cast<int>(f->size()) : kNoLimit);
    QLineEdit::setText(f ? displayText(*f) : QString());
    m_pending = false;
    updateWritable();
}

void DbEdit::updateWritable() {
    const bool bound = m_link.dataSource() != nullptr;
    QLineEdit::setReadOnly(m_readOnly || (bound && !m_link.canWrite()));
}

bool DbEdit::ensureEditing() {
    db::Field* f = nullptr;
    runHandler([&] { f = m_link.beginWrite(); });
    return f != nullptr;
}

void DbEdit::userEdited() {
    if (!m_link.dataSource()) return;
    // Normally the key press already put the dataset into edit.
    if (ensureEditing()) {
        m_pending = true;
        m_link.noteTyped();
    } else {
        m_link.showNow();  // refused: the field's text comes back
    }
}

void DbEdit::commit() {
    if (!m_pending) return;
    db::Field* f = m_link.beginWrite();
    if (!f) {
        m_link.showNow();  // nothing can take the text
        return;
    }
    writeField(*f, textToStore());
    m_pending = false;
}

void DbEdit::writeField(db::Field& field, const std::string& text) {
    if (m_tooLong && !db::textFits(text, field.size()))
        throw db::Error(db::Error::Category::Conversion, m_tooLong(text, field.size()));
    field.setAsString(text);
}

void DbEdit::entered() { onEnter(); }

void DbEdit::left() {
    if (!runHandler([this] { commit(); })) {
        setFocus(Qt::OtherFocusReason);  // the text stays for the user to mend
        return;
    }
    if (m_link.dataSource()) m_link.showNow();
    if (m_link.exitActs()) onExit();
}

void DbEdit::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    // The dataset goes into edit before the key changes the text, so the
    // change handler already sees it editing. Copying and selecting write
    // nothing: a field that refuses writing still lets them through.
    const bool onlyReads = event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll);
    const bool changesText = !onlyReads && (!typed.isEmpty() || event->key() == Qt::Key_Backspace ||
                                            event->key() == Qt::Key_Delete);
    // A key the field refuses (a write guard, a failed edit, told already)
    // changes nothing, and is not refused a second time over the text.
    if (m_link.dataSource() && !isReadOnly() && changesText && !ensureEditing()) {
        event->accept();
        return;
    }
    if (!onKeyPress || typed.size() != 1 || !typed[0].isPrint()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QChar key = typed[0];
    onKeyPress(key);
    if (key.isNull()) {
        event->accept();
    } else if (key != typed[0]) {
        QKeyEvent replaced(event->type(), 0, event->modifiers(), QString(key));
        QLineEdit::keyPressEvent(&replaced);
    } else {
        QLineEdit::keyPressEvent(event);
    }
}

// ---- DbNumberEdit ----------------------------------------------------------

// Every key typed stays in the text: a key dropped as it is typed would
// turn "1e300" into 1300. What is no number is refused when it is written.
DbNumberEdit::DbNumberEdit(const QString& name, QWidget* parent) : DbEdit(name, parent) {
    setAlignment(Qt::AlignRight);
}

void DbNumberEdit::setDisplayFormat(const std::string& format) {
    formatFloat(0.0, format);  // throws now for a bad format, not at the first row
    m_format = format;
    if (m_link.dataSource()) m_link.showNow();
}

QString DbNumberEdit::displayText(const db::Field& field) const {
    if (field.isNull()) return {};
    if (hasFocus() || m_format.empty()) return toQString(db::formatNumber(field.asFloat()));
    return toQString(formatFloat(field.asFloat(), m_format));
}

std::string DbNumberEdit::textToStore() const { return typedNumber(QLineEdit::text(), caption()); }

// The caption the window gives the edit (the label whose buddy it is, as a
// form's row makes it), else its field's name.
QString DbNumberEdit::caption() const {
    if (const QWidget* parent = parentWidget()) {
        for (const QLabel* label : parent->findChildren<QLabel*>()) {
            if (label->buddy() != this) continue;
            QString text = label->text();
            text.remove(QLatin1Char('&')).replace(QLatin1Char('\n'), QLatin1Char(' '));
            return text.simplified();
        }
    }
    return toQString(m_link.fieldName());
}

void DbNumberEdit::entered() {
    // The plain number while editing; the format returns on leaving.
    if (m_link.dataSource() && !pending()) m_link.showNow();
    DbEdit::entered();
}

DbCurrencyEdit::DbCurrencyEdit(const QString& name, QWidget* parent)
    : DbNumberEdit(name, parent) {
    setDisplayFormat(",0.00;-,0.00");
}

std::string DbCurrencyEdit::textToStore() const {
    std::string text = DbNumberEdit::textToStore();
    if (text.empty() && !m_allowEmpty) return "0";
    return text;
}

// ---- DbLookupEdit ----------------------------------------------------------

class DbLookupEdit::ListObserver final : public db::DatasetObserver {
public:
    explicit ListObserver(DbLookupEdit& edit) : m_edit(edit) {}
    void datasetOpened(db::Dataset&) override { m_edit.rebuild(); }
    void datasetClosed(db::Dataset&) override { m_edit.rebuild(); }
    void rowsChanged(db::Dataset&) override { m_edit.rebuild(); }
    void fieldChanged(db::Dataset&, db::Field&) override { m_edit.rebuild(); }
    void datasetDestroyed(db::Dataset&) override { m_edit.listDestroyed(); }
    void dataSourceDestroyed(db::DataSource&) override { m_edit.listSourceDestroyed(); }

private:
    DbLookupEdit& m_edit;
};

DbLookupEdit::DbLookupEdit(const QString& name, QWidget* parent)
    : QComboBox(parent),
      m_link(*this, [this] { showKey(); }),
      m_listObserver(std::make_unique<ListObserver>(*this)) {
    setObjectName(name);
    m_link.setWatchAllFields(true);  // a lookup field shows through its key field
    connect(this, &QComboBox::activated, this, [this](int index) { chosen(index); });
    new FocusWatcher(
        this,
        [this] {
            m_link.noteEntered();
            onEnter();
        },
        [this] {
            if (m_link.exitActs()) onExit();
        });
}

DbLookupEdit::~DbLookupEdit() { observeList(nullptr, nullptr); }

void DbLookupEdit::observeList(db::DataSource* source, db::Dataset* dataset) {
    if (m_listSource) m_listSource->removeObserver(m_listObserver.get());
    if (m_listDataset) m_listDataset->removeObserver(m_listObserver.get());
    m_listSource = source;
    m_listDataset = dataset;
    if (m_listSource) m_listSource->addObserver(m_listObserver.get());
    if (m_listDataset) m_listDataset->addObserver(m_listObserver.get());
}

void DbLookupEdit::listDestroyed() {
    if (m_listDataset) m_listDataset->removeObserver(m_listObserver.get());
    m_listDataset = nullptr;
    ++m_loading;
    clear();
    m_entries.clear();
    --m_loading;
}

void DbLookupEdit::listSourceDestroyed() {
    m_listSource = nullptr;  // it has forgotten its observers already
    listDestroyed();
}

db::Dataset* DbLookupEdit::listDataset() const {
    return m_listSource ? m_listSource->dataset() : m_listDataset;
}

void DbLookupEdit::bind(db::DataSource* source, const std::string& fieldName) {
    m_link.bind(source, fieldName);
}

void DbLookupEdit::setList(db::DataSource* listSource, const std::string& keyField,
                           const std::string& listField) {
    observeList(listSource, nullptr);
    m_listKeyField = keyField;
    m_listField = listField;
    rebuild();
}

db::Field* DbLookupEdit::keyField() const {
    db::Field* f = m_link.field();
    if (!f || !f->isLookup()) return f;
    return f->dataset().findField(f->lookup().keyFields);
}

db::Value DbLookupEdit::keyValue() const {
    if (!m_link.dataSource()) return m_unboundKey;
    const db::Field* f = keyField();
    return f ? f->value() : db::Value();
}

void DbLookupEdit::rebuild() {
    if (m_rebuilding) return;  // fetching the rows reports them: already handled
    m_rebuilding = true;
    db::Dataset* list = listDataset();
    if (list && list->active()) runHandler([&] { list->fetchAll(); });  // lookup lists are short
    m_rebuilding = false;
    ++m_loading;
    clear();
    m_entries.clear();
    if (list && list->active()) {
        const db::Field* key = list->findField(m_listKeyField);
        const db::Field* shown = list->findField(m_listField);
        if (key && shown) {
            for (size_t row = 0; row < list->rowCount(); ++row) {
                Entry entry{list->valueAt(row, *key), toQString(list->valueAt(row, *shown).toString())};
                addItem(entry.text);
                m_entries.push_back(std::move(entry));
            }
        }
    }
    --m_loading;
    showKey();
}

void DbLookupEdit::showKey() {
    // A lookup field brings its own list: take it on the first show.
    if (const db::Field* f = m_link.field(); f && f->isLookup() && !m_listSource &&
                                              m_listDataset != f->lookup().lookupDataset) {
        observeList(nullptr, f->lookup().lookupDataset);
        m_listKeyField = f->lookup().lookupKeyFields;
        m_listField = f->lookup().resultField;
        rebuild();
        return;
    }
    const db::Value key = keyValue();
    int index = -1;
    for (size_t i = 0; i < m_entries.size() && !key.isNull(); ++i) {
        if (sameKey(m_entries[i].key, key)) {
            index = static_cast<int>(i);
            break;
        }
    }
    ++m_loading;
    setCurrentIndex(index);
    --m_loading;
}

void DbLookupEdit::moveListTo(const db::Value& key) {
    db::Dataset* list = listDataset();
    if (list && list->active() && !key.isNull()) list->locate(m_listKeyField, key);
}

void DbLookupEdit::setKeyValue(const db::Value& key) {
    if (m_link.dataSource()) {
        db::Field* f = m_link.beginWrite(keyField());
        if (!f) throw db::Error(db::Error::Category::Usage,
                                "Поле " + m_link.fieldName() + " нельзя изменить");
        moveListTo(key);  // the handlers read the list's current row
        f->setValue(key);
    } else {
        moveListTo(key);
        m_unboundKey = key;
    }
    showKey();
    onChange();
}

void DbLookupEdit::chosen(int index) {
    if (m_loading || index < 0 || index >= static_cast<int>(m_entries.size())) return;
    const db::Value key = m_entries[static_cast<size_t>(index)].key;
    if (!runHandler([&] { chooseKey(key); })) showKey();
}

void DbLookupEdit::chooseKey(const db::Value& key) {
    m_link.noteTyped();
    setKeyValue(key);
}

// ---- DbDateEdit ------------------------------------------------------------

DbDateEdit::DbDateEdit(const QString& name, QWidget* parent)
    : QDateEdit(parent), m_link(*this, [this] { showField(); }) {
    setObjectName(name);
    setDisplayFormat("dd.MM.yyyy");
    setCalendarPopup(true);
    setMinimumDate(blankDate());
    setSpecialValueText(" ");  // the minimum date stands for no date
    setDate(blankDate());
    m_shown = blankDate();
    connect(this, &QDateEdit::dateChanged, this, [this] { userChanged(); });
    m_typing = new DateTyping(
        this, [this] { return mayType(); }, [this] { return isBlank(); },
        [this] { runHandler([this] { takeTyped(); }); });
    new FocusWatcher(this, [this] { m_link.noteEntered(); }, [this] { left(); });
}

QValidator::State DbDateEdit::validate(QString& input, int& pos) const {
    if (!m_typing || !m_typing->typed()) return QDateEdit::validate(input, pos);
    return input.trimmed().isEmpty() ? QValidator::Acceptable : typedDateState(input);
}

QDateTime DbDateEdit::dateTimeFromText(const QString& text) const {
    if (!m_typing || !m_typing->typed()) return QDateEdit::dateTimeFromText(text);
    const std::optional<QDate> d = parseTypedDate(text);
    return QDateTime(d && *d > blankDate() ? *d : blankDate(), QTime(0, 0));
}

bool DbDateEdit::mayType() {
    if (!m_link.dataSource()) return true;
    db::Field* f = nullptr;
    runHandler([&] { f = m_link.beginWrite(); });
    if (!f) m_link.showNow();  // refused: the field's date stays
    return f != nullptr;
}

// The typed text becomes the edit's date (an empty text: no date), shown in
// the edit's own form; text that is no date gives the field's date back.
void DbDateEdit::takeTyped() {
    const QString text = m_typing->text();
    std::optional<QDate> typed;
    if (!text.trimmed().isEmpty()) {
        typed = parseTypedDate(text);
        if (typed && *typed <= blankDate()) typed.reset();
        if (!typed) {
            m_typing->clearTyped();
            if (m_link.dataSource()) {
                m_link.showNow();
            } else {
                showDate(date());
            }
            throw db::Error(db::Error::Category::Conversion, notADateMessage(text, m_link.fieldName()));
        }
    }
    m_typing->clearTyped();
    const QDate before = date();
    const QDate now = typed ? *typed : blankDate();
    showDate(now);
    if (m_link.dataSource()) m_pending = true;
    m_link.noteTyped();
    if (now != before) onChange();
}

void DbDateEdit::bind(db::DataSource* source, const std::string& fieldName) {
    m_link.bind(source, fieldName);
}

bool DbDateEdit::isBlank() const { return date() == blankDate(); }

void DbDateEdit::showField() {
    const db::Field* f = m_link.field();
    if (!f || f->isNull()) {
        showDate(blankDate());
    } else {
        const db::DateTime d = f->asDateTime();
        showDate(QDate(d.year, d.month, d.day));
    }
    m_pending = false;
}

// Shows a date without a change event, and draws the text again even when
// the date is the one shown (over typed text).
void DbDateEdit::showDate(const QDate& shown) {
    if (m_typing) m_typing->clearTyped();
    const QSignalBlocker quiet(this);
    if (date() == shown) setDate(shown == blankDate() ? blankDate().addDays(1) : blankDate());
    setDate(shown);
    m_shown = shown;
}

void DbDateEdit::userChanged() {
    if (m_link.loading() || date() == m_shown) return;
    m_shown = date();
    if (m_link.dataSource()) {
        db::Field* f = nullptr;
        runHandler([&] { f = m_link.beginWrite(); });
        if (!f) {
            m_link.showNow();  // refused: the field's date comes back
            return;
        }
        m_pending = true;
    }
    m_link.noteTyped();
    onChange();
}

void DbDateEdit::setValue(const std::optional<db::DateTime>& value) {
    if (m_link.dataSource()) {
        db::Field* f = m_link.beginWrite();
        if (!f) throw db::Error(db::Error::Category::Usage,
                                "Поле " + m_link.fieldName() + " нельзя изменить");
        if (value) {
            f->setAsDateTime(value->dateOnly());  // the edit shows it again, silently
        } else {
            f->clear();
        }
        m_pending = false;
        onChange();
        return;
    }
    setDate(value ? QDate(value->year, value->month, value->day) : blankDate());
}

void DbDateEdit::commit() {
    if (m_typing->typed()) takeTyped();
    if (!m_pending) return;
    db::Field* f = m_link.beginWrite();
    if (!f) {
        m_link.showNow();
        return;
    }
    if (isBlank()) {
        f->clear();
    } else {
        const QDate d = date();
        f->setAsDateTime(db::DateTime::date(d.year(), d.month(), d.day()));
    }
    m_pending = false;
}

void DbDateEdit::left() {
    if (!runHandler([this] { commit(); })) {
        // Text that was no date has given the field's date back; a write
        // the field refused keeps the user here.
        if (m_pending) setFocus(Qt::OtherFocusReason);
        return;
    }
    if (m_link.exitActs()) onExit();
}

// ---- DbCheckEdit -----------------------------------------------------------

DbCheckEdit::DbCheckEdit(const QString& name, const QString& caption, QWidget* parent)
    : QCheckBox(caption, parent), m_link(*this, [this] { showField(); }) {
    setObjectName(name);
    connect(this, &QCheckBox::toggled, this, [this](bool checked) { toggledTo(checked); });
}

void DbCheckEdit::bind(db::DataSource* source, const std::string& fieldName) {
    m_link.bind(source, fieldName);
}

void DbCheckEdit::setValues(const std::string& checked, const std::string& unchecked) {
    m_checked = checked;
    m_unchecked = unchecked;
    if (m_link.dataSource()) m_link.showNow();
}

void DbCheckEdit::showField() {
    const db::Field* f = m_link.field();
    setChecked(f && !f->isNull() &&
               QString::fromStdString(f->asString()).trimmed() == toQString(m_checked));
}

void DbCheckEdit::toggledTo(bool checked) {
    if (m_link.loading()) return;
    if (m_link.dataSource()) {
        db::Field* f = nullptr;
        const bool written = runHandler([&] {
            f = m_link.beginWrite();
            if (f) f->setAsString(checked ? m_checked : m_unchecked);
        });
        if (!written || !f) {
            m_link.showNow();  // refused: the field's state comes back
            return;
        }
    }
    onClick();
}

}  // namespace ui
