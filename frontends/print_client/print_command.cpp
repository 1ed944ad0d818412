/*
 * Carries one print request to the running desktop and turns the reply into a sentence and an exit
 * code. print_file fills in the id and the working folder, then request_print goes through a fixed
 * exchange: check the socket's owner, connect, check the peer's user, read the greeting, test the
 * port, send, read the answer. One deadline, set at the start, covers the waits of all these steps
 * together. The helpers return an empty string for success and the exact word "timeout" for an
 * expired wait, which request_print replaces with a message that fits the stage.
 */
#include "frontends/print_client/print_command.h"

#include <poll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>

#include "frontends/session/exit_codes.h"

namespace print_client {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// 128 random bits in hex.
std::string new_request_id() {
    uint8_t bytes[16] = {};
    // A failed or short getrandom call leaves some bytes unset, so the fallback draws all 16 again
    // from random_device.
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        std::random_device device;
        for (auto& b : bytes) b = static_cast<uint8_t>(device());
    }
    std::string id;
    // The high half of each byte goes first: 0xa7 becomes "a7", and 16 bytes make 32 characters.
    for (const uint8_t b : bytes) {
        id += "0123456789abcdef"[b >> 4];
        id += "0123456789abcdef"[b & 15];
    }
    return id;
}
constexpr std::size_t LINE_MAX = 4096;

// Reads up to and without the next line end into `line`, keeping what follows in `pending`;
// an error text, or "".
std::string read_line(int fd, Clock::time_point deadline, std::string& pending, std::string& line) {
    for (;;) {
        // Bytes kept from an earlier call are searched first: when the greeting and the answer
        // arrive in one read, the second call returns without touching the socket.
        if (const std::size_t end = pending.find('\n'); end != std::string::npos) {
            line = pending.substr(0, end);
            pending.erase(0, end + 1);
            return "";
        }
        if (pending.size() > LINE_MAX) return "the desktop's answer is too long";
        // Rounding up keeps the last fraction of a millisecond usable: 0.3 ms becomes 1, where
        // truncation would give 0 and report a timeout too early. The time left is worked out anew
        // on each turn, so interrupted or partial reads do not extend the deadline.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return "timeout";
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return "timeout";
        char buffer[512];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return "the desktop closed the connection without an answer";
        pending.append(buffer, static_cast<std::size_t>(n));
    }
}

// 30000 gives "30 s", while 1500 is no whole number of seconds and gives "1500 ms".
std::string seconds(int timeout_ms) {
    return timeout_ms % 1000 == 0 ? std::to_string(timeout_ms / 1000) + " s"
                                  : std::to_string(timeout_ms) + " ms";
}

// Connects within the deadline: a full backlog (a stopped or swamped desktop) waits only that
// long, as the socket's send timeout bounds a blocking connect.
std::string connect_by(int fd, const fs::path& socket, Clock::time_point deadline) {
    sockaddr_un address;
    if (!print_service::socket_address(socket, address))
        return "the socket path " + socket.string() + " is too long";
    const auto left = std::chrono::ceil<std::chrono::microseconds>(deadline - Clock::now());
    timeval limit{};
    // A zero timeval would mean no time limit at all, so an expired deadline still counts as 1
    // microsecond. With 2,500,000 microseconds left the parts are 2 s and 500,000 us.
    limit.tv_sec = static_cast<time_t>(std::max<int64_t>(left.count(), 1) / 1'000'000);
    limit.tv_usec = static_cast<suseconds_t>(std::max<int64_t>(left.count(), 1) % 1'000'000);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    while (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno == EINTR) continue;
        // On a Unix socket an expired send timeout shows up as EAGAIN.
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ETIMEDOUT) return "timeout";
        return "no desktop is running (nothing listens on " + socket.string() + ")";
    }
    return "";
}

