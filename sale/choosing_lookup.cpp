#include "sale/choosing_lookup.h"

#include "platform/db/field.h"

namespace sale {

ChoosingLookup::ChoosingLookup(const QString& name, QWidget* parent)
    : ui::DbLookupEdit(name, parent) {
    // The base stores a choice as soon as it is made; here the window is
    // asked first, so the choice is taken over from the base.
    disconnect(this, &QComboBox::activated, this, nullptr);
    connect(this, &QComboBox::activated, this, [this](int index) { choose(index); });
}

void ChoosingLookup::bind(db::DataSource* source, const std::string& fieldName) {
    m_source = source;
    m_fieldName = fieldName;
    ui::DbLookupEdit::bind(source, fieldName);
}

void ChoosingLookup::setList(db::DataSource* listSource, const std::string& keyField,
                             const std::string& listField) {
    m_listSource = listSource;
    m_keyField = keyField;
    ui::DbLookupEdit::setList(listSource, keyField, listField);
}

db::Dataset* ChoosingLookup::list(std::string& keyField) const {
    if (m_listSource) {
        keyField = m_keyField;
        return m_listSource->dataset();
    }
    db::Dataset* bound = m_source ? m_source->dataset() : nullptr;
    const db::Field* field = bound ? bound->findField(m_fieldName) : nullptr;
    if (!field || !field->isLookup()) return nullptr;
    keyField = field->lookup().lookupKeyFields;
    return field->lookup().lookupDataset;
}

void ChoosingLookup::choose(int index) {
    std::string keyField;
    db::Dataset* rows = list(keyField);
    if (!rows || !rows->active() || index < 0 || static_cast<size_t>(index) >= rows->rowCount())
        return;
    // The entries are the list's rows in their order.
    const db::Field& key = rows->fieldByName(keyField);
    const db::Value chosen = rows->valueAt(static_cast<size_t>(index), key);
    onChoosing();
    if (ui::runHandler([&] { chooseKey(chosen); })) return;
    // Refused: show the stored key again (nothing stored shows nothing).
    const db::Value stored = keyValue();
    int shown = -1;
    for (size_t row = 0; row < rows->rowCount() && !stored.isNull(); ++row) {
        if (rows->valueAt(row, key).toString() == stored.toString()) {
            shown = static_cast<int>(row);
            break;
        }
    }
    setCurrentIndex(shown);
}

}  // namespace sale
