/*
 * Serves print requests from a local socket as a state machine driven by poll(). A pass first lets
 * the desk advance, then accepts connections, serves the clients and last removes those marked
 * done. A client collects bytes until a whole request decodes; the request goes to the desk, and
 * from then on the client is tied to it by its id until the answer settles or the time runs out.
 * Until listen() has succeeded, poll() drives the desk alone.
 */
#include "frontends/print_service/print_server.h"

#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace print_service {

namespace fs = std::filesystem;

namespace {

// Someone answers on the socket: a desktop is running there.
bool socket_in_use(const sockaddr_un& address) {
    // A socket file left without a listener refuses the connection, so a successful connect means
    // that a server is alive behind it.
    Fd probe(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    return probe &&
           ::connect(probe.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

bool out_of_resources(int error) {
    return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM;
}

}  // namespace

PrintServer::PrintServer(desktop::Desktop& desktop, DeskSetup setup, ServerLimits limits)
    : desktop_(desktop),
      desk_(desktop, std::move(setup)),
      limits_(limits),
      events_(::epoll_create1(EPOLL_CLOEXEC)) {}

// The file is removed only if this object was listening. After a failed listen() the path may
// belong to another desktop, whose socket must stay.
PrintServer::~PrintServer() {
    if (listener_) ::unlink(socket_.c_str());
}

void PrintServer::on_event(std::function<void(const std::string&)> report) {
    report_ = report;
    desk_.on_event(std::move(report));
}

std::string PrintServer::listen(const fs::path& socket) {
    if (!events_) return std::string("epoll: ") + std::strerror(errno);
    if (std::string error = prepare_socket_folder(socket); !error.empty()) return error;
    sockaddr_un address;
    if (!socket_address(socket, address))
        return "the socket path " + socket.string() + " is too long";
    // The probe has to come before the unlink. bind fails while the file exists, so a stale one
    // must go, but removing a live one would cut a running desktop off from new clients.
    if (socket_in_use(address)) return "another desktop already listens on " + socket.string();
    ::unlink(socket.c_str());
    Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd) return std::string("socket: ") + std::strerror(errno);
    // bind creates the file under this mask, 0777 & ~0177 = 0600, so there is no moment at which
    // others could open it. The mask holds for the whole process and is therefore put back right
    // after the bind.
    const mode_t old_mask = ::umask(0177);  // the socket file: the user alone
    const int bound = ::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::umask(old_mask);
    if (bound != 0 || ::listen(fd.get(), 16) != 0)
        return "cannot listen on " + socket.string() + ": " + std::strerror(errno);
    // Set only after bind and listen have both worked, since the destructor takes a filled
    // listener_ as leave to delete the file.
    listener_ = std::move(fd);
    socket_ = socket;
    watch(listener_.get(), true);
    return "";
}

// The events are level-triggered: a descriptor stays ready while it has unread bytes or waiting
// connections, so work left over from one pass wakes the loop again.
void PrintServer::watch(int fd, bool on) {
    epoll_event e{};
    e.events = EPOLLIN | EPOLLRDHUP;
    e.data.fd = fd;
    ::epoll_ctl(events_.get(), on ? EPOLL_CTL_ADD : EPOLL_CTL_DEL, fd, &e);
}

std::optional<uint64_t> PrintServer::deadline_us() const {
    std::optional<uint64_t> at;
    if (paused_until_us_ != 0) at = paused_until_us_;
    // The earliest time wins; value_or lets the first client stand in when there is no pause. With
    // a pause until 900 and clients due at 700 and 1200 the result is 700.
    for (const Client& c : clients_) at = std::min(at.value_or(c.deadline_us), c.deadline_us);
    return at;
}

// With the default limits a run of failures pauses for 50, 100, 200, 400, 800, 1600 and then 2000
// ms at a time. Only the pause of the first length is reported, which keeps a long shortage from
// filling the transcript.
void PrintServer::pause_accepting(uint64_t now, int error) {
    pause_us_ =
        pause_us_ == 0 ? limits_.first_pause_us : std::min(pause_us_ * 2, limits_.longest_pause_us);
    // Connections still in the backlog would keep fd() readable during the whole pause, so the
    // listener leaves the epoll set. accept_clients() puts it back when the pause is over.
    if (paused_until_us_ == 0) watch(listener_.get(), false);
    paused_until_us_ = now + pause_us_;
    if (report_ && pause_us_ == limits_.first_pause_us)
        report_(std::string("zol print: cannot take connections (") + std::strerror(error) +
                "); trying again shortly");
}

void PrintServer::accept_clients(uint64_t now) {
    if (paused_until_us_ != 0) {
        if (now < paused_until_us_) return;
        paused_until_us_ = 0;
        watch(listener_.get(), true);
    }
    for (;;) {
        Fd fd(::accept4(listener_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!fd) {
            if (out_of_resources(errno)) {
                pause_accepting(now, errno);
            } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
                pause_us_ = 0;  // the backlog is empty: accepting works again
            }
            // An error of another kind ends the round without a pause; the listener stays watched,
            // so connections still waiting bring the loop back.
            return;
        }
        if (peer_is_other_user(fd.get())) continue;  // closed at once, nothing said
        const std::string greeting = encode_greeting(desk_.ports());
        (void)!::send(fd.get(), greeting.data(), greeting.size(), MSG_NOSIGNAL);
        Client client{std::move(fd), now + limits_.client_time_us, "", "", false};
        // A client over the limit gets the greeting and a refusal but enters neither the list nor
        // the epoll set; its descriptor closes when the local variable goes.
        if (clients_.size() >= limits_.clients) {
            answer(client, {Answer::State::refused, 0,
                            "the desktop is serving " + std::to_string(clients_.size()) +
                                " other requests; try again"});
            continue;
        }
        watch(client.fd.get(), true);
        clients_.push_back(std::move(client));
    }
}

// Tries to send once and ignores a failure; MSG_NOSIGNAL keeps a client that has gone from raising
// SIGPIPE. The client is only marked done, because poll() may be walking the list and erases
// afterwards.
void PrintServer::answer(Client& client, const Answer& a) {
    const std::string line = encode_answer(a);
    (void)!::send(client.fd.get(), line.data(), line.size(), MSG_NOSIGNAL);
    if (report_) report_("zol print: " + line.substr(0, line.size() - 1));
    client.done = true;
}

// Reads until the socket is empty, even when the bytes are no longer wanted, since unread bytes
// would keep it readable. The size is tested before the append, so received holds at most
// REQUEST_MAX + 1024 bytes.
bool PrintServer::read_more(Client& client) {
    char buffer[1024];
    for (;;) {
        const ssize_t n = ::recv(client.fd.get(), buffer, sizeof buffer, 0);
        if (n > 0) {
            // Bytes past a request that was taken are not read as anything.
            if (client.id.empty() && client.received.size() <= REQUEST_MAX)
                client.received.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        if (n < 0 && errno == EINTR) continue;
        return false;  // the client closed its side, or the connection failed
    }
}

void PrintServer::serve(Client& client, uint64_t now) {
    const bool open = read_more(client);
    if (!client.id.empty()) {  // submitted: waiting until its answer settles
        // A client that left gets no answer; the desk is told instead. At the time limit the
        // desk's answer goes out as it stands, settled or not.
        if (!open) {
            desk_.client_left(client.id);
            client.done = true;
        } else if (desk_.settled(client.id) || now >= client.deadline_us) {
            answer(client, desk_.answer(client.id));
        }
        return;
    }
    PrintArgs args;
    std::string error;
    // Decoding starts from the first byte on each pass, as received keeps all that has come so
    // far.
    switch (decode_request(client.received, args, error)) {
        case Decoded::bad:
            answer(client, {Answer::State::refused, 0, error});
            return;
        case Decoded::incomplete:
            if (!open) {
                client.done = true;
            } else if (now >= client.deadline_us) {
                answer(client, {Answer::State::refused, 0, "the request did not arrive in time"});
            }
            return;
        case Decoded::complete:
            break;
    }
    if (!open) {
        // Its client gave up before it was read (a desktop that was stopped, say): it is not
        // printed behind the user's back.
        if (report_)
            report_("zol print: a request for " + args.file +
                    " is not printed: its client stopped waiting before the desktop read it");
        client.done = true;
        return;
    }
    const Answer a = desk_.submit(args);
    // A request that is refused or already settled is answered in this same pass. Otherwise the id
    // is stored, which sends later passes into the waiting branch above and makes read_more() drop
    // further bytes.
    if (a.state == Answer::State::refused || desk_.settled(args.id)) {
        answer(client, a);
    } else {
        client.id = args.id;
    }
}

void PrintServer::poll() {
    // The desk goes first so that answers it settles now can be sent by serve() in this pass.
    desk_.poll();
    if (!listener_) return;
    const uint64_t now = desktop_.machine().time().now_us();
    accept_clients(now);
    for (Client& c : clients_) serve(c, now);
    for (auto it = clients_.begin(); it != clients_.end();) {
        if (it->done) {
            // The descriptor must leave the epoll set while it is still open; erasing the client
            // closes it.
            watch(it->fd.get(), false);
            it = clients_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace print_service
