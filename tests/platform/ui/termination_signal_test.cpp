// A stop asked by the system (SIGTERM) ends the program the ordinary way:
// its windows are closed (the main window runs its exit routine there) and
// the event loop returns. Its own binary: it needs ui::Application.

#include <gtest/gtest.h>

#include <QTimer>
#include <QWidget>
#include <csignal>

#include "platform/ui/application.h"

namespace {

class ClosingWindow : public QWidget {
public:
    bool closed = false;

protected:
    void closeEvent(QCloseEvent* event) override {
        closed = true;
        QWidget::closeEvent(event);
    }
};

TEST(TerminationSignal, ClosesTheWindowsAndEndsTheEventLoop) {
    int argc = 1;
    char name[] = "termination_signal_test";
    char* argv[] = {name, nullptr};
    ui::Application app(argc, argv);
    ClosingWindow window;
    window.show();
    app.quitOnTerminationSignals();

    bool timedOut = false;
    QTimer::singleShot(50, [] { std::raise(SIGTERM); });
    QTimer::singleShot(5000, [&] {
        timedOut = true;
        QApplication::quit();
    });
    app.exec();
    EXPECT_FALSE(timedOut) << "SIGTERM did not end the event loop";
    EXPECT_TRUE(window.closed);
}

}  // namespace
