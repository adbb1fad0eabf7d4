// The real programs, stopped by the system as a desktop logout or shutdown
// stops them: each ends promptly, and the next start on the same database is
// not held up by it. Morvel is stopped at its login dialog (its database is
// open by then), Pelmora in its window after it has connected, and
// "Morvel --set-user" at its password prompt in a terminal.
//
// The platform is Qt's "minimal": the dialogs really wait there, where the
// "offscreen" platform of the other tests refuses a dialog nobody drives.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/books_check.h"
#include "tests/support/child_test.h"
#include "tests/support/db_rows.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kBoundSeconds = 20;  // a bound for a hang, not a measure of speed

// The texts as execve takes them, ended by a null.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> list;
    for (std::string& text : texts) list.push_back(text.data());
    list.push_back(nullptr);
    return list;
}

// A terminal as a user's terminal window holds it: the user's side to read
// what the program shows and to type, and the program's side, kept open here
// so that its settings can still be read once the program has ended.
class Terminal {
public:
    Terminal() { m_opened = ::openpty(&m_user, &m_program, nullptr, nullptr, nullptr) == 0; }
    ~Terminal() {
        if (!m_opened) return;
        ::close(m_user);
        ::close(m_program);
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    bool opened() const { return m_opened; }
    int programSide() const { return m_program; }
    int userSide() const { return m_user; }

    bool echoes() const {
        termios settings{};
        return ::tcgetattr(m_program, &settings) == 0 && (settings.c_lflag & ECHO) != 0;
    }
    void type(const std::string& keys) const {
        [[maybe_unused]] ssize_t n = ::write(m_user, keys.data(), keys.size());
    }
    // Reads what the program shows until `text` is among it and `ready`
    // holds, or `boundSeconds` pass; everything read so far.
    std::string readUntil(const std::string& text, int boundSeconds,
                          const std::function<bool()>& ready = [] { return true; }) {
        const auto end = Clock::now() + std::chrono::seconds(boundSeconds);
        while (!(m_shown.find(text) != std::string::npos && ready()) && Clock::now() < end) {
            pollfd shown{m_user, POLLIN, 0};
            if (::poll(&shown, 1, 20) <= 0) continue;
            char buffer[512];
            const ssize_t n = ::read(m_user, buffer, sizeof buffer);
            if (n > 0) m_shown.append(buffer, static_cast<size_t>(n));
        }
        return m_shown;
    }

private:
    bool m_opened = false;
    int m_user = -1;
    int m_program = -1;
    std::string m_shown;
};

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
        // What the programs stopped leave is checked whole before the folder goes.
        if (fs::exists(database()))
            m_dir.keep(
                std::make_unique<testing_support::BooksChecked>(db::ConnectionParams{database()}));
    }

    std::string database() const { return m_dir.file("office.fdb"); }

    pid_t start(const std::string& program, const std::vector<std::string>& args = {}) const {
        std::vector<std::string> command = commandLine(program, args);
        std::vector<std::string> env = environment();
        const std::vector<char*> argv = pointers(command);
        const std::vector<char*> envp = pointers(env);
        pid_t pid = -1;
        if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
            return -1;
        return pid;
    }

    // Starts the program on `terminal` as its controlling terminal, standard
    // input, output and errors, as a user starts it in a terminal window.
    pid_t startOnTerminal(const Terminal& terminal, const std::string& program,
                          const std::vector<std::string>& args) const {
        std::vector<std::string> command = commandLine(program, args);
        std::vector<std::string> env = environment();
        const std::vector<char*> argv = pointers(command);
        const std::vector<char*> envp = pointers(env);
        const pid_t pid = ::fork();
        if (pid != 0) return pid;
        // The child: nothing but calls safe after a fork until the program runs.
        ::close(terminal.userSide());
        if (::login_tty(terminal.programSide()) != 0) ::_exit(127);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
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
    std::vector<std::string> commandLine(const std::string& program,
                                         const std::vector<std::string>& args) const {
        std::vector<std::string> command{m_dir.file(program)};
        command.insert(command.end(), args.begin(), args.end());
        return command;
    }
    // The test's own, with the settings of these programs; no password for
    // --set-user, which then asks for it.
    static std::vector<std::string> environment() {
        std::vector<std::string> env{"QT_QPA_PLATFORM=minimal", "ASAN_OPTIONS=detect_leaks=0",
                                     "MORVEL_ADMIN_PASSWORD=Stop-Test-1"};
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.rfind("QT_QPA_PLATFORM=", 0) != 0 && entry.rfind("ASAN_OPTIONS=", 0) != 0 &&
                entry.rfind("MORVEL_USER_PASSWORD=", 0) != 0)
                env.push_back(entry);
        }
        return env;
    }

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

// Ctrl-C, SIGTERM or SIGHUP at the password prompt, a password half typed:
// the command ends at once with 128 + the signal, the terminal shows what is
// typed again, and no login is written.
TEST(ProgramStop, AStopSignalAtTheSetUserPromptEndsItWithTheEchoBackAndNothingWritten) {
    Office office;
    const struct {
        const char* login;
        int signal;
        int code;
    } cases[] = {{"stop_int", SIGINT, 130}, {"stop_term", SIGTERM, 143}, {"stop_hup", SIGHUP, 129}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.login);
        Terminal terminal;
        ASSERT_TRUE(terminal.opened());
        const pid_t pid =
            office.startOnTerminal(terminal, "Morvel", {"--set-user", c.login, "--role", "1"});
        ASSERT_GT(pid, 0);
        const std::string prompt = std::string("Пароль пользователя ") + c.login + ": ";
        const std::string shown = terminal.readUntil(prompt, kBoundSeconds * 3,
                                                     [&terminal] { return !terminal.echoes(); });
        if (shown.find(prompt) == std::string::npos || terminal.echoes()) {
            testing_support::exitCodeWithin(pid, 0);
            FAIL() << "no password prompt with the echo off; the terminal shows:\n" << shown;
        }
        terminal.type("Secret-1");
        ::kill(pid, c.signal);
        EXPECT_EQ(testing_support::exitCodeWithin(pid, kBoundSeconds), c.code)
            << "-2: still waiting at the prompt, -1: ended by the signal itself";
        EXPECT_TRUE(terminal.echoes());
        const std::string told = std::string("Прервано: пользователь ") + c.login + " не записан.";
        EXPECT_NE(terminal.readUntil(told, 2).find(told), std::string::npos);
    }
    EXPECT_EQ(testing_support::queryRows(office.database(),
                                         "select count(*) from USERS where LOGIN starting with 'stop_'"),
              (testing_support::Rows{{"0"}}));
}

}  // namespace
