#pragma once
// The program's QApplication. It adds the default error display: an
// exception that escapes the handling of an event is shown in a message box
// and the program goes on with its next event.
//
// Controls of this layer already run their handlers under the default error
// display (events.h); this is the net for code that reaches Qt directly.

#include <QApplication>

namespace ui {

class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Ends the program the ordinary way when the system asks it to stop
    // (SIGTERM, SIGINT, SIGHUP: a desktop logging out, a shutdown): every
    // window is closed, so the main window runs its exit routine, then the
    // event loop ends. Call it after the database is first used: the client
    // library installs handlers of its own for these signals that would
    // otherwise swallow them. Throws std::runtime_error when the signal pipe
    // cannot be made.
    void quitOnTerminationSignals();
};

}  // namespace ui
