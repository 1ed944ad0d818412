// A command run once per host job, reading the job on its standard input; its standard output
// goes to zol's standard error (what `lp` says is no part of a transcript). The command reads
// a socket: writing never raises SIGPIPE, and a command that is slow to read makes writes
// short instead of blocking. The sink keeps its own copy of the socket's reading end, so it
// can ask the kernel how much of what it sent the command has not read; when the command
// exits non-zero or leaves bytes unread, those bytes go back to the port and are sent again.
// What a command read counts as delivered only once it ended with status 0; what a failed
// command read is in doubt (it may have printed): said, never sent again.
//
// The command runs in a process group of its own, so that everything it started ends with it
// when zol ends; one that leaves bytes unread for the stall time is said to be stuck.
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
#include <optional>

#include "host/sinks/sinks.h"

extern char** environ;

namespace host {

namespace {

constexpr int SEND_BUFFER = 64 * 1024;

using Clock = std::chrono::steady_clock;

// "30 s", "0.25 s".
std::string seconds_text(uint32_t ms) {
    std::string text = std::to_string(ms / 1000);
    if (ms % 1000 != 0) {
        std::string fraction = std::to_string(1000 + ms % 1000).substr(1);
        while (fraction.back() == '0') fraction.pop_back();
        text += "." + fraction;
    }
    return text + " s";
}

class PipeSink : public Sink {
  public:
    PipeSink(std::string command, uint32_t stall_ms)
        : command_(std::move(command)), stall_(std::chrono::milliseconds(stall_ms)) {}
    ~PipeSink() override { stop(); }

    SinkWrite write(std::span<const uint8_t> bytes) override {
        if (finishing_ || held_) return {};  // the last job's command is still ending
        if (pid_ < 0) {
            if (const std::string failed = spawn(); !failed.empty()) return {0, true, failed};
        }
        watch();
        SinkWrite result;
        while (result.written < bytes.size()) {
            const ssize_t n = ::send(to_, bytes.data() + result.written,
                                     bytes.size() - result.written, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            if (n <= 0) {
                result.failed = true;
                result.error = name() + ": " + std::strerror(errno);
                break;
            }
            result.written += static_cast<std::size_t>(n);
        }
        sent_.insert(sent_.end(), bytes.begin(),
                     bytes.begin() + static_cast<std::ptrdiff_t>(result.written));
        taken_ += result.written;
        last_unread_ = unread_bytes();
        trim();
        return result;
    }

    void end_job() override {
        if (pid_ < 0 || finishing_) return;
        ::close(to_);
        to_ = -1;
        finishing_ = true;
    }

    // News the end of the session's wait found comes first.
    SinkNews poll() override {
        if (held_) {
            SinkNews news = std::move(*held_);
            held_.reset();
            return news;
        }
        return reap();
    }

    // All a command was sent is in flight until it ended with status 0.
    std::size_t in_flight() const override { return pid_ < 0 ? 0 : taken_; }
    bool busy() const override { return (pid_ >= 0 && finishing_) || held_.has_value(); }
    SinkState state() const override { return stalled_ ? SinkState::off_line : SinkState::ready; }
    std::string state_reason() const override {
        return stalled_ ? name() + " has read nothing for " + seconds_text(stall_ms()) : "";
    }

    bool settle(int ms) override {
        const auto until = Clock::now() + std::chrono::milliseconds(ms);
        while (pid_ >= 0 && finishing_ && !held_ && Clock::now() < until) {
            if (SinkNews news = reap(); news.failed || !news.returned.empty()) {
                held_ = std::move(news);
                return false;
            }
            if (pid_ >= 0) ::poll(nullptr, 0, 2);
        }
        return !held_ && in_flight() == 0;
    }

  private:
    std::string name() const { return "pipe:" + command_; }
    uint32_t stall_ms() const {
        return static_cast<uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(stall_).count());
    }

