/*
 * Hands a modal dialog to the newest living ModalDriver, else to QDialog::exec(); drivers stack
 * through m_previous, so they must be destroyed in the reverse order of their construction.
 */
#include "platform/ui/modal.h"

#include <QGuiApplication>
#include <stdexcept>
#include <utility>

#include "platform/ui/application.h"

namespace ui {
namespace {
ModalDriver* g_driver = nullptr;
}  // namespace

ModalDriver::ModalDriver(Drive drive) : m_drive(std::move(drive)), m_previous(g_driver) {
    g_driver = this;
}

ModalDriver::~ModalDriver() { g_driver = m_previous; }

int showModal(QDialog& dialog) {
    if (g_driver) {
        // Counted before the drive runs, so one that throws still counts.
        ++g_driver->m_shown;
        return g_driver->m_drive(dialog);
    }
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        throw std::logic_error("a modal dialog on the headless platform needs a ModalDriver");
    Application::reassertTerminationSignals();  // the database client may have taken them
    return dialog.exec();
}

}  // namespace ui
