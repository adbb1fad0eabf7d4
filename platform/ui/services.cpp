#include "platform/ui/services.h"

#include <stdexcept>

namespace ui {
namespace {
Services g_services;
bool g_installed = false;
}  // namespace

Services& services() {
    if (!g_installed) throw std::logic_error("ui services are not installed");
    return g_services;
}

void installServices(const Services& s) {
    g_services = s;
    g_installed = s.messages && s.cursor && s.desktop && s.clipboard && s.status;
}

Answer showMessage(const std::string& text, const std::string& caption, Buttons buttons,
                   Icon icon) {
    return services().messages->show(text, caption, buttons, icon);
}

void showStatus(const std::string& text) { services().status->showStatus(text); }

BusyCursor::BusyCursor() { services().cursor->setBusy(true); }
BusyCursor::~BusyCursor() {
    if (g_installed) g_services.cursor->setBusy(false);
}

}  // namespace ui
