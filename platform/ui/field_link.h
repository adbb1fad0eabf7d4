#pragma once
// The tie between one control and one field of a data source's dataset.
// The link observes the data source and asks its control to show the field
// again whenever the dataset opens, closes, moves to another row or the
// field gets a new value (a post, a cancel, the program writing it); the
// control writes through the link. A change of state alone (edit begins)
// leaves the control as it is, so the user's typing is not overwritten.
//
// A data source destroyed before the link leaves the control unbound.

#include <functional>
#include <string>

#include "platform/db/data_source.h"

class QWidget;

namespace ui {

class FieldLink final : private db::DatasetObserver {
public:
    // `show` is called to show the field's value again; `stateChanged`
    // (optional) when the dataset's state changed.
    explicit FieldLink(std::function<void()> show, std::function<void()> stateChanged = {});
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
    // (closed, browse state with auto-edit off, read-only). Throws what
    // Dataset::edit() and Dataset::insert() throw.
    db::Field* beginWrite();

    // Whether the change of `field` concerns this control: its own field, or
    // any field when `watchAll` (a lookup shown through other fields).
    void setWatchAllFields(bool watchAll) { m_watchAll = watchAll; }

private:
    void datasetOpened(db::Dataset&) override {
        m_destroyed = nullptr;
        showNow();
    }
    void datasetClosed(db::Dataset&) override { showNow(); }
    void recordMoved(db::Dataset&) override { showNow(); }
    void fieldChanged(db::Dataset&, db::Field& field) override;
    void stateChanged(db::Dataset&) override {
        if (m_stateChanged) m_stateChanged();
    }
    void datasetDestroyed(db::Dataset&) override;
    void dataSourceDestroyed(db::DataSource&) override;

    std::function<void()> m_show;
    std::function<void()> m_stateChanged;
    db::DataSource* m_source = nullptr;
    std::string m_fieldName;
    db::Dataset* m_destroyed = nullptr;  // a dataset being destroyed is never read
    int m_loading = 0;
    bool m_watchAll = false;
};

// A control that holds text typed for its field and not yet written.
class BoundControl {
public:
    virtual ~BoundControl() = default;
    // Writes what the user typed into the field. Throws db::Error when the
    // text does not convert to the field's type (the field keeps its value).
    virtual void commit() = 0;
    virtual db::DataSource* boundSource() const = 0;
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

}  // namespace ui
