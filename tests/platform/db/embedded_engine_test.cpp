// The embedded engine's folders: one lock folder for every process on the
// machine, so programs started from different environments coordinate on a
// shared file, and private roots that trust nothing found in them.

#include "platform/db/embedded_engine.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/db/database.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using db::Connection;
using db::Error;
using db::Statement;
using db::Transaction;

constexpr int kRowsPerDesk = 300;
const fs::path kHome = MV_FIREBIRD_HOME;

// The environment of this process without the variables that choose the
// engine's folders, plus `extra` ("NAME=value").
std::vector<std::string> childEnvironment(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** p = environ; *p; ++p) {
        const std::string entry = *p;
        const std::string name = entry.substr(0, entry.find('='));
        if (name != "XDG_RUNTIME_DIR" && name != "TMPDIR" && name != "MORVEL_FIREBIRD_ROOT" &&
            name != "FIREBIRD" && name != "FIREBIRD_LOCK")
            env.push_back(entry);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// Starts this test binary afresh running one test, with the given environment.
pid_t startChild(const std::string& test, const std::vector<std::string>& env) {
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const std::string filter = "--gtest_filter=" + test;
    const pid_t pid = ::fork();
    if (pid == 0) {
        char name[] = "child";
        char* argv[] = {name, const_cast<char*>(filter.c_str()), nullptr};
        ::execve("/proc/self/exe", argv, envp.data());
        ::_exit(127);
    }
    return pid;
}

int exitCode(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// The child's exit code once it ends within `seconds`; -2 when it is still
// running then (it is killed).
int exitCodeWithin(pid_t pid, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -2;
}

// What `gfix -v -full` says of the file: empty when the file is sound.
std::string validate(const std::string& file) {
    const std::string command = "gfix -v -full -user SYSDBA '" + file + "' 2>&1; echo \"exit $?\"";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string out;
    std::array<char, 512> buf{};
    while (pipe && std::fgets(buf.data(), buf.size(), pipe.get())) out += buf.data();
    return out == "exit 0\n" ? "" : out;
}

// A root left in the folder the program will choose, as another program (or
// another user) could have left it: an engine module of its own in
// plugins.conf. Used, it would make every embedded attach fail.
void plantRoot(const fs::path& root) {
    fs::create_directories(root);
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::replace);
    std::ofstream(root / "plugins.conf")
        << "Plugin = Engine12 {\n\tModule = /nonexistent/planted_engine\n}\n";
    fs::create_directory(root / "plugins");
    std::ofstream(root / "plugins" / "libEngine12.so") << "planted";
    std::ofstream(root / "firebird.conf") << "ServerMode = Super\n";
}

// Two desks on one embedded file, started from different environments: one
// from a desktop session (XDG_RUNTIME_DIR, with a root planted there), one
// from a shell or a scheduled job (only TMPDIR). Their private roots differ;
// their lock folder may not. Every row of both is kept and the file is sound.
TEST(SharedEmbeddedFile, ProcessesFromDifferentEnvironmentsCoordinate) {
    testing_support::TempDir dir;
    const std::string file = dir.file("shared.fdb");
    {
        auto conn = Connection::create({file});
        Transaction t(*conn);
        Statement(t, "create table SALE (DESK integer, N integer)").execute();
        t.commit();
        conn->close();
    }
    fs::create_directories(dir.path() / "run");
    fs::create_directories(dir.path() / "tmp");
    plantRoot(dir.path() / "run" / ("morvel-firebird-" + std::to_string(::geteuid())));

    const pid_t desktop = startChild(
        "EmbeddedChild.SellsRows",
        childEnvironment({"MORVEL_CHILD_DB=" + file, "MORVEL_CHILD_DESK=1",
                          "XDG_RUNTIME_DIR=" + (dir.path() / "run").string()}));
    const pid_t shell = startChild(
        "EmbeddedChild.SellsRows",
        childEnvironment({"MORVEL_CHILD_DB=" + file, "MORVEL_CHILD_DESK=2",
                          "TMPDIR=" + (dir.path() / "tmp").string()}));
    ASSERT_GT(desktop, 0);
    ASSERT_GT(shell, 0);
    EXPECT_EQ(exitCode(desktop), 0);
    EXPECT_EQ(exitCode(shell), 0);

    {
        Connection conn({file});
        Transaction t(conn, db::Isolation::ReadCommittedReadOnly);
        Statement s(t, "select DESK, count(distinct N) from SALE group by DESK order by DESK");
        s.execute();
        for (int desk : {1, 2}) {
            ASSERT_TRUE(s.fetch()) << "no rows of desk " << desk;
            EXPECT_EQ(s.getInt64(0), desk);
            EXPECT_EQ(s.getInt64(1), kRowsPerDesk) << "desk " << desk;
        }
        EXPECT_FALSE(s.fetch());
        t.commit();
        conn.close();
    }
    EXPECT_EQ(validate(file), "");
}

// The desk of the test above: one sale a transaction, as a cashier saves them.
TEST(EmbeddedChild, SellsRows) {
    const char* file = std::getenv("MORVEL_CHILD_DB");
    const char* desk = std::getenv("MORVEL_CHILD_DESK");
    if (!file || !desk)
        GTEST_SKIP() << "runs only as a child of ProcessesFromDifferentEnvironmentsCoordinate";
    Connection conn({file});
    Transaction t(conn);
    Statement insert(t, "insert into SALE (DESK, N) values (:desk, :n)");
    for (int n = 0; n < kRowsPerDesk; ++n) {
        t.ensureActive();
        insert.setParam("desk", std::atoi(desk));
        insert.setParam("n", n);
        insert.execute();
        t.commit();
    }
    conn.close();
}

// The program's stop as a desktop logout sends it: a handler that only wakes
// the event loop (SA_RESTART, as the program's own), the signal arriving while
// the loop waits in poll(2), then the database closed. The close returns, and
// the file is free for the next program at once.
TEST(EmbeddedStop, CloseReturnsAfterASignalInterruptedAWait) {
    testing_support::TempDir dir;
    const std::string file = dir.file("stop.fdb");
    Connection::create({file})->close();
    const std::string ready = dir.file("ready");
    for (int signal : {SIGTERM, SIGHUP}) {
        std::filesystem::remove(ready);
        const pid_t child = startChild(
            "EmbeddedChild.WaitsForAStopThenCloses",
            childEnvironment({"MORVEL_CHILD_DB=" + file, "MORVEL_CHILD_READY=" + ready}));
        ASSERT_GT(child, 0);
        for (int i = 0; i < 400 && !fs::exists(ready); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(fs::exists(ready)) << "the child never attached";
        ::kill(child, signal);
        EXPECT_EQ(exitCodeWithin(child, 20), 0)
            << "signal " << signal << ": -2 is a close that never returned";
    }
    Connection again({file});  // not held by a stuck process
    again.close();
}

int g_wakeWrite = -1;
extern "C" void wakeTheLoop(int) {
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(g_wakeWrite, &byte, 1);
}

TEST(EmbeddedChild, WaitsForAStopThenCloses) {
    const char* file = std::getenv("MORVEL_CHILD_DB");
    const char* ready = std::getenv("MORVEL_CHILD_READY");
    if (!file || !ready)
        GTEST_SKIP() << "runs only as a child of CloseReturnsAfterASignalInterruptedAWait";
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    g_wakeWrite = fds[1];
    Connection conn({file});
    struct sigaction action {};
    action.sa_handler = wakeTheLoop;
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &action, nullptr);
    Transaction t(conn);
    Statement(t, "select count(*) from rdb$relations").execute();
    // The stop is held back from "ready" until the wait has begun: one sent
    // before it would only leave a byte in the pipe, and no wait would be cut.
    sigset_t stops, waiting;
    sigemptyset(&stops);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&stops, sig);
    ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &stops, &waiting), 0);
    std::ofstream(ready) << "attached";
    pollfd wait{fds[0], POLLIN, 0};
    const timespec limit{30, 0};
    ASSERT_EQ(::ppoll(&wait, 1, &limit, &waiting), -1) << "no signal came";
    ASSERT_EQ(errno, EINTR);
    ASSERT_EQ(::pthread_sigmask(SIG_SETMASK, &waiting, nullptr), 0);  // leaves errno as the wait left it
    conn.close();
}

