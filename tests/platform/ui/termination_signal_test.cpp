// A stop asked by the system (SIGTERM, Ctrl-C) ends the program the ordinary
// way: an open modal box is ended as its Cancel would end it, the windows are
// closed (the main window runs its exit routine there) and the event loop
// returns. Each case runs in a process of its own: it needs a fresh
// ui::Application and its signal handlers.

#include <gtest/gtest.h>

#include <QTimer>
#include <QWidget>
#include <csignal>
#include <cstdlib>
#include <optional>

#include "platform/ui/application.h"
#include "platform/ui/qt_services.h"

namespace {

class ClosingWindow : public QWidget {
public:
    bool closed = false;

protected:
    void closeEvent(QCloseEvent* event) override {
        closed = true;  // where the main window runs its exit routine
        QWidget::closeEvent(event);
    }
};

enum class BoxAt { None, BeforeTheLoop, InAHandler };

// Runs the case and ends the process: 0 when the program ended the ordinary
// way, else a code saying what went wrong.
[[noreturn]] void runCase(BoxAt box, int signal) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int argc = 1;
    char name[] = "termination_signal_test";
    char* argv[] = {name, nullptr};
    ui::Application app(argc, argv);
    ui::QtServices services;
    ClosingWindow window;
    window.show();
    app.quitOnTerminationSignals();

    bool timedOut = false;
    std::optional<ui::Answer> answer;
    QTimer::singleShot(5000, [&] {
        timedOut = true;
        QApplication::exit(9);
    });
    const auto askAndStop = [&] {
        QTimer::singleShot(50, [signal] { std::raise(signal); });
        answer = ui::showMessage("Удалить запись?", "", ui::Buttons::YesNo);
    };
    if (box == BoxAt::BeforeTheLoop) askAndStop();  // as the first administrator's password box
    if (box == BoxAt::InAHandler) QTimer::singleShot(0, askAndStop);
    if (box == BoxAt::None) QTimer::singleShot(50, [signal] { std::raise(signal); });
    app.exec();

    int code = 0;
    if (timedOut) code = 1;
    else if (!window.closed) code = 2;
    else if (box != BoxAt::None && answer != ui::Answer::No) code = 3;  // as Cancel: No
    std::exit(code);
}

TEST(TerminationSignal, EndsTheProgramTheOrdinaryWay) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* what;
        BoxAt box;
        int signal;
    };
    // Exit codes: 1 the loop never ended, 2 the window was not closed, 3 the
    // box did not answer as its Cancel.
    const Case cases[] = {
        {"SIGTERM, no box", BoxAt::None, SIGTERM},
        {"SIGINT (Ctrl-C), no box", BoxAt::None, SIGINT},
        {"SIGTERM while a box opened by a handler is open", BoxAt::InAHandler, SIGTERM},
        {"SIGTERM while a box before the event loop is open", BoxAt::BeforeTheLoop, SIGTERM},
        {"SIGINT while a box opened by a handler is open", BoxAt::InAHandler, SIGINT},
    };
    for (const Case& c : cases)
        EXPECT_EXIT(runCase(c.box, c.signal), ::testing::ExitedWithCode(0), "") << c.what;
}

}  // namespace
