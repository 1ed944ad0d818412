// A command run once per host job, reading the job on its standard input. The command reads a
// socket: writing never raises SIGPIPE, and a command that is slow to read makes writes short
// instead of blocking. The sink keeps its own copy of the socket's reading end, so it can ask
// the kernel how much of what it sent the command has not read; when the command exits
// non-zero or leaves bytes unread, those bytes go back to the port and are sent again.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "host/sinks/sinks.h"

extern char** environ;

namespace host {

namespace {

constexpr int SEND_BUFFER = 64 * 1024;

class PipeSink : public Sink {
  public:
    explicit PipeSink(std::string command) : command_(std::move(command)) {}
    ~PipeSink() override { stop(); }

    SinkWrite write(std::span<const uint8_t> bytes) override {
        if (finishing_) return {};  // the last job's command is still ending
        if (pid_ < 0) {
            if (const std::string failed = spawn(); !failed.empty()) return {0, true, failed};
        }
        SinkWrite result;
        while (result.written < bytes.size()) {
            const ssize_t n = ::send(to_, bytes.data() + result.written,
                                     bytes.size() - result.written, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            if (n <= 0) {
                result.failed = true;
                result.error = "pipe:" + command_ + ": " + std::strerror(errno);
                break;
            }
            result.written += static_cast<std::size_t>(n);
        }
        sent_.insert(sent_.end(), bytes.begin(),
                     bytes.begin() + static_cast<std::ptrdiff_t>(result.written));
        trim();
        return result;
    }

    void end_job() override {
        if (pid_ < 0 || finishing_) return;
        ::close(to_);
        to_ = -1;
        finishing_ = true;
    }

    SinkNews poll() override {
        if (pid_ < 0) return {};
        int status = 0;
        pid_t r = 0;
        while ((r = ::waitpid(pid_, &status, WNOHANG)) < 0 && errno == EINTR) {
        }
        if (r == 0) {
            trim();
            return {};
        }
        const std::size_t unread = r < 0 ? sent_.size() : std::min(unread_bytes(), sent_.size());
        const bool ended = finishing_;
        close_ends();
        pid_ = -1;
        finishing_ = false;
        SinkNews news;
        if (r < 0) {
            news.error = "pipe:" + command_ + ": " + std::strerror(errno);
        } else if (WIFSIGNALED(status)) {
            news.error =
                "pipe:" + command_ + " was ended by signal " + std::to_string(WTERMSIG(status));
        } else if (WEXITSTATUS(status) != 0) {
            news.error =
                "pipe:" + command_ + " exited with status " + std::to_string(WEXITSTATUS(status));
        } else if (unread > 0) {
            news.error = "pipe:" + command_ + " stopped reading";
        }
        if (!news.error.empty()) {
            news.failed = true;
            if (unread > 0)
                news.error += "; " + std::to_string(unread) + " bytes it did not read are kept";
            news.returned.assign(sent_.end() - static_cast<std::ptrdiff_t>(unread), sent_.end());
            news.job_ended = ended;
        }
        sent_.clear();
        return news;
    }

    std::size_t in_flight() const override { return pid_ < 0 ? 0 : unread_bytes(); }
    bool busy() const override { return pid_ >= 0 && finishing_; }

    bool settle(int ms) override {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (pid_ >= 0 && finishing_ && std::chrono::steady_clock::now() < until) {
            if (!poll().returned.empty()) return false;
            if (pid_ >= 0) ::poll(nullptr, 0, 2);
        }
        return pid_ < 0 || in_flight() == 0;
    }

  private:
    std::string spawn() {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
            return "pipe:" + command_ + ": " + std::strerror(errno);
        ::shutdown(ends[0], SHUT_RD);
        ::shutdown(ends[1], SHUT_WR);
        ::setsockopt(ends[0], SOL_SOCKET, SO_SNDBUF, &SEND_BUFFER, sizeof SEND_BUFFER);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], 0);
        const char* argv[] = {"/bin/sh", "-c", command_.c_str(), nullptr};
        pid_t pid = 0;
        const int rc =
            posix_spawn(&pid, "/bin/sh", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            ::close(ends[0]);
            ::close(ends[1]);
            return "pipe:" + command_ + ": " + std::strerror(rc);
        }
        to_ = ends[0];
        reader_ = ends[1];
        pid_ = pid;
        return "";
    }

    // What the command has not read of what was sent to it.
    std::size_t unread_bytes() const {
        int n = 0;
        if (reader_ < 0 || ::ioctl(reader_, FIONREAD, &n) != 0 || n < 0) return 0;
        return static_cast<std::size_t>(n);
    }
    // Only what is unread is kept.
    void trim() {
        const std::size_t unread = unread_bytes();
        if (unread < sent_.size())
            sent_.erase(sent_.begin(), sent_.end() - static_cast<std::ptrdiff_t>(unread));
    }
    void close_ends() {
        if (to_ >= 0) ::close(to_);
        if (reader_ >= 0) ::close(reader_);
        to_ = reader_ = -1;
    }
    // The command is told its input ended; one that is still there after a while is ended.
    void stop() {
        if (pid_ < 0) return;
        close_ends();
        for (int signal : {0, SIGTERM, SIGKILL}) {
            if (signal) ::kill(pid_, signal);
            for (int i = 0; i < 250; ++i) {
                int status = 0;
                const pid_t r = ::waitpid(pid_, &status, WNOHANG);
                if (r == pid_ || (r < 0 && errno != EINTR)) return;
                ::poll(nullptr, 0, 2);
            }
        }
    }

    std::string command_;
    int to_ = -1, reader_ = -1;
    pid_t pid_ = -1;
    bool finishing_ = false;
    std::vector<uint8_t> sent_;  // sent and not known to be read, oldest first
};

}  // namespace

SinkOpened open_pipe_sink(const std::string& command) {
    return {std::make_unique<PipeSink>(command), ""};
}

}  // namespace host
