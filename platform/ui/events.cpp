#include "platform/ui/events.h"

#include "platform/ui/services.h"

namespace ui {

void showRefusal(const std::string& text) {
    showMessage(text, "Внимание!", Buttons::Ok, Icon::Warning);
}

void showDefaultError(const std::exception& error) {
    if (dynamic_cast<const Refusal*>(&error)) return showRefusal(error.what());
    // An empty caption makes the message box show the program's title.
    showMessage(error.what(), "", Buttons::Ok, Icon::Error);
}

void showUnknownError() { showMessage("Неизвестная ошибка", "", Buttons::Ok, Icon::Error); }

}  // namespace ui
