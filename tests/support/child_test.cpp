/*
 * Forks and re-executes the running binary with a gtest filter, then polls the child with
 * non-blocking waits. Both waiting functions reap a child that ended and kill one that outlives
 * its bound, so a pid may go on to exitCodeWithin only after waitForChildFile returned true.
 */
#include "tests/support/child_test.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace testing_support {

pid_t startChildTest(const std::string& filter,
                     const std::vector<std::pair<std::string, std::string>>& environment) {
    const std::string option = "--gtest_filter=" + filter;
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    // The 1 lets a given value replace one inherited from the parent.
    for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
    ::execl("/proc/self/exe", "child", option.c_str(), nullptr);
    ::_exit(127);
}

bool waitForChildFile(pid_t pid, const std::filesystem::path& file, int boundSeconds, int& status) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(boundSeconds);
    while (!std::filesystem::exists(file)) {
        // WNOHANG gives 0 while the child runs; its pid means it has ended and is now reaped.
        if (::waitpid(pid, &status, WNOHANG) == pid) return false;
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

int exitCodeWithin(pid_t pid, int boundSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(boundSeconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        // A failed exec shows up here as 127.
        if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -2;
}

}  // namespace testing_support
