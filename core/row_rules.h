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

}  // namespace core
