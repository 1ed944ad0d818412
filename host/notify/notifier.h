#pragma once
// Desktop notifications through the session bus (org.freedesktop.Notifications), for news the
// user should hear of while looking elsewhere. libsystemd's sd-bus is opened at the first
// notification, so a program that never notifies starts without it; the messages go from a
// thread of their own, so the caller never waits on the bus. Where there is no session bus,
// no libsystemd or no notification server, a notification is dropped without a word: the
// window says the same things itself.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace host::notify {

class Notifier {
  public:
    explicit Notifier(std::string app_name = "zol") : app_name_(std::move(app_name)) {}
    ~Notifier();  // sends what is still queued, each call within its time limit
    Notifier(const Notifier&) = delete;
    Notifier& operator=(const Notifier&) = delete;

    void notify(const std::string& summary, const std::string& body = "");

    // For tests: waits until every notification so far went out or was dropped.
    void settle();
    uint64_t delivered() const;  // notifications the server took
    uint64_t dropped() const;    // no bus, no server, or no libsystemd

  private:
    struct Note {
        std::string summary, body;
    };
    void work();

    const std::string app_name_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Note> queue_;
    bool busy_ = false, stop_ = false;
    uint64_t delivered_ = 0, dropped_ = 0;
    std::thread worker_;  // started by the first notification
};

}  // namespace host::notify
