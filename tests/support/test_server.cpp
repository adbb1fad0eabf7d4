#include "tests/support/test_server.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <thread>

namespace test_support {
namespace {

// The port of the test server's address ("host/port"; Firebird's own 3050
// when it names none).
unsigned short serverPort() {
    const char* address = std::getenv("MORVEL_TEST_SERVER");
    const std::string host = address ? address : "";
    const size_t slash = host.find('/');
    return slash == std::string::npos ? 3050
                                      : static_cast<unsigned short>(std::stoi(host.substr(slash + 1)));
}

// CTest gives the server's lock to the fixtures named *ServerTest alone
// (mv_add_test): any other test on the server could run while a restart test
// has the server stopped.
void requireServerTestName() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!test) return;
    const std::string suite = test->test_suite_name();
    const std::string suffix = "ServerTest";
    if (suite.size() < suffix.size() ||
        suite.compare(suite.size() - suffix.size(), suffix.size(), suffix) != 0)
        throw std::logic_error("the tests of " + suite +
                               " use the test server: their fixture's name must end in ServerTest, "
                               "which takes the server's lock");
}

std::string script() { return std::string(MV_SOURCE_DIR) + "/scripts/firebird-server.sh"; }

bool portAnswers() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(serverPort());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool open = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return open;
}

// Polls the port: as soon as it is as wanted, on; at most 20 s.
bool waitForPort(bool open) {
    for (int i = 0; i < 200; ++i) {
        if (portAnswers() == open) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// The script gives the server its own root and lock folder, never the
// private root and lock folder this process gave its client library. The
// test server's port (MORVEL_TEST_SERVER_PORT) is passed on, so the script
// stops and starts the instance the tests use.
void runScript(const char* action) {
    const std::string command =
        "env -u FIREBIRD -u FIREBIRD_LOCK bash '" + script() + "' " + action + " >/dev/null";
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("scripts/firebird-server.sh " + std::string(action) + " failed");
}

}  // namespace

std::optional<db::ConnectionParams> testServerDatabase(const std::string& stem) {
    requireServerTestName();
    const char* host = std::getenv("MORVEL_TEST_SERVER");
    const char* folder = std::getenv("MORVEL_TEST_SERVER_DIR");
    if (!host || !folder) return std::nullopt;
    const char* user = std::getenv("MORVEL_TEST_SERVER_USER");
    const char* password = std::getenv("MORVEL_TEST_SERVER_PASSWORD");
    db::ConnectionParams params;
    params.database = std::string(host) + ":" + folder + "/" + stem + "-" + std::to_string(::getpid()) + ".fdb";
    params.user = user ? user : "SYSDBA";
    params.password = password ? password : "";
    return params;
}

std::string serverRestartUnavailable() {
    if (::geteuid() != 0) return "stopping the test server needs root";
    if (!std::filesystem::exists(script())) return "no " + script();
    return {};
}

namespace {

std::int64_t attachmentId(db::Connection& connection) {
    db::Transaction t(connection, db::Isolation::ReadCommittedReadOnly);
    db::Statement s(t, "select current_connection from rdb$database");
    s.execute();
    s.fetch();
    const std::int64_t id = s.getInt64(0);
    s.closeCursor();
    t.commit();
    return id;
}

bool attachmentThere(db::Connection& admin, std::int64_t id) {
    // Each transaction reads the monitoring tables afresh.
    db::Transaction t(admin, db::Isolation::ReadCommittedReadOnly);
    db::Statement s(t, "select count(*) from MON$ATTACHMENTS where MON$ATTACHMENT_ID = ?");
    s.setParam(0, db::Value(static_cast<long long>(id)));
    s.execute();
    s.fetch();
    const bool there = s.getInt64(0) != 0;
    s.closeCursor();
    t.commit();
    return there;
}

}  // namespace

void cutLink(db::Connection& desk) {
    const std::int64_t id = attachmentId(desk);
    db::Connection admin(desk.params());
    {
        db::Transaction t(admin);
        db::Statement cut(t, "delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID = ?");
        cut.setParam(0, db::Value(static_cast<long long>(id)));
        cut.execute();
        t.commit();
    }
    for (int i = 0; i < 200; ++i) {
        if (!attachmentThere(admin, id)) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    throw std::runtime_error("the server kept the attachment it was told to end");
}

StoppedServer::StoppedServer(ServerEnd end) {
    try {
        runScript(end == ServerEnd::Hard ? "kill" : "stop");
        if (!waitForPort(false)) throw std::runtime_error("the test server did not stop");
    } catch (...) {
        // A constructor that throws runs no destructor: the server comes back here.
        startAgain();
        throw;
    }
    m_stopped = true;
}

StoppedServer::~StoppedServer() {
    if (m_stopped) startAgain();
}

void StoppedServer::startAgain() noexcept {
    try {
        start();
    } catch (const std::exception& e) {
        std::cerr << "the test server could not be started again: " << e.what() << std::endl;
    }
}

void StoppedServer::start() {
    runScript("start");
    if (!waitForPort(true)) throw std::runtime_error("the test server did not start");
    m_stopped = false;
}

}  // namespace test_support
