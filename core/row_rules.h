#pragma once
// What a row of the office's lists must hold before it is stored, whatever
// window posts it: a city its name and code, a cash movement its date,
// cashier and sum, a working day its cashier and date, a row of a named list
// its name.
// The data module runs the rule before every post of its datasets, so a
// refused row writes nothing.

#include "platform/db/dataset.h"

class TdmMain;

namespace core {

// Refuses (ui::Refusal) the row being posted in `dataset` when it leaves a
// field its rule needs empty (a text of blanks, an amount of 0), naming
// those fields by the captions the windows give them: "Запись не сохранена:
// заполните поле «Сумма»." Nothing for a dataset without a rule.
void refuseIncompleteRow(const TdmMain& dm, const db::Dataset& dataset);

// Refuses (ui::Refusal) a pay kind posted in `dataset` with a code ("Тип
// оплаты") that another pay kind holds, as committed: "Запись не сохранена:
// «Тип оплаты» 1 уже у вида оплаты «Наличными»." Sales and reports find a
// pay kind by its code. A code the row held before its edit is not refused:
// a peer's directory may have brought two kinds of one code, and a name
// changed on one of them makes no second. Nothing for another dataset.
// Throws db::Error when the read fails.
void refuseSharedPayCode(const TdmMain& dm, const db::Dataset& dataset);

}  // namespace core
