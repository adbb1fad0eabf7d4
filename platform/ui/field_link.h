#pragma once
// The tie between one control and one field of a data source's dataset.
// The link observes the data source and asks its control to show the field
// again whenever the dataset opens, closes, moves to another row, ends an
// edit (a post, a cancel) or the field gets a new value (the program
// writing it); the control writes through the link. An edit beginning leaves
// the control as it is, so the user's typing is not overwritten; an edit
// ending drops typing the control had not written yet.
//
// A data source destroyed before the link leaves the control unbound.
//
// Before a control writes, the write guards of the windows holding it have
// their say (WriteGuard): a window that shares a dataset with another one
// refuses there what its controls would write into a row the other types.

#include <functional>
#include <string>

#include "platform/db/data_source.h"

class QWidget;

namespace ui {

// A window's say over what the bound controls inside it write. While the
// guard lives, every bound control in `window` (however deep) runs `check`
// with the dataset it is about to put into edit or write a field of; an
// exception from `check` refuses the write: nothing is written, the control
// shows its field again and the exception goes to the caller (for the user's
// typing, to the default error display, so its text is what the user reads:
// a ui::Refusal in the refusal's box, as a button refusing shows it). One
// guard covers all the controls of its window. It must not outlive the window.
class WriteGuard {
public:
    using Check = std::function<void(const db::Dataset& dataset)>;
    WriteGuard(const QWidget& window, Check check);
    ~WriteGuard();
    WriteGuard(const WriteGuard&) = delete;
    WriteGuard& operator=(const WriteGuard&) = delete;

    // Runs the checks of the guards of `control` and of the widgets holding it.
    static void check(const QWidget& control, const db::Dataset& dataset);

private:
    const QWidget* m_window;
    Check m_check;
};

class FieldLink final : private db::DatasetObserver {
public:
    // `control` is the bound control (its window's write guards apply);
    // `show` is called to show the field's value again; `stateChanged`
    // (optional) when the dataset's state changed.
    FieldLink(const QWidget& control, std::function<void()> show,
              std::function<void()> stateChanged = {});
    ~FieldLink() override;
    FieldLink(const FieldLink&) = delete;
    FieldLink& operator=(const FieldLink&) = delete;

    void bind(db::DataSource* source, const std::string& fieldName);
    db::DataSource* dataSource() const { return m_source; }
    const std::string& fieldName() const { return m_fieldName; }
    db::Dataset* dataset() const;
    // The bound field of the open dataset; nullptr when there is none (no
    // source, closed dataset, no such field: the control then shows nothing).
    db::Field* field() const;

    // Calls `show` with loading() true: the control's change events stay silent.
    void showNow();
    bool loading() const { return m_loading > 0; }

    // True when the user may write the field now: the dataset is open, the
    // field exists and is not read-only, and the dataset is editing or can
    // be put into edit (auto-edit on, writable).
    bool canWrite() const;
    // Readies the field for writing: puts the dataset into edit (when the
    // source allows it; on an empty list it starts a new row, as "+" does)
    // and returns the field, or nullptr when the field cannot be written now
    // (closed, browse state with auto-edit off, read-only). Throws what a
    // write guard of the control, Dataset::edit() and Dataset::insert() throw.
    db::Field* beginWrite() { return beginWrite(field()); }
    // The same for another field of the bound dataset (a lookup's key field).
    db::Field* beginWrite(db::Field* field);

    // Whether the change of `field` concerns this control: its own field, or
    // any field when `watchAll` (a lookup shown through other fields).
    void setWatchAllFields(bool watchAll) { m_watchAll = watchAll; }

    // The user's visit of the control, for its exit event: the control took
    // the focus; the user typed into it or chose in it since.
    void noteEntered() { m_typedSinceEntered = false; }
    void noteTyped() { m_typedSinceEntered = true; }
    // Whether the control's exit event runs as the focus leaves it. A field
    // of a stored row passed through with nothing typed or chosen is left as
    // it was: its exit runs only over the user's typing, so tabbing through
    // a stored sale writes nothing and asks nothing, whatever a handler
    // would derive from the field. On a new row (being inserted) the exit
    // always runs, a value the program put there included; so it does for a
    // control bound to nothing.
    bool exitActs() const;

private:
    void datasetOpened(db::Dataset&) override {
        m_destroyed = nullptr;
        showNow();
    }
    void datasetClosed(db::Dataset&) override { showNow(); }
    void recordMoved(db::Dataset&) override { showNow(); }
    void fieldChanged(db::Dataset&, db::Field& field) override;
    void stateChanged(db::Dataset& dataset) override;
    void datasetDestroyed(db::Dataset&) override;
    void dataSourceDestroyed(db::DataSource&) override;

    const QWidget& m_control;
    std::function<void()> m_show;
    std::function<void()> m_stateChanged;
    db::DataSource* m_source = nullptr;
    std::string m_fieldName;
    db::Dataset* m_destroyed = nullptr;  // a dataset being destroyed is never read
    int m_loading = 0;
    bool m_watchAll = false;
    bool m_typedSinceEntered = false;
};

// A control that holds text typed for its field and not yet written.
class BoundControl {
public:
    virtual ~BoundControl() = default;
    // Writes what the user typed into the field. Throws db::Error when the
    // text does not convert to the field's type (the field keeps its value).
    virtual void commit() = 0;
    virtual db::DataSource* boundSource() const = 0;
    // True while the user's typing has not been written to the field.
    virtual bool pending() const = 0;
};

// Readies `set` (the dataset of `source`) for a control's write: true when
// it is editing, was put into edit (auto-edit on, writable), or, being an
// empty list, got a new row as "+" gives one. Throws what Dataset::edit()
// and Dataset::insert() throw.
bool editForWriting(db::DataSource& source, db::Dataset& set);

// Writes what the focused control typed for a field of `source`'s dataset
// (nothing when the focus is elsewhere): what a navigator or a grid does
// before it moves or posts, as the user would expect. Throws what commit() throws.
void commitFocusedControl(db::DataSource* source);
// Writes what every bound control inside `window` holds typed for a field of
// `source`'s dataset, focused or not, the focused one first: what a window's
// OK does before it posts, so a text its field refused when it was left is
// refused again for that reason, not passed over for a row posted without
// it. Throws what commit() throws, at the first control that refuses.
void commitTypedControls(const QWidget& window, db::DataSource* source);
// The dataset the focused control holds typed text for, not yet written;
// null when it holds none.
const db::Dataset* datasetTypedInFocus();

}  // namespace ui
