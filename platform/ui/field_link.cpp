#include "platform/ui/field_link.h"

#include <QApplication>
#include <QWidget>
#include <utility>
#include <vector>

namespace ui {
namespace {

std::vector<const WriteGuard*>& writeGuards() {
    static std::vector<const WriteGuard*> guards;
    return guards;
}

}  // namespace

WriteGuard::WriteGuard(const QWidget& window, Check check)
    : m_window(&window), m_check(std::move(check)) {
    writeGuards().push_back(this);
}

WriteGuard::~WriteGuard() { std::erase(writeGuards(), this); }

void WriteGuard::check(const QWidget& control, const db::Dataset& dataset) {
    for (const QWidget* w = &control; w; w = w->parentWidget()) {
        for (const WriteGuard* guard : writeGuards())
            if (guard->m_window == w) guard->m_check(dataset);
    }
}

FieldLink::FieldLink(const QWidget& control, std::function<void()> show,
                     std::function<void()> stateChanged)
    : m_control(control), m_show(std::move(show)), m_stateChanged(std::move(stateChanged)) {}

FieldLink::~FieldLink() {
    if (m_source) m_source->removeObserver(this);
}

void FieldLink::bind(db::DataSource* source, const std::string& fieldName) {
    if (m_source) m_source->removeObserver(this);
    m_source = source;
    m_fieldName = fieldName;
    m_destroyed = nullptr;
    if (m_source) m_source->addObserver(this);
    showNow();
}

db::Dataset* FieldLink::dataset() const {
    db::Dataset* set = m_source ? m_source->dataset() : nullptr;
    return set == m_destroyed ? nullptr : set;
}

db::Field* FieldLink::field() const {
    db::Dataset* set = dataset();
    if (!set || !set->active() || m_fieldName.empty()) return nullptr;
    return set->findField(m_fieldName);
}

void FieldLink::showNow() {
    ++m_loading;
    try {
        m_show();
    } catch (...) {
        --m_loading;
        throw;
    }
    --m_loading;
}

bool FieldLink::exitActs() const {
    if (m_typedSinceEntered || !m_source) return true;
    const db::Dataset* set = dataset();
    return set && set->active() && set->state() == db::DatasetState::Insert;
}

bool FieldLink::canWrite() const {
    const db::Field* f = field();
    if (!f || f->readOnly()) return false;
    const db::Dataset& set = *dataset();
    if (set.editing()) return true;
    return m_source->autoEdit() && set.canModify();  // an empty list starts a row
}

void FieldLink::stateChanged(db::Dataset& dataset) {
    // An edit ended, posted or dropped: what the control held typed and had
    // not written ends with it, or a focus leaving later would write it into
    // an edit of its own, a row nobody types.
    if (!dataset.editing()) showNow();
    if (m_stateChanged) m_stateChanged();
}

void FieldLink::datasetDestroyed(db::Dataset& dataset) {
    // The source stays bound (it may get another dataset); show nothing now.
    m_destroyed = &dataset;
    showNow();
    if (m_stateChanged) m_stateChanged();
}

void FieldLink::dataSourceDestroyed(db::DataSource&) {
    m_source = nullptr;  // it has forgotten its observers already
    m_destroyed = nullptr;
    if (m_stateChanged) m_stateChanged();
}

db::Field* FieldLink::beginWrite(db::Field* f) {
    if (!f || f->readOnly()) return nullptr;
    db::Dataset& set = f->dataset();
    WriteGuard::check(m_control, set);
    return editForWriting(*m_source, set) ? f : nullptr;
}

bool editForWriting(db::DataSource& source, db::Dataset& set) {
    if (set.editing()) return true;
    // A value written on an empty list starts a new row, as the office's
    // data controls always did.
    if (set.active() && set.isEmpty() && source.autoEdit() && set.canModify()) set.insert();
    return set.editing() || source.edit();
}

void FieldLink::fieldChanged(db::Dataset&, db::Field& changed) {
    // Field names match regardless of case, as the dataset looks them up.
    if (m_watchAll || QString::fromStdString(changed.name())
                              .compare(QString::fromStdString(m_fieldName), Qt::CaseInsensitive) == 0)
        showNow();
}

const db::Dataset* datasetTypedInFocus() {
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        const auto* control = dynamic_cast<const BoundControl*>(w);
        if (!control) continue;
        return control->pending() && control->boundSource() ? control->boundSource()->dataset()
                                                            : nullptr;
    }
    return nullptr;
}

void commitFocusedControl(db::DataSource* source) {
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        auto* control = dynamic_cast<BoundControl*>(w);
        if (!control) continue;
        if (control->boundSource() && source && control->boundSource()->dataset() == source->dataset())
            control->commit();
        return;
    }
}

void commitTypedControls(const QWidget& window, db::DataSource* source) {
    commitFocusedControl(source);
    if (!source) return;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        auto* control = dynamic_cast<BoundControl*>(w);
        if (control && control->pending() && control->boundSource() &&
            control->boundSource()->dataset() == source->dataset())
            control->commit();
    }
}

}  // namespace ui
