// The real programs, stopped by the system as a desktop logout or shutdown
// stops them: each ends promptly, and the next start on the same database is
// not held up by it. Morvel is stopped at its login dialog (its database is
// open by then), Pelmora in its window after it has connected.
//
// The platform is Qt's "minimal": the dialogs really wait there, where the
// "offscreen" platform of the other tests refuses a dialog nobody drives.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_test.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kBoundSeconds = 20;  // a bound for a hang, not a measure of speed

// A folder holding the programs, their settings file and a new database: the
// programs read the settings beside their own (resolved) path, so they are
// linked (or copied) in.
class Office {
public:
    Office() {
        for (const char* program : {MV_MORVEL_PROGRAM, MV_PELMORA_PROGRAM}) {
            const fs::path target = m_dir.path() / fs::path(program).filename();
            std::error_code ec;
            fs::create_hard_link(program, target, ec);
            if (ec) fs::copy_file(program, target);
        }
        std::ofstream(m_dir.path() / "Morvel.ini") << "[Database]\nName=" << database() << "\n";
        const pid_t build = start("Morvel", {"--build-database", database()});
        EXPECT_EQ(testing_support::exitCodeWithin(build, 120), 0) << "the database was not built";
    }

    std::string database() const { return m_dir.file("office.fdb"); }

    pid_t start(const std::string& program, const std::vector<std::string>& args = {}) const {
        const std::string path = m_dir.file(program);
        std::vector<char*> argv{const_cast<char*>(path.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<std::string> env{"QT_QPA_PLATFORM=minimal", "ASAN_OPTIONS=detect_leaks=0",
                                     "MORVEL_ADMIN_PASSWORD=Stop-Test-1"};
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.rfind("QT_QPA_PLATFORM=", 0) != 0 && entry.rfind("ASAN_OPTIONS=", 0) != 0)
                env.push_back(entry);
        }
        std::vector<char*> envp;
        for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        pid_t pid = -1;
        if (::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
            return -1;
        return pid;
    }

    // Whether the process has the database file open.
    bool holdsDatabase(pid_t pid) const {
        std::error_code ec;
        for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
            std::error_code linkError;
            if (fs::read_symlink(fd.path(), linkError) == database()) return true;
        }
        return false;
    }

    // Starts the program, waits until it has the database open and has had a
    // moment to show its window, and sends the signal. Returns the exit code
    // (see exitCodeWithin), or -3 when the program never opened the database.
    int startAndStop(const std::string& program, int signal) const {
        const pid_t pid = start(program);
        if (pid <= 0) return -4;
        const auto end = Clock::now() + std::chrono::seconds(kBoundSeconds * 3);
        while (!holdsDatabase(pid) && Clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!holdsDatabase(pid)) {
            testing_support::exitCodeWithin(pid, 0);
            return -3;
        }
        std::this_thread::sleep_for(std::chrono::seconds(2));
        ::kill(pid, signal);
        return testing_support::exitCodeWithin(pid, kBoundSeconds);
    }

private:
    testing_support::TempDir m_dir;
};

TEST(ProgramStop, ASignalEndsTheProgramAndTheNextStartIsNotHeld) {
    Office office;
    struct Case {
        const char* program;
        int signal;
    };
    // Each row starts on the database the row before it left: a stuck or
    // dead-locked predecessor would keep the next one from opening it.
    const Case cases[] = {
        {"Morvel", SIGTERM}, {"Morvel", SIGINT}, {"Morvel", SIGHUP},
        {"Pelmora", SIGTERM}, {"Pelmora", SIGHUP}, {"Morvel", SIGTERM},
    };
    // Exit codes: -2 still running after the bound, -3 never opened the database.
    for (const Case& c : cases)
        EXPECT_EQ(office.startAndStop(c.program, c.signal), 0)
            << c.program << ", signal " << c.signal;
}

}  // namespace
