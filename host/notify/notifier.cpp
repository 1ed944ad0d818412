/*
 * Notes pass from notify() to one worker thread through a queue, and the worker sends each as a
 * Notify method call on the session bus. The mutex guards the queue, the two flags and both
 * counters, but is released while the bus is opened or called, so a slow server holds up the
 * worker and not the callers. wake_ tells the worker of a new note or of the end; idle_ tells
 * settle() that a note has been counted. The bus handle is a local of the worker and needs no
 * lock.
 */
#include "host/notify/notifier.h"

#include <systemd/sd-bus.h>

#include <type_traits>

#include "host/late_library.h"

namespace host::notify {

namespace {

// How long one call may take before it counts as dropped.
constexpr uint64_t CALL_TIMEOUT_US = 2'000'000;

// The few sd-bus calls used, looked up in libsystemd when first needed.
struct SdBus {
    decltype(&::sd_bus_open_user) open_user = nullptr;
    decltype(&::sd_bus_close) close = nullptr;
    decltype(&::sd_bus_unref) unref = nullptr;
    decltype(&::sd_bus_message_new_method_call) new_method_call = nullptr;
    decltype(&::sd_bus_message_append_basic) append_basic = nullptr;
    decltype(&::sd_bus_message_open_container) open_container = nullptr;
    decltype(&::sd_bus_message_close_container) close_container = nullptr;
    decltype(&::sd_bus_message_unref) message_unref = nullptr;
    decltype(&::sd_bus_call) call = nullptr;
    decltype(&::sd_bus_error_free) error_free = nullptr;

    // send() and work() call these pointers without testing them, so one missing symbol counts as
    // no library at all.
    bool complete() const {
        return open_user && close && unref && new_method_call && append_basic && open_container &&
               close_container && message_unref && call && error_free;
    }
};

// Null when the library cannot be used; work() then drops every note. The search runs once, in the
// initializer of a static, so a failed load is not tried again in this process.
const SdBus* sd_bus() {
    static const SdBus* const loaded = []() -> const SdBus* {
        static const LateLibrary library("libsystemd.so.0");
        if (!library.loaded()) return nullptr;
        static SdBus f;
        // The function type is deduced from the member being filled, so only the name has to be
        // matched by hand.
        const auto find = [](auto& function, const char* name) {
            function =
                library
                    .function<std::remove_pointer_t<std::remove_reference_t<decltype(function)>>>(
                        name);
        };
        find(f.open_user, "sd_bus_open_user");
        find(f.close, "sd_bus_close");
        find(f.unref, "sd_bus_unref");
        find(f.new_method_call, "sd_bus_message_new_method_call");
        find(f.append_basic, "sd_bus_message_append_basic");
        find(f.open_container, "sd_bus_message_open_container");
        find(f.close_container, "sd_bus_message_close_container");
        find(f.message_unref, "sd_bus_message_unref");
        find(f.call, "sd_bus_call");
        find(f.error_free, "sd_bus_error_free");
        return f.complete() ? &f : nullptr;
    }();
    return loaded;
}

// One Notify call: app name, replaces id, icon, summary, body, actions, hints, expiry.
bool send(const SdBus& f, ::sd_bus* bus, const std::string& app, const std::string& summary,
          const std::string& body) {
    ::sd_bus_message* m = nullptr;
    if (f.new_method_call(bus, &m, "org.freedesktop.Notifications",
                          "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                          "Notify") < 0)
        return false;
    // 0 replaces no earlier notification.
    const uint32_t replaces = 0;
    const int32_t expire = -1;  // the server's default
    // The order and types must give the signature susssasa{sv}i. Strings go in as the pointer
    // itself, numbers by their address; actions and hints are containers closed with nothing in
    // them.
    bool ok = f.append_basic(m, 's', app.c_str()) >= 0 && f.append_basic(m, 'u', &replaces) >= 0 &&
              f.append_basic(m, 's', "") >= 0 && f.append_basic(m, 's', summary.c_str()) >= 0 &&
              f.append_basic(m, 's', body.c_str()) >= 0 && f.open_container(m, 'a', "s") >= 0 &&
              f.close_container(m) >= 0 && f.open_container(m, 'a', "{sv}") >= 0 &&
              f.close_container(m) >= 0 && f.append_basic(m, 'i', &expire) >= 0;
    if (ok) {
        ::sd_bus_error error = SD_BUS_ERROR_NULL;
        ::sd_bus_message* reply = nullptr;
        // Blocks until the reply comes or the time limit passes; an error reply also gives a
        // negative result.
        ok = f.call(bus, m, CALL_TIMEOUT_US, &error, &reply) >= 0;
        if (reply) f.message_unref(reply);
        f.error_free(&error);
    }
    f.message_unref(m);
    return ok;
}

}  // namespace

// The join waits until the queue is drained: three notes to a server that does not answer can take
// 6 s in calls alone.
Notifier::~Notifier() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void Notifier::notify(const std::string& summary, const std::string& body) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({summary, body});
        // Under the lock, so two first callers cannot both start a thread.
        if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
    }
    wake_.notify_all();
}

void Notifier::settle() {
    std::unique_lock lock(mutex_);
    // busy_ stands for the note that has left the queue but is not counted yet; an empty queue
    // alone would end the wait too early.
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

uint64_t Notifier::delivered() const {
    std::lock_guard lock(mutex_);
    return delivered_;
}

uint64_t Notifier::dropped() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

void Notifier::work() {
    // Loaded on this thread, before the lock is taken, so notify() does not wait for the library.
    const SdBus* f = sd_bus();
    ::sd_bus* bus = nullptr;
    bool tried = false;  // a bus that could not be opened is not tried again
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) break;  // stopping, and everything went out
        const Note note = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        // After a failed open, tried stays true and later notes are dropped at once; only a failed
        // send clears it.
        if (f && !bus && !tried) {
            tried = true;
            if (f->open_user(&bus) < 0) bus = nullptr;
        }
        const bool ok = bus && send(*f, bus, app_name_, note.summary, note.body);
        if (bus && !ok) {  // the bus may have gone: open it anew for the next one
            f->close(bus);
            f->unref(bus);
            bus = nullptr;
            tried = false;
        }
        lock.lock();
        // Counted under the same lock that clears busy_, so once settle() returns the counters
        // include the note.
        ++(ok ? delivered_ : dropped_);
        busy_ = false;
        idle_.notify_all();
    }
    lock.unlock();
    if (bus) {
        f->close(bus);
        f->unref(bus);
    }
}

}  // namespace host::notify
