#include "sale/save_step.h"

#include <cctype>

#include "platform/db/database.h"

namespace sale {
namespace {

bool isPlainName(const std::string& name) {
    if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

}  // namespace

SavePoint::SavePoint(db::Transaction& transaction, std::string name)
    : m_transaction(transaction), m_name(std::move(name)) {
    if (!isPlainName(m_name))
        throw db::Error(db::Error::Category::Usage, "Недопустимое имя точки сохранения: " + m_name);
}

SavePoint::~SavePoint() {
    if (!m_open) return;
    try {
        rollback();
    } catch (...) {
        // Nothing can be told from a destructor; the transaction's owner
        // still decides what becomes permanent.
    }
}

void SavePoint::run(const std::string& sql) {
    db::Statement statement(m_transaction, sql, false);
    statement.execute();
}

void SavePoint::begin() {
    m_transaction.ensureActive();
    run("SAVEPOINT " + m_name);
    m_open = true;
}

void SavePoint::release() {
    run("RELEASE SAVEPOINT " + m_name + " ONLY");
    m_open = false;
}

void SavePoint::rollback() {
    m_open = false;
    run("ROLLBACK TO SAVEPOINT " + m_name);
    run("RELEASE SAVEPOINT " + m_name + " ONLY");
}

PendingRow PendingRow::capture(const db::Dataset& dataset, const std::string& keyField) {
    PendingRow row;
    row.m_keyField = keyField;
    if (!dataset.active() || dataset.currentIndex() < 0) return row;
    row.m_state = dataset.state();
    row.m_modified = dataset.modified();
    row.m_key = dataset.fieldByName(keyField).value();
    for (size_t i = 0; i < dataset.fieldCount(); ++i) {
        const db::Field& f = dataset.field(i);
        if (f.readOnly()) continue;
        row.m_values.emplace_back(f.name(), f.value());
    }
    return row;
}

void PendingRow::writeValues(db::Dataset& dataset) const {
    for (const auto& [name, value] : m_values) {
        db::Field& f = dataset.fieldByName(name);
        if (!(f.value() == value)) f.setValue(value);
    }
}

bool PendingRow::restore(db::Dataset& dataset) const {
    switch (m_state) {
        case db::DatasetState::Inactive:
            return true;
        case db::DatasetState::Insert:
            if (!dataset.active()) dataset.open();
            dataset.append();
            // A new row nobody typed into stays one: it is dropped, not stored.
            if (m_modified) writeValues(dataset);
            return true;
        case db::DatasetState::Edit:
        case db::DatasetState::Browse:
            if (!dataset.active()) dataset.open();
            if (m_key.isNull() || !dataset.locate(m_keyField, m_key)) return false;
            if (m_state == db::DatasetState::Edit) {
                dataset.edit();
                writeValues(dataset);
            }
            return true;
    }
    return false;
}

}  // namespace sale
