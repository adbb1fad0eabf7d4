#include "platform/ui/events.h"

#include "platform/ui/services.h"

namespace ui {

void showDefaultError(const std::exception& error) {
    // An empty caption makes the message box show the program's title.
    showMessage(error.what(), "", Buttons::Ok, Icon::Error);
}

void showUnknownError() { showMessage("Неизвестная ошибка", "", Buttons::Ok, Icon::Error); }

}  // namespace ui
