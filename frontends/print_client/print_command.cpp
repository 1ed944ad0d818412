#include "frontends/print_client/print_command.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace print_client {

namespace fs = std::filesystem;

namespace {

constexpr char USAGE[] =
    "usage: zol print FILE [--printer N] [--copies N] [--raw] [--delete] [--timeout SECONDS]\n"
    "  FILE         a DOS path on drive C: (C:\\DIR\\FILE.TXT) or a host file inside its folder\n"
    "  --printer N  LPT1, LPT2 or LPT3 (N = 1, 2 or 3; default 1)\n"
    "  --copies N   how many times to print it (default 1)\n"
    "  --raw        send the bytes unchanged: no tab expansion, no form feed at the end\n"
    "  --delete     delete the file once it has been printed\n"
    "  --timeout S  how long to wait for the spooler's reply (default 10)\n";

bool parse_int(const char* text, int low, int high, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (*text == 0 || *end != 0 || v < low || v > high) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

int request_print(const PrintArgs& args, const fs::path& socket, int timeout_ms,
                  std::string& message) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socket.native().size() >= sizeof address.sun_path) {
        message = "the socket path " + socket.string() + " is too long";
        return 1;
    }
    std::memcpy(address.sun_path, socket.c_str(), socket.native().size());
    Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd ||
        ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        message = "no desktop is running (nothing listens on " + socket.string() + ")";
        return 1;
    }
    const std::string request = encode(args);
    if (::send(fd.get(), request.data(), request.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(request.size())) {
        message = "the desktop closed the connection";
        return 1;
    }
    ::shutdown(fd.get(), SHUT_WR);

    std::string reply;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fd.get(), POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            message = "no reply from the desktop within " +
                      (timeout_ms % 1000 == 0 ? std::to_string(timeout_ms / 1000) + " s"
                                              : std::to_string(timeout_ms) + " ms");
            return 1;
        }
        char buffer[512];
        const ssize_t n = ::recv(fd.get(), buffer, sizeof buffer, 0);
        if (n <= 0) break;
        reply.append(buffer, static_cast<std::size_t>(n));
        if (reply.find('\n') != std::string::npos) break;
    }
    reply = reply.substr(0, reply.find('\n'));
    if (reply.rfind("OK ", 0) == 0) {
        message = args.file + " handed to the spooler as " + reply.substr(3);
        return 0;
    }
    message = reply.rfind("ERROR ", 0) == 0 ? reply.substr(6) : "the desktop gave no answer";
    return 1;
}

int print_command(int argc, char** argv) {
    PrintArgs args;
    int timeout_s = 10;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool has_value = i + 1 < argc;
        int lpt = 0;
        if (arg == "--help" || arg == "-h") {
            std::fputs(USAGE, stdout);
            return 0;
        } else if (arg == "--raw") {
            args.raw = true;
        } else if (arg == "--delete") {
            args.delete_after = true;
        } else if (arg == "--printer" && has_value && parse_int(argv[i + 1], 1, 3, lpt)) {
            args.printer = lpt - 1;
            ++i;
        } else if (arg == "--copies" && has_value &&
                   parse_int(argv[i + 1], 1, 32767, args.copies)) {
            ++i;
        } else if (arg == "--timeout" && has_value && parse_int(argv[i + 1], 1, 3600, timeout_s)) {
            ++i;
        } else if (arg.rfind("--", 0) != 0 && args.file.empty()) {
            args.file = arg;
        } else {
            std::fprintf(stderr, "zol print: bad argument %s\n%s", arg.c_str(), USAGE);
            return 2;
        }
    }
    if (args.file.empty()) {
        std::fprintf(stderr, "zol print: no file given\n%s", USAGE);
        return 2;
    }
    std::error_code ec;
    args.cwd = fs::current_path(ec).string();
    std::string message;
    const int code = request_print(args, default_socket_path(), timeout_s * 1000, message);
    std::fprintf(code == 0 ? stdout : stderr, "zol print: %s\n", message.c_str());
    return code;
}

}  // namespace print_client
