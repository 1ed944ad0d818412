/*
 * Serves print requests from the desktop's own loop, over non-blocking sockets. listen() must
 * succeed before poll() does anything; each poll() then accepts new clients, passes on the
 * spooler's replies, reads from clients that have not handed over a job, and drops finished ones.
 * A client's state lies in two members: handed_over is set while its job is with the spooler, and
 * fd is empty once answer() has replied and closed the connection.
 */
#include "frontends/print_client/print_server.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "frontends/print_client/print_path.h"

namespace print_client {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t REQUEST_MAX = 8192;

bool socket_address(const fs::path& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    // A path that just fills the array is refused as well, because the zero byte that ends it
    // needs a place; the cleared address supplies that byte.
    if (path.native().size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.native().size());
    return true;
}

// Someone answers on the socket: a desktop is running there.
bool socket_in_use(const sockaddr_un& address) {
    Fd probe(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    return probe &&
           ::connect(probe.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

bool same_user(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

}  // namespace

PrintServer::PrintServer(desktop::Desktop& desktop, machine::dos::Drive drive)
    : desktop_(desktop), drive_(std::move(drive)), requester_(desktop, "zol print") {}

PrintServer::~PrintServer() {
    // listener_ is set only once listen() has succeeded, so a desktop that was refused does not
    // delete the socket file of the one running.
    if (listener_) ::unlink(socket_.c_str());
}

std::string PrintServer::listen(const fs::path& socket) {
    if (std::string error = prepare_socket_folder(socket); !error.empty()) return error;
    sockaddr_un address;
    if (!socket_address(socket, address))
        return "the socket path " + socket.string() + " is too long";
    // This must come before the unlink below, which would otherwise cut a running desktop off from
    // new clients.
    if (socket_in_use(address)) return "another desktop already listens on " + socket.string();
    ::unlink(socket.c_str());
    Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd) return std::string("socket: ") + std::strerror(errno);
    // 0777 without the bits of 0177 leaves mode 0600. The mask belongs to the whole process, so it
    // is put back right after the bind, and umask leaves bind's errno alone.
    const mode_t old_mask = ::umask(0177);  // the socket file: the user alone
    const int bound = ::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::umask(old_mask);
    if (bound != 0 || ::listen(fd.get(), 16) != 0)
        return "cannot listen on " + socket.string() + ": " + std::strerror(errno);
    listener_ = std::move(fd);
    socket_ = socket;
    return "";
}

void PrintServer::accept_clients() {
    for (;;) {
        // On Linux an accepted socket does not inherit the listener's non-blocking mode, so it is
        // asked for here; without it recv could stall the loop.
        Fd fd(::accept4(listener_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!fd) return;
        if (!same_user(fd.get())) continue;  // closed at once
        clients_.push_back(Client{std::move(fd), "", false, ""});
    }
}

void PrintServer::answer(Client& client, const std::string& line) {
    const std::string out = line + "\n";
    (void)!::send(client.fd.get(), out.data(), out.size(), MSG_NOSIGNAL);
    client.fd = Fd();
    if (report_) report_(line);
}

// Reads what the client has sent; once it closed its side, hands the request over.
bool PrintServer::read_request(Client& client) {
    char buffer[1024];
    for (;;) {
        const ssize_t n = ::recv(client.fd.get(), buffer, sizeof buffer, 0);
        if (n > 0) {
            client.received.append(buffer, static_cast<std::size_t>(n));
            if (client.received.size() > REQUEST_MAX) {
                answer(client, "ERROR the request is too long");
                return false;
            }
            continue;
        }
        // Nothing more to read for now: the part received stays in the client, and the next poll()
        // goes on from there.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        break;  // the client closed its side (or the connection failed)
    }
    PrintArgs args;
    if (!decode(client.received, args)) {
        answer(client, "ERROR not a print request of this version");
        return false;
    }
    const DosPath path = dos_path_for(args.file, args.cwd, drive_);
    if (!path.error.empty()) {
        answer(client, "ERROR " + path.error);
        return false;
    }
    const PrintJob job{path.path, args.printer, args.copies, args.raw, args.delete_after};
    if (std::string error = requester_.send(job); !error.empty()) {
        answer(client, "ERROR " + error);
        return false;
    }
    client.handed_over = true;
    client.dos_path = path.path;
    return true;
}

void PrintServer::poll() {
    if (!listener_) return;
    accept_clients();
    // The spooler answers in the order of the requests.
    for (int replies = requester_.take_replies(); replies > 0; --replies) {
        for (Client& c : clients_) {
            if (!c.handed_over) continue;
            c.handed_over = false;
            if (c.fd) answer(c, "OK " + c.dos_path);
            break;
        }
    }
    for (Client& c : clients_)
        if (c.fd && !c.handed_over && !read_request(c)) c.fd = Fd();
    // Finished entries leave from the front only. One behind a pending client stays, with its fd
    // empty, until that client is done, and busy() stays true for as long.
    while (!clients_.empty() && !clients_.front().fd && !clients_.front().handed_over)
        clients_.pop_front();
}

}  // namespace print_client
