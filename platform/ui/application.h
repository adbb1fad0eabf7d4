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
};

}  // namespace ui
