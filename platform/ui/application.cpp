#include "platform/ui/application.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QSocketNotifier>
#include <QThread>
#include <QTranslator>
#include <csignal>
#include <iostream>
#include <stdexcept>

#include "platform/thread/stop_signals_blocked.h"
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

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    auto* translator = new QTranslator(this);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (translator->load(QLocale(), "qtbase", "_", folder)) {
        installTranslator(translator);
    } else {
        // The program still works; only Qt's own texts stay in English.
        std::cerr << "Qt's Russian translation (qtbase_ru.qm) is not in " << folder.toStdString()
                  << ": install the package qt6-translations-l10n" << std::endl;
    }
}

void Application::quitOnTerminationSignals() {
    int fds[2];
    if (g_signalWrite < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
            throw std::runtime_error("cannot create the signal pipe");
        g_signalWrite = fds[0];
        auto* notifier = new QSocketNotifier(fds[1], QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this, fd = fds[1]] {
            char byte;
            [[maybe_unused]] ssize_t n = ::read(fd, &byte, 1);
            stop();
        });
    }
    reassertTerminationSignals();
}

void Application::reassertTerminationSignals() {
    if (g_signalWrite < 0) return;
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : platform::kStopSignals) ::sigaction(sig, &action, nullptr);
}

// A modal box runs an event loop of its own inside the code that opened it:
// closing the main window from in there would pull the window from under
// that code. So the boxes are ended first, as their Cancel would end them,
// and the windows are closed once their loops have returned. A stop that
// comes before the main event loop runs (the first administrator's password
// box at start-up) is finished by that loop as soon as it starts.
void Application::stop() {
    m_stopping = true;
    if (QWidget* modal = activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        } else {
            modal->close();
        }
        if (activeModalWidget() != modal) {  // ended: the rest once its loop has returned
            QMetaObject::invokeMethod(this, &Application::stop, Qt::QueuedConnection);
            return;
        }
        // It would not end: quit() below ends its loop with every other.
    }
    closeAllWindows();
    quit();
    // Before the main loop runs, quit() is forgotten when it starts: the
    // loop then closes the windows made since, and ends, as its first event.
    if (!m_finishQueued) {
        m_finishQueued = true;
        QMetaObject::invokeMethod(
            this,
            [] {
                closeAllWindows();
                quit();
            },
            Qt::QueuedConnection);
    }
}

bool Application::stopRequested() {
    const auto* app = dynamic_cast<const Application*>(QCoreApplication::instance());
    return app && app->stopping();
}

bool Application::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    // Qt's own threads (the network's) deliver their events here too; the
    // user's actions are those of the user-interface thread alone.
    if (QThread::currentThread() != thread()) {
        runHandler([&] { handled = QApplication::notify(receiver, event); });
        return handled;
    }
    ++m_eventDepth;
    runHandler([&] { handled = QApplication::notify(receiver, event); });
    --m_eventDepth;
    if (m_eventDepth == 0 && !m_afterEvent.empty()) runAfterEventTasks();
    return handled;
}

void Application::afterEvent(std::function<void()> task) {
    auto* app = dynamic_cast<Application*>(QCoreApplication::instance());
    if (!app) {
        runHandler(task);
        return;
    }
    if (QThread::currentThread() != app->thread() || app->m_eventDepth == 0) {
        // Posted, it is an event of its own: queued there, it runs as that event ends.
        QMetaObject::invokeMethod(
            app, [app, task = std::move(task)]() mutable { app->m_afterEvent.push_back(std::move(task)); },
            Qt::QueuedConnection);
        return;
    }
    app->m_afterEvent.push_back(std::move(task));
}

// A task may open boxes of its own, whose events must not start the tasks
// queued meanwhile inside it: they wait for the next event's end.
void Application::runAfterEventTasks() {
    std::vector<std::function<void()>> tasks;
    tasks.swap(m_afterEvent);
    ++m_eventDepth;
    for (auto& task : tasks) runHandler(task);
    --m_eventDepth;
}

}  // namespace ui