    // Reaps a command that ended: what became of the bytes it was sent.
    SinkNews reap() {
        if (pid_ < 0) return {};
        int status = 0;
        pid_t r = 0;
        while ((r = ::waitpid(pid_, &status, WNOHANG)) < 0 && errno == EINTR) {
        }
        if (r == 0) {
            trim();
            watch();
            return {};
        }
        const std::size_t unread = r < 0 ? sent_.size() : std::min(unread_bytes(), sent_.size());
        const uint64_t read = taken_ - unread;
        const bool ended = finishing_;
        close_ends();
        pid_ = -1;
        finishing_ = false;
        stalled_ = false;
        taken_ = 0;
        SinkNews news;
        bool exited_ok = false;
        if (r < 0) {
            news.error = name() + ": " + std::strerror(errno);
        } else if (WIFSIGNALED(status)) {
            news.error = name() + " was ended by signal " + std::to_string(WTERMSIG(status));
        } else if (WEXITSTATUS(status) != 0) {
            news.error = name() + " exited with status " + std::to_string(WEXITSTATUS(status));
        } else if (unread > 0) {
            exited_ok = true;
            news.error = name() + " stopped reading";
        } else {
            exited_ok = true;
        }
        if (!news.error.empty()) {
            news.failed = true;
            if (!exited_ok && read > 0) {
                news.in_doubt = read;
                news.error += "; the " + std::to_string(read) +
                              " bytes it read may not have printed (they are not sent again)";
            }
            if (unread > 0)
                news.error += "; " + std::to_string(unread) + " bytes it did not read are kept";
            news.returned.assign(sent_.end() - static_cast<std::ptrdiff_t>(unread), sent_.end());
            news.job_ended = ended;
        }
        sent_.clear();
        return news;
    }

    // Progress: the command read something, or nothing waits for it.
    void watch() {
        const std::size_t unread = unread_bytes();
        const auto now = Clock::now();
        if (unread == 0 || unread < last_unread_) {
            progress_at_ = now;
            stalled_ = false;
        } else if (now - progress_at_ >= stall_) {
            stalled_ = true;
        }
        last_unread_ = unread;
    }

    std::string spawn() {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
            return name() + ": " + std::strerror(errno);
        ::shutdown(ends[0], SHUT_RD);
        ::shutdown(ends[1], SHUT_WR);
        ::setsockopt(ends[0], SOL_SOCKET, SO_SNDBUF, &SEND_BUFFER, sizeof SEND_BUFFER);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], 0);
        posix_spawn_file_actions_adddup2(&actions, 2, 1);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        const char* argv[] = {"/bin/sh", "-c", command_.c_str(), nullptr};
        pid_t pid = 0;
        const int rc =
            posix_spawn(&pid, "/bin/sh", &actions, &attributes, const_cast<char**>(argv), environ);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            ::close(ends[0]);
            ::close(ends[1]);
            return name() + ": " + std::strerror(rc);
        }
        to_ = ends[0];
        reader_ = ends[1];
        pid_ = pid;
        progress_at_ = Clock::now();
        last_unread_ = 0;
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
    // The command is told its input ended; one that is still there after a while is ended,
    // and so is everything else in its process group.
    void stop() {
        if (pid_ < 0) return;
        close_ends();
        for (int signal : {0, SIGTERM, SIGKILL}) {
            if (signal) ::kill(-pid_, signal);
            for (int i = 0; i < 250; ++i) {
                int status = 0;
                const pid_t r = ::waitpid(pid_, &status, WNOHANG);
                if (r == pid_ || (r < 0 && errno != EINTR)) {
                    ::kill(-pid_, SIGTERM);  // what it left running behind it
                    return;
                }
                ::poll(nullptr, 0, 2);
            }
        }
    }

    std::string command_;
    Clock::duration stall_;
    int to_ = -1, reader_ = -1;
    pid_t pid_ = -1;
    bool finishing_ = false;
    std::vector<uint8_t> sent_;  // sent and not known to be read, oldest first
    uint64_t taken_ = 0;         // sent to this run of the command
    std::size_t last_unread_ = 0;
    Clock::time_point progress_at_ = {};
    bool stalled_ = false;
    std::optional<SinkNews> held_;  // what `settle` found, for the next `poll`
};

}  // namespace

SinkOpened open_pipe_sink(const std::string& command, uint32_t stall_ms) {
    return {std::make_unique<PipeSink>(command, stall_ms), ""};
}

}  // namespace host
