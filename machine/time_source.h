#pragma once
// The machine's one clock: microseconds since the machine started, either real (steady host
// time) or virtual (moved only by explicit advances, so tests and scripts never sleep).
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

    uint64_t now_us() const { return is_virtual() ? virtual_us_ : real_now_us(); }
    uint64_t now_ms() const { return now_us() / 1000; }

    // Virtual time only: moves the clock forward to `t` (never back). Real time ignores it.
    void advance_to_us(uint64_t t);
    void advance_by_us(uint64_t d) { advance_to_us(now_us() + d); }

  private:
    explicit TimeSource(Kind kind);
    uint64_t real_now_us() const;
    Kind kind_;
    std::chrono::steady_clock::time_point start_;
    uint64_t virtual_us_ = 0;
};

}  // namespace machine
