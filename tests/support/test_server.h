#pragma once
// The Firebird server of the server suite (scripts/firebird-server.sh, which
// scripts/test.sh starts): where it is, and a stop that always ends with the
// server running again.

#include <optional>
#include <string>

#include "platform/db/database.h"

namespace test_support {

// A new database name on the test server ("<host>/<port>:<folder>/<stem>-<pid>.fdb",
// MORVEL_TEST_SERVER being "<host>/<port>")
// with its administrator, or nothing when no server is named
// (MORVEL_TEST_SERVER and MORVEL_TEST_SERVER_DIR unset). Throws
// std::logic_error inside a test whose fixture is not named *ServerTest, with
// or without a server: only those take the server's lock.
std::optional<db::ConnectionParams> testServerDatabase(const std::string& stem);

// Why the test server cannot be stopped and started here ("" when it can):
// the script is run as root, as CI runs it.
std::string serverRestartUnavailable();

// Ends the attachment of `desk` as the server's administrator does, by its
// row of MON$ATTACHMENTS deleted over a connection of its own, and waits
// until the server has let it go: the desk's link is lost while the server
// and every other desk go on. The desk's user must be the administrator.
// Throws db::Error, or std::runtime_error when the attachment stays.
void cutLink(db::Connection& desk);

// How the test server is ended.
enum class ServerEnd {
    Clean,  // stopped as its administrator stops it
    Hard,   // killed, as a crash or a power cut ends it: what it had not written yet is lost
};

// The test server stopped for the lifetime of the guard: made, it ends the
// server and waits until its port no longer answers; start() (or, whatever
// happened, the destructor) starts it again and waits until it answers. Every
// other server test must not run meanwhile: they hold the same CTest
// resource lock. Throws std::runtime_error when the script fails.
class StoppedServer {
public:
    explicit StoppedServer(ServerEnd end = ServerEnd::Clean);
    ~StoppedServer();
    StoppedServer(const StoppedServer&) = delete;
    StoppedServer& operator=(const StoppedServer&) = delete;

    void start();

private:
    void startAgain() noexcept;  // start(), its failure told on stderr
    bool m_stopped = false;
};

}  // namespace test_support
