#pragma once
// A network link between a desk and the test server that the test can make
// go quiet: it listens on a port of its own on the loopback and passes every
// connection through to the server, until silence() holds the links open
// without passing a byte either way, as a network gone dead under an
// established connection does. Links made after silence() pass as before.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

class LinkRelay {
public:
    // Passes to `serverPort` on 127.0.0.1. Throws std::runtime_error when
    // no port can be listened on.
    explicit LinkRelay(int serverPort);
    ~LinkRelay();
    LinkRelay(const LinkRelay&) = delete;
    LinkRelay& operator=(const LinkRelay&) = delete;

    int port() const { return m_port; }
    // The links made so far pass nothing more; both ends stay open.
    void silence();
    // Closes every link made so far: a call waiting on one of them fails.
    void cut();

private:
    struct Link;
    void accept();
    static void pass(Link& link);

    int m_serverPort;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::mutex m_mutex;
    std::vector<std::unique_ptr<Link>> m_links;
    std::thread m_acceptor;
};

}  // namespace test_support
