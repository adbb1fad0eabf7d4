/*
 * Sorts failures into those the user can act on, shown as a warning with words of advice, and
 * other faults, shown with the error icon and their own text. refusalWords makes the choice: an
 * empty result means a fault, so both display functions ask it before they pick a box.
 */
#include "platform/ui/events.h"

#include "platform/db/error.h"
#include "platform/ui/services.h"

namespace ui {

void showRefusal(const std::string& text) {
    showMessage(text, "Внимание!", Buttons::Ok, Icon::Warning);
}

std::string refusalWords(const std::exception& failure) {
    if (dynamic_cast<const Refusal*>(&failure)) return failure.what();
    const auto* error = dynamic_cast<const db::Error*>(&failure);
    if (!error || !error->refusal()) return {};
    // The rule's own text goes before the general wording for its category.
    if (!error->userText().empty()) return error->userText();
    switch (error->category()) {
        case db::Error::Category::LockConflict:
            return "На другом рабочем месте в это время изменяли эти же записи. Изменения не "
                   "записаны; повторите, когда там закончат.";
        case db::Error::Category::Constraint:
            return "Записанные в базе данные не допускают такой записи. Изменения не записаны; "
                   "проверьте введенное и повторите.";
        // A refusal of another category that brought no text ends up in the error box.
        default:
            return {};
    }
}

bool showAsRefusal(const std::string& told, const std::exception& failure) {
    const std::string words = refusalWords(failure);
    if (words.empty()) return false;
    // Told "Билет не пересчитан" gets ". " before the words, "Билет не пересчитан." only a blank.
    const bool ended = !told.empty() && told.back() == '.';
    showRefusal(told + (ended ? " " : ". ") + words);
    return true;
}

void showDefaultError(const std::exception& error) {
    if (const std::string words = refusalWords(error); !words.empty()) return showRefusal(words);
    // An empty caption makes the message box show the program's title.
    showMessage(error.what(), "", Buttons::Ok, Icon::Error);
}

void showUnknownError() { showMessage("Неизвестная ошибка", "", Buttons::Ok, Icon::Error); }

}  // namespace ui
