#include "platform/ui/application.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>
#include <stdexcept>

#include "platform/ui/events.h"

namespace ui {
namespace {

// The write end of the pipe the signal handler wakes the event loop through:
// a handler may do no more than write(2).
int g_signalWrite = -1;

extern "C" void onTerminationSignal(int) {
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(g_signalWrite, &byte, 1);
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

void Application::quitOnTerminationSignals() {
    int fds[2];
    if (g_signalWrite < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
            throw std::runtime_error("cannot create the signal pipe");
        g_signalWrite = fds[0];
        auto* notifier = new QSocketNotifier(fds[1], QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [fd = fds[1]] {
            char byte;
            [[maybe_unused]] ssize_t n = ::read(fd, &byte, 1);
            closeAllWindows();
            quit();
        });
    }
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &action, nullptr);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    runHandler([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

}  // namespace ui
