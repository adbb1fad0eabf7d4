#include "apps/morvel/password_prompt.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iostream>
#include <system_error>

#include "core/user_account.h"
#include "platform/thread/stop_signals_blocked.h"

namespace morvel {
namespace {

volatile std::sig_atomic_t g_stopSignal = 0;

extern "C" void noteStopSignal(int signal) { g_stopSignal = signal; }

// While it lives, a stop signal is only noted, in place of what it did
// before (the database client library takes these signals for itself, and
// would swallow them while the user waits at the prompt). Its handler is set
// without SA_RESTART, so the signal cuts the wait short.
class StopSignalsNoted {
public:
    StopSignalsNoted() {
        g_stopSignal = 0;
        struct sigaction noting {};
        noting.sa_handler = noteStopSignal;
        sigemptyset(&noting.sa_mask);
        for (size_t i = 0; i < platform::kStopSignals.size(); ++i)
            ::sigaction(platform::kStopSignals[i], &noting, &m_previous[i]);
    }
    ~StopSignalsNoted() {
        for (size_t i = 0; i < platform::kStopSignals.size(); ++i)
            ::sigaction(platform::kStopSignals[i], &m_previous[i], nullptr);
    }
    StopSignalsNoted(const StopSignalsNoted&) = delete;
    StopSignalsNoted& operator=(const StopSignalsNoted&) = delete;

private:
    struct sigaction m_previous[platform::kStopSignals.size()];
};

// While it lives, the terminal does not show what is typed.
class EchoOff {
public:
    EchoOff(int terminal, const termios& shown) : m_terminal(terminal), m_shown(shown) {
        termios hidden = shown;
        hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(m_terminal, TCSAFLUSH, &hidden);
    }
    ~EchoOff() { ::tcsetattr(m_terminal, TCSAFLUSH, &m_shown); }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    int m_terminal;
    termios m_shown;
};

[[noreturn]] void throwReadFailure() {
    throw std::system_error(errno, std::generic_category(), "чтение пароля с терминала");
}

// One line of `terminal` without its line end (or what was typed before the
// input ended); nothing when the input ends first or a stop signal came. The stop signals must be blocked: the wait
// alone lets them in (`waiting`), so none slips in between the look at the
// note and the wait.
std::optional<std::string> readLine(int terminal, const sigset_t& waiting) {
    std::string line;
    while (!g_stopSignal) {
        pollfd input{terminal, POLLIN, 0};
        if (::ppoll(&input, 1, nullptr, &waiting) < 0) {
            if (errno == EINTR) continue;
            throwReadFailure();
        }
        char typed[256];
        const ssize_t n = ::read(terminal, typed, sizeof typed);
        if (n < 0) {
            if (errno == EINTR) continue;
            throwReadFailure();
        }
        if (n == 0) return line.empty() ? std::nullopt : std::optional<std::string>(line);
        line.append(typed, static_cast<size_t>(n));
        if (line.back() == '\n') {
            line.pop_back();
            return line;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> askPassword(const std::string& login) {
    if (!::isatty(STDIN_FILENO)) return std::nullopt;
    termios shown{};
    if (::tcgetattr(STDIN_FILENO, &shown) != 0) return std::nullopt;
    std::optional<std::string> password;
    {
        // Ended in reverse: the echo comes back first, then a signal that came
        // after the wait is let in (and noted), then the handlers go back.
        StopSignalsNoted noted;
        platform::StopSignalsBlocked blocked;
        std::cerr << "Пароль пользователя " << login << ": " << std::flush;
        EchoOff echoOff(STDIN_FILENO, shown);
        password = readLine(STDIN_FILENO, blocked.waitingMask());
    }
    std::cerr << "\n";
    if (g_stopSignal) throw core::UserCommandStopped(g_stopSignal);
    return password;
}

}  // namespace morvel