// A folder of another user, made when the tests run as root ("" otherwise:
// that case is left out).
fs::path foreignFolder(const testing_support::TempDir& dir) {
    if (::geteuid() != 0) return {};
    const fs::path folder = dir.path() / "foreign";
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
    EXPECT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    return folder;
}

std::string refusal(void (*prepare)(const std::string&), const fs::path& folder) {
    try {
        prepare(folder.string());
    } catch (const Error& e) {
        EXPECT_EQ(e.category(), Error::Category::Connection);
        return e.what();
    }
    return "";
}

TEST(EngineRoot, NothingFoundInItIsTrusted) {
    testing_support::TempDir dir;
    const fs::path root = dir.path() / "root";
    plantRoot(root);
    ::symlink("/nonexistent", (root / "intl").c_str());
    db::prepareRootFolder(root.string());

    for (const char* name : {"lib", "plugins", "intl", "firebird.msg", "plugins.conf"}) {
        EXPECT_TRUE(fs::is_symlink(root / name)) << name;
        EXPECT_EQ(fs::read_symlink(root / name), kHome / name) << name;
    }
    std::ifstream conf(root / "firebird.conf");
    const std::string text((std::istreambuf_iterator<char>(conf)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("ServerMode = SuperClassic"), std::string::npos) << text;
    EXPECT_EQ(fs::status(root).permissions(), fs::perms::owner_all);
}

TEST(EngineRoot, MadePrivateWhenMissing) {
    testing_support::TempDir dir;
    const fs::path root = dir.path() / "fresh";
    db::prepareRootFolder(root.string());
    EXPECT_EQ(fs::status(root).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_TRUE(fs::is_symlink(root / "plugins"));
}

TEST(EngineRoot, AFolderOthersControlIsRefused) {
    testing_support::TempDir dir;
    const fs::path open = dir.path() / "open", group = dir.path() / "group",
                   link = dir.path() / "link";
    for (const fs::path& f : {open, group}) fs::create_directory(f);
    fs::permissions(open, fs::perms::all, fs::perm_options::replace);
    fs::permissions(group, fs::perms::owner_all | fs::perms::group_all, fs::perm_options::replace);
    fs::create_directory_symlink(group, link);
    struct Case {
        fs::path folder;
        const char* says;
    };
    const Case cases[] = {
        {foreignFolder(dir), "принадлежит другому пользователю"},
        {open, "открыта на запись другим пользователям"},
        {group, "открыта на запись другим пользователям"},
        {link, "не является папкой"},
    };
    for (const Case& c : cases) {
        if (c.folder.empty()) continue;
        const std::string message = refusal(db::prepareRootFolder, c.folder);
        EXPECT_NE(message.find(c.says), std::string::npos) << c.folder << ": " << message;
        EXPECT_FALSE(fs::exists(c.folder / "firebird.conf")) << c.folder;
    }
}

TEST(LockFolder, OnlyAFolderOfThisUserOrOfRootThatNoStrangerWrites) {
    testing_support::TempDir dir;
    const fs::path everyone = dir.path() / "everyone", shared = dir.path() / "shared",
                   link = dir.path() / "link", fresh = dir.path() / "fresh";
    fs::create_directory(everyone);
    fs::permissions(everyone, fs::perms::all | fs::perms::sticky_bit, fs::perm_options::replace);
    fs::create_directory(shared);
    fs::permissions(shared,
                    fs::perms::owner_all | fs::perms::group_all | fs::perms::set_gid | fs::perms::sticky_bit,
                    fs::perm_options::replace);
    fs::create_directory_symlink(shared, link);
    struct Case {
        fs::path folder;
        const char* says;  // "" when accepted
    };
    const Case cases[] = {
        {foreignFolder(dir), "принадлежит другому пользователю"},
        {everyone, "открыта на запись всем"},
        {link, "не является папкой"},
        {shared, ""},
        {fresh, ""},
    };
    for (const Case& c : cases) {
        if (c.folder.empty()) continue;
        const std::string message = refusal(db::prepareLockFolder, c.folder);
        if (*c.says)
            EXPECT_NE(message.find(c.says), std::string::npos) << c.folder << ": " << message;
        else
            EXPECT_EQ(message, "") << c.folder;
    }
    EXPECT_EQ(fs::status(fresh).permissions() & fs::perms::all, fs::perms::owner_all);
}

}  // namespace
