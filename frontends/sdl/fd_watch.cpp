/*
 * A thread takes turns between waiting to be armed and sleeping in poll, and pushes one event per
 * arming. The destructor has to end either wait: the flag with its notification wakes the first, a
 * byte in the pipe the second.
 */
#include "frontends/sdl/fd_watch.h"

#include <poll.h>
#include <unistd.h>

namespace sdl {

FdWatch::FdWatch(int fd, Uint32 event_type) : fd_(fd), event_type_(event_type) {
    if (pipe(stop_) != 0) return;
    thread_ = std::thread([this] { watch(); });
}

FdWatch::~FdWatch() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    armed_changed_.notify_all();
    if (stop_[1] >= 0) {
        const char byte = 0;
        [[maybe_unused]] const auto written = write(stop_[1], &byte, 1);
    }
    // Joined before the pipe is closed, since the thread may still be polling it.
    if (thread_.joinable()) thread_.join();
    for (int end : stop_)
        if (end >= 0) close(end);
}

void FdWatch::rearm() {
    {
        std::lock_guard lock(mutex_);
        armed_ = true;
    }
    armed_changed_.notify_all();
}

void FdWatch::watch() {
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            armed_changed_.wait(lock, [this] { return armed_ || stopping_; });
            if (stopping_) return;
        }
        pollfd fds[2] = {{fd_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents) return;
        if (fds[0].revents) {
            {
                // Disarmed before the push; the other way round, a quick rearm() by the event loop
                // could be overwritten and the watch would stay asleep.
                std::lock_guard lock(mutex_);
                armed_ = false;
            }
            SDL_Event e{};
            e.type = event_type_;
            SDL_PushEvent(&e);
        }
    }
}

}  // namespace sdl
