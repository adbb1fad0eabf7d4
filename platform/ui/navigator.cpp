/*
 * Builds a row of tool buttons over a dataset and keeps their enabled state in step with it. A
 * user's click and click() both end in clicked(), which writes the focused control, asks
 * beforeAction, runs perform() and then onClick; a failure or refusal on the way stops the steps
 * after it. The observer callbacks lead to updateButtons(), which works out the states afresh from
 * the dataset instead of tracking single changes.
 */
#include "platform/ui/navigator.h"

#include <QHBoxLayout>
#include <QStyle>

#include "platform/ui/field_link.h"
#include "platform/ui/services.h"

namespace ui {
namespace {

// One row of kLooks per Button, in the enum's order: the constructor casts the row's index to the
// Button, so swapped rows would put a glyph on the wrong action.
struct ButtonLook {
    const char* suffix;  // the button's objectName is the navigator's + this
    const char* glyph;
    const char* hint;
};

// Glyphs rather than pictures: they need no image files and scale with the font.
constexpr std::array<ButtonLook, DbNavigator::kButtonCount> kLooks{{
    {"First", "|◀", "В начало"},
    {"Prior", "◀", "Предыдущая"},
    {"Next", "▶", "Следующая"},
    {"Last", "▶|", "В конец"},
    {"Insert", "+", "Вставка"},
    {"Delete", "−", "Удаление"},
    {"Edit", "▲", "Редактирование"},
    {"Post", "✓", "Запись"},
    {"Cancel", "✗", "Отмена"},
    {"Refresh", "↻", "Обновить"},
}};

}  // namespace

DbNavigator::DbNavigator(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    for (size_t i = 0; i < kButtonCount; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(name + kLooks[i].suffix);
        b->setText(QString::fromUtf8(kLooks[i].glyph));
        b->setToolTip(QString::fromUtf8(kLooks[i].hint));
        b->setAutoRaise(true);
        // Like the original control, the buttons never take the focus: the
        // edit being typed in keeps it (its text is written before the action).
        b->setFocusPolicy(Qt::NoFocus);
        const auto which = static_cast<Button>(i);
        connect(b, &QToolButton::clicked, this, [this, which] { clicked(which); });
        layout->addWidget(b);
        m_buttons[i] = b;
    }
    layout->addStretch();
    updateButtons();
}

DbNavigator::~DbNavigator() {
    if (m_source) m_source->removeObserver(this);
}

void DbNavigator::bind(db::DataSource* source) {
    // Detached before the pointer is replaced, since the destructor removes the navigator only
    // from the source it holds last.
    if (m_source) m_source->removeObserver(this);
    m_source = source;
    // The mark goes with the old source; left in place it could hide a dataset of the new one that
    // sits at the same address.
    m_destroyed = nullptr;
    if (m_source) m_source->addObserver(this);
    updateButtons();
}

void DbNavigator::datasetDestroyed(db::Dataset& dataset) {
    // The source may still return this dataset while it is being destroyed. The mark lets
    // clicked(), perform() and updateButtons() recognise it by address, before any call into the
    // dying object.
    m_destroyed = &dataset;
    updateButtons();
}

void DbNavigator::dataSourceDestroyed(db::DataSource&) {
    // Cleared so that neither bind() nor the destructor calls removeObserver on a source that is
    // gone.
    m_source = nullptr;
    updateButtons();
}

void DbNavigator::setVisibleButtons(std::initializer_list<Button> buttons) {
    for (QToolButton* b : m_buttons) b->setVisible(false);
    for (Button b : buttons) button(b)->setVisible(true);
}

// isHidden() tells whether the button itself was hidden; isVisible() would also be false while the
// navigator's window is not yet shown.
bool DbNavigator::isButtonVisible(Button b) const { return !button(b)->isHidden(); }

void DbNavigator::setHints(const QStringList& hints) {
    for (qsizetype i = 0; i < hints.size() && i < static_cast<qsizetype>(kButtonCount); ++i)
        m_buttons[static_cast<size_t>(i)]->setToolTip(hints[i]);
}

bool DbNavigator::click(Button b) {
    if (!isButtonVisible(b) || !button(b)->isEnabled()) return false;
    clicked(b);
    return true;
}

void DbNavigator::clicked(Button b) {
    // What the user typed in a bound edit belongs to the row being left or
    // posted: it is written before the button is judged, as a grid does
    // before a move, so a check sees the row as the action will store it.
    const db::Dataset* set = m_source ? m_source->dataset() : nullptr;
    const bool open = set && set != m_destroyed && set->active();
    // Cancel throws the typed text away, so a text that its field refuses must not block it.
    if (open && b != Button::Cancel && !runHandler([&] { commitFocusedControl(m_source); })) return;
    bool act = true;
    if (beforeAction && !runHandler([&] { act = beforeAction(b); })) return;
    if (!act) return;
    if (!runHandler([&] { perform(b); })) return;
    onClick(b);
}

void DbNavigator::perform(Button b) {
    // Looked up again rather than passed in: writing the control or beforeAction may have closed
    // or replaced the dataset. With no open dataset the action is skipped without an error, and
    // clicked() goes on to onClick.
    db::Dataset* set = m_source ? m_source->dataset() : nullptr;
    if (!set || set == m_destroyed || !set->active()) return;
    switch (b) {
        case Button::First: set->first(); break;
        case Button::Prior: set->prior(); break;
        case Button::Next: set->next(); break;
        case Button::Last: set->last(); break;
        case Button::Insert: m_insertAppends ? set->append() : set->insert(); break;
        case Button::Delete:
            // A delete the row's rule refuses is told before any question.
            set->checkDelete();
            if (!m_confirmDelete || showMessage("Удалить запись?", "", Buttons::OkCancel,
                                                Icon::Question) == Answer::Ok)
                set->deleteRecord();
            break;
        case Button::Edit: set->edit(); break;
        case Button::Post: set->post(); break;
        case Button::Cancel: set->cancel(); break;
        case Button::Refresh: set->refresh(); break;
    }
}

void DbNavigator::updateButtons() {
    const db::Dataset* set = m_source ? m_source->dataset() : nullptr;
    if (set == m_destroyed) set = nullptr;
    const bool open = set && set->active();
    const bool editing = open && set->editing();
    const bool writable = open && set->canModify();
    // A closed dataset counts as empty. An open, writable one without rows that is not being
    // edited has Insert and Refresh on, but Delete, Edit, Post and Cancel off.
    const bool empty = !open || set->isEmpty();
    auto enable = [&](Button b, bool on) { button(b)->setEnabled(on); };
    enable(Button::First, open && !set->bof());
    enable(Button::Prior, open && !set->bof());
    enable(Button::Next, open && !set->eof());
    enable(Button::Last, open && !set->eof());
    enable(Button::Insert, writable);
    enable(Button::Delete, writable && !empty);
    enable(Button::Edit, writable && !editing && !empty);
    enable(Button::Post, editing);
    enable(Button::Cancel, editing);
    enable(Button::Refresh, open);
}

}  // namespace ui

namespace ui {

// Edit mode alone is not enough: a row opened for editing with nothing changed holds no typing.
bool holdsTyping(const db::Dataset& rows) { return rows.editing() && rows.modified(); }

// The default case takes the four moves and Refresh. Next, for example, gives false over a row in
// edit mode with nothing typed, and true once a field is modified.
bool changesRows(DbNavigator::Button button, const db::Dataset& rows) {
    switch (button) {
        case DbNavigator::Button::Insert:
        case DbNavigator::Button::Delete:
        case DbNavigator::Button::Edit:
        case DbNavigator::Button::Post:
            return true;
        case DbNavigator::Button::Cancel:
            return false;
        default:
            return holdsTyping(rows);
    }
}

}  // namespace ui
