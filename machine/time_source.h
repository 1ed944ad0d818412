#pragma once
// The machine's one clock: microseconds since the machine started, either real (steady host
// time) or virtual (moved only by explicit advances, so tests and scripts never sleep). A
// real clock can be held for a short span whose moments need not differ (a host turn of polls
// answered at once): the host's clock is read once for it, not at every look.
#include <chrono>
#include <cstdint>

namespace machine {

class TimeSource {
  public:
    enum class Kind { real, virtual_time };

    static TimeSource real() { return TimeSource(Kind::real); }
    static TimeSource virtual_time() { return TimeSource(Kind::virtual_time); }

    Kind kind() const { return kind_; }
    bool is_virtual() const { return kind_ == Kind::virtual_time; }

    uint64_t now_us() const {
        if (is_virtual()) return virtual_us_;
        return held_ ? held_us_ : real_now_us();
    }
    uint64_t now_ms() const { return now_us() / 1000; }
    // now_us() when it is a plain load (virtual time, or real time held); false when the
    // host's clock would have to be read.
    bool stored_now_us(uint64_t& now) const {
        if (!is_virtual() && !held_) return false;
        now = is_virtual() ? virtual_us_ : held_us_;
        return true;
    }

    // Virtual time only: moves the clock forward to `t` (never back). Real time ignores it.
    void advance_to_us(uint64_t t) {
        if (is_virtual() && t > virtual_us_) virtual_us_ = t;
    }
    void advance_by_us(uint64_t d) { advance_to_us(now_us() + d); }

    // Real time: now_us() gives the moment of the hold while the Held lives.
    class Held {
      public:
        explicit Held(TimeSource& time) : time_(time) {
            time_.held_us_ = time_.real_now_us();
            time_.held_ = !time_.is_virtual();
        }
        ~Held() { time_.held_ = false; }
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;

      private:
        TimeSource& time_;
    };

  private:
    explicit TimeSource(Kind kind);
    uint64_t real_now_us() const;
    Kind kind_;
    std::chrono::steady_clock::time_point start_;
    uint64_t virtual_us_ = 0;
    bool held_ = false;
    uint64_t held_us_ = 0;
};

}  // namespace machine
