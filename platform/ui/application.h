#pragma once
// The program's QApplication. It adds the default error display: an
// exception that escapes the handling of an event is shown in a message box
// and the program goes on with its next event.
//
// Controls of this layer already run their handlers under the default error
// display (events.h); this is the net for code that reaches Qt directly.

#include <QApplication>
#include <functional>
#include <vector>

namespace ui {

class Application : public QApplication {
public:
    // Sets up the office's Russian desktop whatever the machine's locale:
    // month and day names, the decimal comma, and Qt's own texts (standard
    // buttons, the calendar) from Qt's Russian translation.
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Ends the program the ordinary way when the system asks it to stop
    // (SIGTERM, SIGINT, SIGHUP: a desktop logging out, a shutdown, Ctrl-C):
    // an open modal box or dialog is ended first as its Cancel would end it,
    // then every window is closed, so the main window runs its exit routine,
    // and the event loop ends (also when the stop came before it started).
    // The database client library installs handlers of its own for these
    // signals that would swallow them: call this again after the database is
    // first used; every modal box asks for the handlers again as it opens.
    // Throws std::runtime_error when the signal pipe cannot be made.
    void quitOnTerminationSignals();
    // Installs the handlers again where quitOnTerminationSignals was called
    // (a modal box calls it before it runs).
    static void reassertTerminationSignals();
    // Whether the system asked the program to stop.
    bool stopping() const { return m_stopping; }
    // The same for code that has no Application at hand (a dialog ended by
    // the stop, which must not be taken for one the user closed); false
    // when no Application runs.
    static bool stopRequested();

    // Runs `task` once the user's action now being handled is over: when the
    // event being handled has returned, and with it every box its handlers
    // opened (their own event loops). Called while no event is handled, or
    // from another thread, it runs on the user-interface thread after the
    // events already waiting. An exception escaping `task` goes to the
    // default error display. Without an Application it runs at once.
    static void afterEvent(std::function<void()> task);

private:
    void stop();
    void runAfterEventTasks();
    bool m_stopping = false;
    bool m_finishQueued = false;
    int m_eventDepth = 0;  // events being handled, one inside another's box
    std::vector<std::function<void()>> m_afterEvent;
};

}  // namespace ui
