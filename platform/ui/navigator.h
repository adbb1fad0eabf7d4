#pragma once
// The data navigator (TDBNavigator): buttons that move through a data
// source's dataset and edit it. A click first writes what the focused bound
// control holds typed (but for "cancel"), asks beforeAction, carries out the
// button's action on the dataset, then runs onClick with the button, so the
// handler sees the dataset already moved, inserting or editing. When the
// action fails the error is shown and onClick does not run.

#include <QToolButton>
#include <QWidget>
#include <array>
#include <functional>
#include <initializer_list>

#include "platform/db/data_source.h"
#include "platform/ui/events.h"

namespace ui {

class DbNavigator : public QWidget, private db::DatasetObserver {
    Q_OBJECT
public:
    // In the order the navigator shows them.
    enum class Button { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };
    static constexpr size_t kButtonCount = 10;

    explicit DbNavigator(const QString& name, QWidget* parent = nullptr);
    ~DbNavigator() override;

    void bind(db::DataSource* source);
    db::DataSource* dataSource() const { return m_source; }

    // Shows exactly these buttons (all of them at first); callable any time.
    void setVisibleButtons(std::initializer_list<Button> buttons);
    bool isButtonVisible(Button button) const;
    // Hints of the buttons in their order (fewer hints leave the rest as they are).
    void setHints(const QStringList& hints);
    // Ask "Удалить запись?" before deleting (on at first). The dataset's
    // delete rule runs before the question (db::Dataset::checkDelete).
    void setConfirmDelete(bool confirm) { m_confirmDelete = confirm; }
    // "+" starts the new row after the last one rather than before the
    // current one (off at first): for rows numbered in order of entry.
    void setInsertAppends(bool appends) { m_insertAppends = appends; }

    QToolButton* button(Button button) const { return m_buttons[static_cast<size_t>(button)]; }
    // Plays a click on the button as the user would; nothing when it is
    // hidden or disabled. Returns whether the click ran.
    bool click(Button button);

    Event<Button> onClick;
    // Runs before the button's action, after the focused control's typing is
    // written; false leaves the dataset alone and onClick does not run (the
    // handler has done the button's work itself).
    std::function<bool(Button)> beforeAction;

private:
    void clicked(Button button);
    void perform(Button button);
    void updateButtons();
    void datasetOpened(db::Dataset&) override { updateButtons(); }
    void datasetClosed(db::Dataset&) override { updateButtons(); }
    void recordMoved(db::Dataset&) override { updateButtons(); }
    void stateChanged(db::Dataset&) override { updateButtons(); }
    void rowsChanged(db::Dataset&) override { updateButtons(); }
    void datasetDestroyed(db::Dataset&) override;
    void dataSourceDestroyed(db::DataSource&) override;

    db::DataSource* m_source = nullptr;
    db::Dataset* m_destroyed = nullptr;
    std::array<QToolButton*, kButtonCount> m_buttons{};
    bool m_confirmDelete = true;
    bool m_insertAppends = false;
};

// The current row of `rows` holds what was typed into it: leaving it posts it.
bool holdsTyping(const db::Dataset& rows);

// Whether a navigator's `button` writes a row of `rows` or begins changing
// one: its insert, delete, edit and post do, a move or refresh only over
// what was typed, cancel never.
bool changesRows(DbNavigator::Button button, const db::Dataset& rows);

}  // namespace ui
