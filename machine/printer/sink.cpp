/*
 * `open_sink` turns a spec into a sink that owns its descriptor, and for a command its process
 * too. Both `write` loops retry interrupted calls and add up partial writes, so `written` is exact
 * even when `failed` is set and the caller can go on from there. They differ in what ends them
 * early: a file stops only on failure, a command's socket also when its buffer is full.
 */
#include "machine/printer/sink.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace machine::printer {

namespace {

std::string error_text(int error) {
    return std::strerror(error);
}

class FileSink : public Sink {
  public:
    explicit FileSink(int fd) : fd_(fd) {}
    ~FileSink() override { ::close(fd_); }

    SinkWrite write(std::span<const uint8_t> bytes) override {
        SinkWrite result;
        while (result.written < bytes.size()) {
            // If 60 of 100 bytes are taken, the next round offers the 40 from offset 60; an error
            // then reports 60 written along with the failure.
            const ssize_t n =
                ::write(fd_, bytes.data() + result.written, bytes.size() - result.written);
            if (n < 0 && errno == EINTR) continue;
            // Zero counts as a failure too, as the loop would otherwise spin without advancing.
            if (n <= 0) {
                result.failed = true;
                result.error = n < 0 ? error_text(errno) : "nothing written";
                break;
            }
            result.written += static_cast<std::size_t>(n);
        }
        return result;
    }

  private:
    int fd_;
};

// The command reads a socket as its standard input: writing to it never raises SIGPIPE, and
// a command that is slow to read makes writes short instead of blocking.
class PipeSink : public Sink {
  public:
    PipeSink(int fd, pid_t pid) : fd_(fd), pid_(pid) {}
    // The close must come first: it gives the command its end of input, and one that reads to the
    // end would never exit if waited for before. The wait has no time limit and reaps the child,
    // so no zombie stays behind.
    ~PipeSink() override {
        ::close(fd_);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }

    SinkWrite write(std::span<const uint8_t> bytes) override {
        SinkWrite result;
        while (result.written < bytes.size()) {
            const ssize_t n = ::send(fd_, bytes.data() + result.written,
                                     bytes.size() - result.written, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && errno == EINTR) continue;
            // A full buffer is no failure: the short count tells the caller to offer the rest
            // later.
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            if (n <= 0) {
                result.failed = true;
                result.error = n < 0 && errno != EPIPE && errno != ECONNRESET
                                   ? error_text(errno)
                                   : "the command stopped reading";
                break;
            }
            result.written += static_cast<std::size_t>(n);
        }
        return result;
    }

  private:
    int fd_;
    pid_t pid_;
};

SinkOpened open_file(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return {nullptr, path + ": " + error_text(errno)};
    return {std::make_unique<FileSink>(fd), ""};
}

SinkOpened open_pipe(const std::string& command) {
    int ends[2];
    // Close-on-exec keeps both ends out of spawned programs. A command that inherited the writing
    // end would never see its input end.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return {nullptr, error_text(errno)};
    ::shutdown(ends[0], SHUT_RD);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy made as descriptor 0 does not carry close-on-exec, so it alone survives into the
    // shell.
    posix_spawn_file_actions_adddup2(&actions, ends[1], 0);
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    pid_t pid = 0;
    const int rc =
        posix_spawn(&pid, "/bin/sh", &actions, nullptr, const_cast<char**>(argv), environ);
    // The parent then drops its copy of the command's end; while that stayed open, `send` would
    // not fail after the command exited.
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    // This catches only a shell that could not be started. A mistyped command still opens a sink,
    // and shows up once a write finds the socket closed.
    if (rc != 0) {
        ::close(ends[0]);
        return {nullptr, command + ": " + error_text(rc)};
    }
    return {std::make_unique<PipeSink>(ends[0], pid), ""};
}

}  // namespace

std::string describe(const SinkSpec& spec) {
    switch (spec.kind) {
        case SinkSpec::Kind::file:
            return "file:" + spec.target;
        case SinkSpec::Kind::pipe:
            return "pipe:" + spec.target;
        case SinkSpec::Kind::none:
            break;
    }
    return "none";
}

SinkOpened open_sink(const SinkSpec& spec) {
    switch (spec.kind) {
        case SinkSpec::Kind::file:
            return open_file(spec.target);
        case SinkSpec::Kind::pipe:
            return open_pipe(spec.target);
        case SinkSpec::Kind::none:
            break;
    }
    // A null sink with an empty error means `none` was asked for; failed opens carry a text.
    return {};
}

}  // namespace machine::printer
