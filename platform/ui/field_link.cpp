#include "platform/ui/field_link.h"

#include <QApplication>
#include <QWidget>
#include <utility>


namespace ui {

FieldLink::FieldLink(std::function<void()> show, std::function<void()> stateChanged)
    : m_show(std::move(show)), m_stateChanged(std::move(stateChanged)) {}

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

bool FieldLink::canWrite() const {
    const db::Field* f = field();
    if (!f || f->readOnly()) return false;
    const db::Dataset& set = *dataset();
    if (set.editing()) return true;
    return m_source->autoEdit() && set.canModify();  // an empty list starts a row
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

db::Field* FieldLink::beginWrite() {
    db::Field* f = field();
    if (!f || f->readOnly()) return nullptr;
    return editForWriting(*m_source, *m_source->dataset()) ? f : nullptr;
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

void commitFocusedControl(db::DataSource* source) {
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        auto* control = dynamic_cast<BoundControl*>(w);
        if (!control) continue;
        if (control->boundSource() && source && control->boundSource()->dataset() == source->dataset())
            control->commit();
        return;
    }
}

}  // namespace ui