std::string outcome(const print_service::PrintArgs& args, const print_service::Answer& a) {
    const std::string port = "LPT" + std::to_string(args.printer + 1);
    switch (a.state) {
        case print_service::Answer::State::queued:
            return a.text + " queued as job " + std::to_string(a.place) + " for " + port;
        case print_service::Answer::State::waiting:
            if (a.place == 0)
                return a.text + " waits: the desktop is busy with a dialog; it goes in for " +
                       port + " once the dialog is answered";
            return a.text + " waits for a free line in the spooler's queue (place " +
                   std::to_string(a.place) + " in the desktop's waiting list); it goes in for " +
                   port + " when its turn comes";
        case print_service::Answer::State::sent:
            return a.text + " handed to the spooler for " + port +
                   ", which has not confirmed it yet";
        case print_service::Answer::State::refused:
            break;
    }
    return a.text;
}

}  // namespace

int request_print(const print_service::PrintArgs& args, const fs::path& socket, int timeout_ms,
                  std::string& message) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    // Used only for a timeout after the send, when the request may already have taken effect.
    // Repeating it under the same id lets the desktop recognise it, which is why the id is part of
    // the text.
    const std::string gave_up =
        "no answer from the desktop within " + seconds(timeout_ms) +
        "; if it reads the request "
        "later it drops it, unless it had reached the spooler already (the desktop then says "
        "so). To ask again without printing twice: --id " +
        args.id;
    if (message = print_service::check_socket_owner(socket); !message.empty())
        return session::EXIT_FAILED;
    print_service::Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd) {
        message = std::string("socket: ") + std::strerror(errno);
        return session::EXIT_FAILED;
    }
    if (message = connect_by(fd.get(), socket, deadline); !message.empty()) {
        if (message == "timeout")
            message = "the desktop did not take the connection within " + seconds(timeout_ms) +
                      " (it may be stopped or swamped); nothing was sent";
        return session::EXIT_FAILED;
    }
    // The peer's user is known only once connected, so this check stands here, still ahead of the
    // first byte sent.
    if (print_service::peer_is_other_user(fd.get())) {
        message = "what listens on " + socket.string() + " runs as another user: nothing sent";
        return session::EXIT_FAILED;
    }
    std::string pending, line;
    if (message = read_line(fd.get(), deadline, pending, line); !message.empty()) {
        if (message == "timeout")
            message =
                "the desktop did not greet within " + seconds(timeout_ms) + "; nothing was sent";
        return session::EXIT_FAILED;
    }
    print_service::PortKinds ports;
    if (!print_service::decode_greeting(line, ports, message)) return session::EXIT_FAILED;
    // args.printer must already be a valid port index here. The desktop tests the port again for
    // itself when the request arrives.
    if (ports[static_cast<std::size_t>(args.printer)] == "none") {
        message =
            "LPT" + std::to_string(args.printer + 1) +
            " has no printer on this desktop (its port is none); choose another with --printer";
        return session::EXIT_FAILED;
    }
    // Should the desktop have closed already (it refuses at once when swamped), its answer
    // is still there to read.
    const std::string request = print_service::encode_request(args);
    (void)!::send(fd.get(), request.data(), request.size(), MSG_NOSIGNAL);
    if (message = read_line(fd.get(), deadline, pending, line); !message.empty()) {
        if (message == "timeout") message = gave_up;
        return session::EXIT_FAILED;
    }
    print_service::Answer a;
    if (!print_service::decode_answer(line, a)) {
        message = "the desktop's answer makes no sense: " + line.substr(0, 80);
        return session::EXIT_FAILED;
    }
    message = outcome(args, a);
    // Waiting and sent exit as success too; of the four states only a refusal is a failure.
    return a.state == print_service::Answer::State::refused ? session::EXIT_FAILED
                                                            : session::EXIT_DONE;
}

int print_file(print_service::PrintArgs args, int timeout_s, const std::string& instance) {
    if (args.id.empty()) args.id = new_request_id();
    std::error_code ec;
    // The error_code form does not throw; if the folder cannot be read, cwd is empty, and the
    // desktop then falls back on the folder of drive C:.
    args.cwd = fs::current_path(ec).string();
    std::string message;
    const int code = request_print(args, print_service::default_socket_path(instance),
                                   timeout_s * 1000, message);
    std::fprintf(code == session::EXIT_DONE ? stdout : stderr, "zol print: %s\n", message.c_str());
    return code;
}

}  // namespace print_client
