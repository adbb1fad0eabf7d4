/*
 * Relays TCP connections over the loopback: one thread accepts, and a pump thread per link copies
 * bytes both ways. silence() and cut() just set atomic flags under the mutex; the pump reads them
 * on each turn of its loop and closes both sockets itself as it ends. Destruction joins the
 * acceptor first, so m_links no longer grows when the pumps are cut and joined.
 */
#include "tests/support/link_relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace test_support {

struct LinkRelay::Link {
    // The accepted socket and the onward one; once started, the pump closes both.
    int desk = -1;
    int server = -1;
    std::atomic<bool> silent{false};
    std::atomic<bool> closed{false};
    std::thread pump;
};

namespace {

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Moves what `from` has to `to`; false when either end is gone.
bool passSome(int from, int to) {
    char buffer[16384];
    const ssize_t got = ::read(from, buffer, sizeof buffer);
    if (got <= 0) return false;
    // send may take only a part: of 1000 bytes read, 600 sent leaves 400 to go from offset 600.
    for (ssize_t sent = 0; sent < got;) {
        const ssize_t n = ::send(to, buffer + sent, static_cast<size_t>(got - sent), MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += n;
    }
    return true;
}

}  // namespace

LinkRelay::LinkRelay(int serverPort) : m_serverPort(serverPort) {
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the system pick a free one, which getsockname then writes back into address.
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(m_listener, 16) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (m_listener >= 0) ::close(m_listener);
        throw std::runtime_error("the link relay could not listen on the loopback");
    }
    m_port = ntohs(address.sin_port);
    m_acceptor = std::thread([this] { accept(); });
}

LinkRelay::~LinkRelay() {
    m_stopping = true;
    ::shutdown(m_listener, SHUT_RDWR);
    // The shutdown makes a blocked accept fail; closing waits for the join so the descriptor
    // number is not reused under that thread.
    m_acceptor.join();
    ::close(m_listener);
    cut();
    for (auto& link : m_links) link->pump.join();
}

void LinkRelay::accept() {
    while (!m_stopping) {
        const int desk = ::accept(m_listener, nullptr, nullptr);
        if (desk < 0) return;
        auto link = std::make_unique<Link>();
        link->desk = desk;
        link->server = ::socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in server = loopback(m_serverPort);
        if (::connect(link->server, reinterpret_cast<const sockaddr*>(&server), sizeof server) != 0) {
            ::close(link->server);
            ::close(desk);
            continue;
        }
        std::lock_guard lock(m_mutex);
        // The pump holds a reference, which stays valid as the vector grows because the Link
        // itself is on the heap.
        link->pump = std::thread(&LinkRelay::pass, std::ref(*link));
        m_links.push_back(std::move(link));
    }
}

// Passes both ways until an end closes or the link is cut; while silent,
// leaves what arrives where it is.
void LinkRelay::pass(Link& link) {
    while (!link.closed) {
        if (link.silent) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        pollfd ends[2] = {{link.desk, POLLIN, 0}, {link.server, POLLIN, 0}};
        // The 50 ms timeout brings an idle link back to the flags.
        if (::poll(ends, 2, 50) < 0) break;
        constexpr short kReady = POLLIN | POLLHUP | POLLERR;
        if ((ends[0].revents & kReady) && !passSome(link.desk, link.server)) break;
        if ((ends[1].revents & kReady) && !passSome(link.server, link.desk)) break;
    }
    ::close(link.desk);
    ::close(link.server);
}

void LinkRelay::silence() {
    std::lock_guard lock(m_mutex);
    for (auto& link : m_links) link->silent = true;
}

void LinkRelay::cut() {
    std::lock_guard lock(m_mutex);
    for (auto& link : m_links) link->closed = true;
}

}  // namespace test_support
