/*
 * One thread polls a stop pipe, the listening socket and both ends of every open connection, and
 * copies bytes between client and service as they arrive. Client bytes are also kept per
 * connection, so that request starts can be found even when a request is split over several reads.
 * When such a request is to be dropped, both ends are closed and the bytes just read go nowhere.
 * The constructor has the sockets and the pipe ready before the thread starts; the destructor
 * wakes the thread through the pipe and joins it before closing them. The drop count is atomic
 * because the test's thread reads it meanwhile.
 */
#include "tests/cups/dropping_proxy.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace cups_test {

namespace {

constexpr int SEND_DOCUMENT = 0x0006;

// Binds and listens at `path`, or connects to it; gives the descriptor, which the caller then
// owns, or -1 with nothing left open.
int unix_socket(const std::filesystem::path& path, bool listen) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const auto* a = reinterpret_cast<const sockaddr*>(&address);
    const bool ok = listen ? ::bind(fd, a, sizeof address) == 0 && ::listen(fd, 16) == 0
                           : ::connect(fd, a, sizeof address) == 0;
    if (!ok) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// One client's connection and the service's, with what the client sent so far, to find the
// start of each request in it.
struct Pair {
    int client = -1, service = -1;
    std::string sent;
    std::size_t scanned = 0;
};

// The IPP operation of the next request in `p.sent` whose first bytes of body have come, or
// 0; `p.scanned` moves past each one found. `whole`: a Send-Document only once all its body
// has come too (its body comes in chunks, the last one empty).
int next_operation(Pair& p, bool whole) {
    const std::size_t post = p.sent.find("POST ", p.scanned);
    if (post == std::string::npos) return 0;
    const std::size_t end = p.sent.find("\r\n\r\n", post);
    if (end == std::string::npos) return 0;
    std::size_t body = end + 4;
    const std::string headers = p.sent.substr(post, end - post);
    // A chunked body opens with a line giving the chunk's size, which has to be skipped to reach
    // the IPP bytes.
    if (headers.find("chunked") != std::string::npos) {
        const std::size_t line = p.sent.find("\r\n", body);
        if (line == std::string::npos) return 0;
        body = line + 2;
    }
    // IPP starts with two version bytes, then the operation, high byte first: 01 01 00 06 gives
    // 0x0006.
    if (p.sent.size() < body + 4) return 0;
    const int op =
        static_cast<uint8_t>(p.sent[body + 2]) << 8 | static_cast<uint8_t>(p.sent[body + 3]);
    // `scanned` stays put here, so the next read looks at the same request again.
    if (op == SEND_DOCUMENT && whole && p.sent.find("\r\n0\r\n\r\n", body) == std::string::npos)
        return 0;
    p.scanned = body + 4;
    return op;
}

// The -1 left in `client` marks the pair for removal at the start of relay()'s next round.
void close_pair(Pair& p) {
    ::close(p.client);
    ::close(p.service);
    p.client = p.service = -1;
}

}  // namespace

DroppingProxy::DroppingProxy(std::filesystem::path listen_at, std::filesystem::path service,
                             int drops, When at)
    : listen_at_(std::move(listen_at)), service_(std::move(service)), drops_(drops), at_(at) {
    // bind() fails on a path that exists, so a leftover socket file has to go first.
    std::filesystem::remove(listen_at_);
    listener_ = unix_socket(listen_at_, true);
    if (listener_ < 0 || ::pipe2(stop_, O_CLOEXEC) != 0)
        throw std::runtime_error("the proxy cannot listen at " + listen_at_.string());
    thread_ = std::thread([this] { relay(); });
}

DroppingProxy::~DroppingProxy() {
    ::write(stop_[1], "x", 1);
    thread_.join();
    ::close(listener_);
    ::close(stop_[0]);
    ::close(stop_[1]);
    std::filesystem::remove(listen_at_);
}

void DroppingProxy::relay() {
    std::vector<Pair> pairs;
    for (;;) {
        // Done before `fds` is built, so that pair i is at 2 + 2i (client) and 3 + 2i (service):
        // pair 1 has entries 4 and 5.
        std::erase_if(pairs, [](const Pair& p) { return p.client < 0; });
        std::vector<pollfd> fds = {{stop_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        for (const Pair& p : pairs) {
            fds.push_back({p.client, POLLIN, 0});
            fds.push_back({p.service, POLLIN, 0});
        }
        if (::poll(fds.data(), fds.size(), -1) < 0) continue;
        if (fds[0].revents) break;
        // A pair accepted below has no entry in `fds` until the next round, so only the first
        // `polled` pairs are looked at.
        const std::size_t polled = pairs.size();
        if (fds[1].revents & POLLIN) {
            Pair p;
            p.client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            p.service = unix_socket(service_, false);
            if (p.client >= 0 && p.service >= 0)
                pairs.push_back(p);
            else
                close_pair(p);
        }
        for (std::size_t i = 0; i < polled; ++i) {
            Pair& p = pairs[i];
            for (const bool from_client : {true, false}) {
                const pollfd& f = fds[2 + 2 * i + (from_client ? 0 : 1)];
                // The client's turn may have closed the pair, and the service's descriptor in
                // `fds` is then stale.
                if (p.client < 0 || !(f.revents & (POLLIN | POLLHUP | POLLERR))) continue;
                char buffer[65536];
                const ssize_t n = ::read(f.fd, buffer, sizeof buffer);
                if (n <= 0) {
                    close_pair(p);
                    continue;
                }
                if (from_client) {
                    p.sent.append(buffer, static_cast<std::size_t>(n));
                    bool drop = false;
                    // One read can complete several requests; the loop runs through them all, but
                    // the connection counts as one drop.
                    while (const int op = next_operation(p, at_ == When::document_sent))
                        drop = drop || (op == SEND_DOCUMENT && dropped_.load() < drops_);
                    if (drop) {
                        ++dropped_;
                        close_pair(p);
                        continue;
                    }
                }
                const int to = from_client ? p.service : p.client;
                // Without MSG_NOSIGNAL, a peer that has gone would end the whole test process with
                // SIGPIPE.
                if (::send(to, buffer, static_cast<std::size_t>(n), MSG_NOSIGNAL) != n)
                    close_pair(p);
            }
        }
    }
    for (Pair& p : pairs) close_pair(p);
}

}  // namespace cups_test
