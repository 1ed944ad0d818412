#pragma once
// Wakes the window's event loop when a file descriptor becomes readable (the print server's
// listening socket), so that the loop can sleep in SDL_WaitEvent instead of polling. A
// thread waits on the descriptor and pushes one SDL event; it waits again once the loop has
// taken that event and called rearm().
#include <SDL2/SDL.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace sdl {

class FdWatch {
  public:
    FdWatch(int fd, Uint32 event_type);
    ~FdWatch();
    FdWatch(const FdWatch&) = delete;
    FdWatch& operator=(const FdWatch&) = delete;

    void rearm();

  private:
    void watch();

    int fd_;
    Uint32 event_type_;
    int stop_[2] = {-1, -1};  // a pipe whose write end ends the watch
    std::mutex mutex_;
    std::condition_variable armed_changed_;
    bool armed_ = true;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace sdl
