#pragma once
// While it lives, the termination signals (SIGTERM, SIGINT, SIGHUP) are
// blocked in the calling thread. A thread started meanwhile inherits the
// mask and never takes them: the program's own handler then runs only in its
// own threads, and no wait inside a library's or a helper's thread is cut
// short by it. Header only, so any layer may use it without a library.

#include <pthread.h>

#include <csignal>

namespace platform {

class StopSignalsBlocked {
public:
    StopSignalsBlocked() {
        sigset_t stops;
        sigemptyset(&stops);
        for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&stops, sig);
        pthread_sigmask(SIG_BLOCK, &stops, &m_previous);
    }
    ~StopSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }
    StopSignalsBlocked(const StopSignalsBlocked&) = delete;
    StopSignalsBlocked& operator=(const StopSignalsBlocked&) = delete;

private:
    sigset_t m_previous;
};

}  // namespace platform
