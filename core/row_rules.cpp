/*
 * Checks a row about to be posted and throws ui::Refusal to stop it. One check looks the dataset
 * up in a static table of needed fields and gathers the captions of the empty ones. The other asks
 * the database whether a different pay kind already holds the row's code. Neither changes the row.
 */
#include "core/row_rules.h"

#include <string>
#include <vector>

#include "core/mv_dm.h"
#include "platform/ui/events.h"

namespace core {
namespace {

struct NeededField {
    const char* field;
    const char* caption;  // as the window shows it
};

struct RowRule {
    // A member pointer, so the static table names a dataset without holding any TdmMain; it is
    // resolved against the `dm` of each call.
    const db::Query TdmMain::*dataset;
    std::vector<NeededField> fields;
};

// The lists whose rows mean nothing without these fields. A passenger, a
// firm or a contract is also written by the sale window and the exchange,
// which keep their own rules.
const std::vector<RowRule>& rowRules() {
    static const std::vector<RowRule> rules{
        {&TdmMain::qryCity, {{"CITYNAME", "Наименование"}, {"CITYCODE", "Код"}}},
        {&TdmMain::qryInkassa, {{"INKASSADATE", "Дата"}, {"IDPERSON", "Касир"}, {"SUMMA", "Сумма"}}},
        {&TdmMain::qryWorkDays, {{"IDPERSON", "Касир"}, {"WORKDATE", "Дата поступления"}}},
        {&TdmMain::qryCarryType, {{"CARRYTYPENAME", "Наименование"}}},
        {&TdmMain::qryAirCompany, {{"AIRCOMPANYNAME", "Наименование"}}},
        {&TdmMain::qryTariffType, {{"TARIFFNAME", "Вид тарифа"}}},
        {&TdmMain::qryPayType, {{"PAYTYPENAME", "Вид оплаты"}}},
        {&TdmMain::qryPerson, {{"PERSONNAME", "ФИО"}}},
        {&TdmMain::qryOperationType, {{"OPERATIONNAME", "Вид операции"}}},
        {&TdmMain::qryPlace, {{"PLACE_NAME", "Наименование"}}},
        {&TdmMain::qryBSO, {{"BSONAME", "БСО"}}},
        {&TdmMain::qryDogType, {{"TYPETEXT", "Наименование"}}},
        {&TdmMain::qryInkassaCode, {{"INKASSACODENAME", "Наименование"}}},
        {&TdmMain::qryCurrency, {{"NAMECURRENCY", "Наименование"}}},
        {&TdmMain::qryPKP, {{"PKP", "Наименование"}}},
        {&TdmMain::qryDocType, {{"DOCUMENTTYPENAME", "Наименование"}}},
        {&TdmMain::qryValidator, {{"VALIDATORNUMBER", "Валидатор"}}},
    };
    return rules;
}

// No value, a text of blanks, or an amount of 0 (an emptied amount edit
// writes 0).
bool empty(const db::Field& field) {
    if (field.isNull()) return true;
    switch (field.type()) {
        case db::FieldType::String:
        case db::FieldType::FixedString:
        case db::FieldType::Memo:
            // A zero-length text finds no such character either, so it counts as empty; a tab or
            // line break counts as content.
            return field.asString().find_first_not_of(' ') == std::string::npos;
        case db::FieldType::Float:
        case db::FieldType::Numeric:
            return field.asFloat() == 0.0;
        default:
            // Other types count as filled once they are not NULL, whatever their value.
            return false;
    }
}

}  // namespace

void refuseIncompleteRow(const TdmMain& dm, const db::Dataset& dataset) {
    for (const RowRule& rule : rowRules()) {
        // Matched by address: only the data module's own query object has a rule, not another
        // dataset over the same table.
        if (&(dm.*rule.dataset) != &dataset) continue;
        std::vector<const char*> missing;
        for (const NeededField& needed : rule.fields)
            if (empty(dataset.fieldByName(needed.field))) missing.push_back(needed.caption);
        if (missing.empty()) return;
        std::string names;
        for (const char* caption : missing)
            names += std::string(names.empty() ? "" : ", ") + "«" + caption + "»";
        // A city with both fields empty gives "заполните поля «Наименование», «Код»."; with one
        // missing the singular "поле" is used.
        throw ui::Refusal(std::string("Запись не сохранена: заполните ") +
                          (missing.size() == 1 ? "поле " : "поля ") + names + ".");
    }
}

void refuseSharedPayCode(const TdmMain& dm, const db::Dataset& dataset) {
    if (&dataset != &dm.qryPayType) return;
    const db::Field& code = dataset.fieldByName("PAYCODE");
    if (code.isNull()) return;
    // An inserted row is always checked; an edited one only when its code differs from the old
    // value.
    if (dataset.state() != db::DatasetState::Insert && code.value() == code.oldValue()) return;
    // A separate read-only transaction, so the check sees committed rows only and leaves the
    // dataset's own transaction alone.
    db::Transaction committed(dm.IBDatabase.connection(), db::Isolation::ReadCommittedReadOnly);
    committed.start();
    // "is distinct from" also works with a NULL key: "<>" would then match no row, and a code
    // already held would pass.
    db::Statement holder(committed,
                         "select first 1 PAYTYPENAME from PAYTYPE where PAYCODE = :CODE"
                         " and IDPAYTYPE is distinct from :KEY order by IDPAYTYPE");
    holder.setParam("CODE", code.value());
    holder.setParam("KEY", dataset.fieldByName("IDPAYTYPE").value());
    holder.execute();
    const bool held = holder.fetch();
    // The name is copied out before the cursor closes, and the refusal waits until the transaction
    // has ended.
    const std::string name = held ? holder.getString(0) : std::string();
    holder.closeCursor();
    committed.commit();
    if (held)
        throw ui::Refusal("Запись не сохранена: «Тип оплаты» " + code.asString() +
                          " уже у вида оплаты «" + name + "».");
}

}  // namespace core
