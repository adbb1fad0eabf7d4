// The embedded engine's folders: one lock folder for every process on the
// machine, so programs started from different environments coordinate on a
// shared file, and private roots that trust nothing found in them.

#include "platform/db/embedded_engine.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

#include "platform/db/database.h"
#include "tests/support/child_test.h"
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

// Who a child runs as, when not as this process.
struct Identity {
    uid_t user;
    gid_t group;
};

// A child's exit codes when it could not become its identity, or could not
// start the test program as it.
constexpr int kNoIdentity = 126, kNoProgram = 127;

// Starts this test binary afresh running one test, with the given environment.
pid_t startChild(const std::string& test, const std::vector<std::string>& env,
                 std::optional<Identity> as = std::nullopt) {
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const std::string filter = "--gtest_filter=" + test;
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (as && (::setgroups(1, &as->group) != 0 || ::setgid(as->group) != 0 ||
                   ::setuid(as->user) != 0))
            ::_exit(kNoIdentity);
        char name[] = "child";
        char* argv[] = {name, const_cast<char*>(filter.c_str()), nullptr};
        ::execve("/proc/self/exe", argv, envp.data());
        ::_exit(kNoProgram);
    }
    return pid;
}

int exitCode(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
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
        EXPECT_EQ(testing_support::exitCodeWithin(child, 20), 0)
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

// What `prepare` refuses with ("" when it accepts).
template <class Prepare>
std::string refusal(Prepare prepare) {
    try {
        prepare();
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
        const std::string message = refusal([&] { db::prepareRootFolder(c.folder.string()); });
        EXPECT_NE(message.find(c.says), std::string::npos) << c.folder << ": " << message;
        EXPECT_FALSE(fs::exists(c.folder / "firebird.conf")) << c.folder;
    }
}

// An office's user, who is no one on this machine: the folders and files
// made for him, and the processes run as him, are the test's alone.
constexpr uid_t kOfficeUser = 64021;
constexpr gid_t kOfficeGroup = 64021;
// What root is told to run instead (he has no name to give).
const std::string kRunAsOfficeUser = "sudo -u '#" + std::to_string(kOfficeUser) + "'";

// Runs the lock folder's check in a child process of the office's user: what
// it refuses with ("" when it accepts); nullopt when this machine cannot run
// the test program as him.
std::optional<std::string> checkAsOfficeUser(const fs::path& folder, const std::string& database) {
    int says[2];
    if (::pipe2(says, O_CLOEXEC) != 0) return std::nullopt;
    const int childEnd = ::fcntl(says[1], F_DUPFD, 10);  // without close-on-exec
    const pid_t child = startChild(
        "LockFolderChild.ChecksAsTheOfficeUser",
        childEnvironment({"MORVEL_CHILD_LOCK=" + folder.string(), "MORVEL_CHILD_DB=" + database,
                          "MORVEL_CHILD_SAYS=" + std::to_string(childEnd)}),
        Identity{kOfficeUser, kOfficeGroup});
    ::close(childEnd);
    ::close(says[1]);
    std::string message;
    char buf[512];
    for (ssize_t n; (n = ::read(says[0], buf, sizeof buf)) > 0;) message.append(buf, n);
    ::close(says[0]);
    const int code = exitCode(child);
    if (code == kNoIdentity || code == kNoProgram) return std::nullopt;
    EXPECT_EQ(code, 0) << "the child's own check failed";
    return message;
}

TEST(LockFolderChild, ChecksAsTheOfficeUser) {
    const char* folder = std::getenv("MORVEL_CHILD_LOCK");
    const char* database = std::getenv("MORVEL_CHILD_DB");
    const char* says = std::getenv("MORVEL_CHILD_SAYS");
    if (!folder || !database || !says)
        GTEST_SKIP() << "runs only as a child of the lock folder's tests";
    const std::string message = refusal([&] { db::prepareLockFolder(folder, database); });
    ASSERT_EQ(::write(std::atoi(says), message.data(), message.size()),
              static_cast<ssize_t>(message.size()));
}

// Each entry of `folder` with its owner, group and mode; "missing" when there
// is no folder.
std::vector<std::string> listing(const fs::path& folder) {
    if (!fs::exists(folder)) return {"missing"};
    std::vector<std::string> entries;
    std::vector<fs::path> paths{folder};
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) paths.push_back(e.path());
    for (const fs::path& p : paths) {
        struct stat st {};
        ::lstat(p.c_str(), &st);
        entries.push_back(p.filename().string() + " " + std::to_string(st.st_uid) + ":" +
                          std::to_string(st.st_gid) + " " + std::to_string(st.st_mode));
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

// The command a message tells the administrator to run (from its first
// "sudo " to a closing bracket or the end), to be run here as root.
std::string advisedCommand(const std::string& message) {
    const size_t from = message.find("sudo ");
    if (from == std::string::npos) return "";
    std::string command = message.substr(from, message.find(')', from) - from);
    for (size_t at; (at = command.find("sudo ")) != std::string::npos;) command.erase(at, 5);
    return command;
}

// A run as root, then one of an ordinary user of the office, on one lock
// folder: without the administrator's setup (no folder yet) and with it
// (root's, the users' group, 3770), and over folders of root, of the firebird
// user, of another user and of no one's making. Root works only where it is
// alone, and is refused, leaving everything as it was, wherever the office's
// users work, told whom to run as only where that is the remedy; the user
// then works, or is told which folder or file is in the way and every step
// the administrator takes to mend it (one command), and works once it is done.
TEST(LockFolder, ARunAsRootFirstNeverLocksTheOfficesUserOut) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "playing root and an office's user needs root (as CI runs)";
    testing_support::TempDir dir;
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec);
    const passwd* nobody = ::getpwuid(65534);
    const std::string stranger = nobody ? nobody->pw_name : "#65534";
    const passwd* firebird = ::getpwnam("firebird");
    const uid_t engineUser = firebird ? firebird->pw_uid : 65534;
    const gid_t engineGroup = firebird ? firebird->pw_gid : 65534;
    const std::string office = std::to_string(kOfficeGroup);

    enum class Setup { None, Administrators, LeftoverLockFile, Engines, AnotherUsers, Everyones, Link };
    enum class Whose { Office, Roots };  // the database file's owner
    struct Case {
        const char* name;
        Setup setup;
        Whose database;
        std::string rootSays;  // "" when root works
        std::string userSays;  // likewise for the user, then after the advised repair
    };
    const Case cases[] = {
        {"no setup, the office's database", Setup::None, Whose::Office, kRunAsOfficeUser, ""},
        {"no setup, root alone on its own database", Setup::None, Whose::Roots, "",
         "закрыта для всех, кроме root"},
        {"the administrator's setup", Setup::Administrators, Whose::Office, kRunAsOfficeUser, ""},
        {"the administrator's setup, root's own database", Setup::Administrators, Whose::Roots,
         "открыта группе " + office, "Файл базы данных"},
        {"a lock file left by the engine run as root", Setup::LeftoverLockFile, Whose::Office,
         kRunAsOfficeUser, "fb_init недоступен этому пользователю"},
        {"a folder a Firebird tool run as root made, root's own database", Setup::Engines,
         Whose::Roots, "sudo rm -r", "принадлежит пользователю firebird"},
        {"a folder a Firebird tool run as root made, the office's database", Setup::Engines,
         Whose::Office, kRunAsOfficeUser, "принадлежит пользователю firebird"},
        {"another user's private folder", Setup::AnotherUsers, Whose::Roots,
         "принадлежит пользователю " + stranger, "принадлежит другому пользователю"},
        {"writable by everyone", Setup::Everyones, Whose::Roots, "открыта на запись всем",
         "открыта на запись всем"},
        {"a link", Setup::Link, Whose::Roots, "не является папкой", "не является папкой"},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path place = dir.path() / std::to_string(++row), lock = place / "lock";
        fs::create_directory(place);  // as the temporary folder is
        fs::permissions(place, fs::perms::all | fs::perms::sticky_bit);
        const std::string database = (place / "base.fdb").string();
        std::ofstream(database) << "";
        if (c.database == Whose::Office) {
            ASSERT_EQ(::chown(database.c_str(), kOfficeUser, kOfficeGroup), 0);
        }
        if (c.setup == Setup::Administrators || c.setup == Setup::LeftoverLockFile) {
            fs::create_directory(lock);
            ASSERT_EQ(::chown(lock.c_str(), 0, kOfficeGroup), 0);
            ASSERT_EQ(::chmod(lock.c_str(), 03770), 0);
        }
        if (c.setup == Setup::LeftoverLockFile || c.setup == Setup::Engines) {
            fs::create_directory(lock);
            const fs::path leftover = lock / "fb_init";
            std::ofstream(leftover) << "";
            ASSERT_EQ(::chown(leftover.c_str(), engineUser, engineGroup), 0);
            ASSERT_EQ(::chmod(leftover.c_str(), 0660), 0);
        }
        if (c.setup == Setup::Engines) {  // as isql-fb, run as root, leaves it
            ASSERT_EQ(::chown(lock.c_str(), engineUser, engineGroup), 0);
            ASSERT_EQ(::chmod(lock.c_str(), 0770), 0);
        }
        if (c.setup == Setup::AnotherUsers) {
            fs::create_directory(lock);
            ASSERT_EQ(::chown(lock.c_str(), 65534, 65534), 0);
            ASSERT_EQ(::chmod(lock.c_str(), 0700), 0);
        }
        if (c.setup == Setup::Everyones) {
            fs::create_directory(lock);
            ASSERT_EQ(::chmod(lock.c_str(), 01777), 0);
        }
        if (c.setup == Setup::Link) {
            fs::create_directory(place / "real");
            fs::create_directory_symlink(place / "real", lock);
        }

        const std::vector<std::string> before = listing(lock);
        const std::string rootSays = refusal([&] { db::prepareLockFolder(lock.string(), database); });
        if (c.rootSays.empty()) {
            EXPECT_EQ(rootSays, "");
        } else {
            EXPECT_NE(rootSays.find(c.rootSays), std::string::npos) << rootSays;
            EXPECT_EQ(rootSays.find("sudo -u firebird"), std::string::npos) << rootSays;
            EXPECT_EQ(listing(lock), before) << "root touched the folder: " << rootSays;
        }

        const std::optional<std::string> userSays = checkAsOfficeUser(lock, database);
        if (!userSays) GTEST_SKIP() << "this machine cannot run the test program as another user";
        if (c.userSays.empty()) {
            EXPECT_EQ(*userSays, "");
            continue;
        }
        EXPECT_NE(userSays->find(c.userSays), std::string::npos) << *userSays;
        const std::string repair = advisedCommand(*userSays);
        if (repair.empty()) continue;
        EXPECT_EQ(std::system(repair.c_str()), 0) << repair;
        EXPECT_EQ(checkAsOfficeUser(lock, database).value_or("not run"), "")
            << "after: " << repair;
    }
    // Both rows without the setup end as when the user is the first: his own private folder.
    for (const char* row : {"1", "2"}) {
        struct stat made {};
        ASSERT_EQ(::stat((dir.path() / row / "lock").c_str(), &made), 0) << row;
        EXPECT_EQ(made.st_uid, kOfficeUser) << row;
        EXPECT_EQ(made.st_mode & 07777, 0700u) << row;
    }
}

// The database layer itself: root sent to the database's user before the
// engine opens or makes a file of that user's.
TEST(EmbeddedAccess, RootIsSentToTheDatabasesUserBeforeTheEngineStarts) {
    if (::geteuid() != 0) GTEST_SKIP() << "runs as root (as CI runs)";
    testing_support::TempDir dir;
    const std::string existing = dir.file("office.fdb");
    Connection::create({existing})->close();
    ASSERT_EQ(::chown(existing.c_str(), kOfficeUser, kOfficeGroup), 0);
    const fs::path usersFolder = dir.path() / "users";
    fs::create_directory(usersFolder);
    ASSERT_EQ(::chown(usersFolder.c_str(), kOfficeUser, kOfficeGroup), 0);
    const std::string made = (usersFolder / "new.fdb").string();

    const std::string opening = refusal([&] { Connection conn({existing}); });
    const std::string making = refusal([&] { Connection::create({made}); });
    for (const std::string& message : {opening, making})
        EXPECT_NE(message.find(kRunAsOfficeUser), std::string::npos) << message;
    EXPECT_FALSE(fs::exists(made));
}

}  // namespace
