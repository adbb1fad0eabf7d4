#pragma once
// A lookup edit that tells its window about the user's choice before the
// chosen key is stored, so the handler can first start the row that is to
// take it (a new route point for the route's city). Everything else is the
// ordinary lookup edit's; its change event still runs after the key is stored.

#include <string>

#include "platform/ui/bound_controls.h"

namespace sale {

class ChoosingLookup : public ui::DbLookupEdit {
    Q_OBJECT
public:
    explicit ChoosingLookup(const QString& name, QWidget* parent = nullptr);

    // As ui::DbLookupEdit's bind and setList: the list comes either from
    // setList or, for a lookup field, from the field.
    void bind(db::DataSource* source, const std::string& fieldName);
    void setList(db::DataSource* listSource, const std::string& keyField,
                 const std::string& listField);

    // Plays a user's choice of the entry at `index` (what a click in the
    // drop-down or an arrow key does).
    void choose(int index);

    // Runs after the user chose an entry and before its key is stored.
    ui::Event<> onChoosing;

private:
    // The list's dataset and key field, nullptr when there is none yet.
    db::Dataset* list(std::string& keyField) const;

    db::DataSource* m_source = nullptr;
    std::string m_fieldName;
    db::DataSource* m_listSource = nullptr;
    std::string m_keyField;
};

}  // namespace sale
