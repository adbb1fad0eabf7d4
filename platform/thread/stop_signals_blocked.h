#pragma once
// The signals by which the system asks the program to stop, and a guard
// that holds them back. Header only, so any layer may use it without a
// library.

#include <pthread.h>

#include <array>
#include <csignal>

namespace platform {

// SIGTERM (a shutdown, a logout), SIGINT (Ctrl-C), SIGHUP (the terminal gone).
inline constexpr std::array<int, 3> kStopSignals{SIGTERM, SIGINT, SIGHUP};

// While it lives, the stop signals are blocked in the calling thread. A
// thread started meanwhile inherits the mask and never takes them: the
// program's own handler then runs only in its own threads, and no wait
// inside a library's or a helper's thread is cut short by it. A signal that
// comes meanwhile waits until the mask is given back (or until a wait that
// lets it in, such as ppoll's, takes it).
class StopSignalsBlocked {
public:
    StopSignalsBlocked() {
        sigset_t stops;
        sigemptyset(&stops);
        for (int sig : kStopSignals) sigaddset(&stops, sig);
        pthread_sigmask(SIG_BLOCK, &stops, &m_previous);
    }
    ~StopSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }
    StopSignalsBlocked(const StopSignalsBlocked&) = delete;
    StopSignalsBlocked& operator=(const StopSignalsBlocked&) = delete;

    // The mask a wait uses to let the stop signals in: the one given back
    // later, the stop signals taken out of it.
    sigset_t waitingMask() const {
        sigset_t waiting = m_previous;
        for (int sig : kStopSignals) sigdelset(&waiting, sig);
        return waiting;
    }

private:
    sigset_t m_previous;
};

}  // namespace platform
