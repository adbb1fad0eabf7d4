/*
 * Keeps one process-wide table of service pointers, the program title and an optional filter, and
 * forwards the shorthand calls through them. services() throws until a full set is installed, so
 * installation comes before use. The pointers are borrowed, so the objects behind them must stay
 * alive while installed.
 */
#include "platform/ui/services.h"

#include <stdexcept>
#include <utility>

namespace ui {
namespace {
Services g_services;
bool g_installed = false;
std::string g_programTitle;
std::function<bool(const std::string&)> g_toldElsewhere;
}  // namespace

void setToldElsewhere(std::function<bool(const std::string& text)> toldElsewhere) {
    g_toldElsewhere = std::move(toldElsewhere);
}

void setProgramTitle(const std::string& title) { g_programTitle = title; }
const std::string& programTitle() { return g_programTitle; }

Services& services() {
    if (!g_installed) throw std::logic_error("ui services are not installed");
    return g_services;
}

void installServices(const Services& s) {
    const bool all = s.messages && s.cursor && s.desktop && s.clipboard && s.status && s.http;
    const bool none = !s.messages && !s.cursor && !s.desktop && !s.clipboard && !s.status && !s.http;
    if (!all && !none) throw std::invalid_argument("ui services: some services are missing");
    // Reached only after the check, so a refused partial set leaves the earlier services in place.
    g_services = s;
    g_installed = all;
}

Answer showMessage(const std::string& text, const std::string& caption, Buttons buttons,
                   Icon icon) {
    // Only one-button boxes may be skipped, since a question needs a real answer; the filter sees
    // just the text.
    if (buttons == Buttons::Ok && g_toldElsewhere && g_toldElsewhere(text)) return Answer::Ok;
    return services().messages->show(text, caption, buttons, icon);
}

void showStatus(const std::string& text) { services().status->showStatus(text); }

void openReport(const std::string& path) {
    try {
        services().desktop->openFile(path);
    } catch (const NoOpenerError&) {
        showMessage("Отчет сохранен: " + path, "", Buttons::Ok, Icon::Information);
    }
}

void httpGet(const std::string& url, HttpService::Callback done) {
    services().http->get(url, std::move(done));
}

BusyCursor::BusyCursor() { services().cursor->setBusy(true); }
BusyCursor::~BusyCursor() {
    // Tests the flag instead of calling services(), whose exception would end the program if it
    // left a destructor.
    if (g_installed) g_services.cursor->setBusy(false);
}

}  // namespace ui
