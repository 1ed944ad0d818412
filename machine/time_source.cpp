/*
 * Fixes the clock's zero at construction and measures real host time from it.
 */
#include "machine/time_source.h"

namespace machine {

TimeSource::TimeSource(Kind kind) : kind_(kind), start_(std::chrono::steady_clock::now()) {}

uint64_t TimeSource::real_now_us() const {
    const auto elapsed = std::chrono::steady_clock::now() - start_;
    // The steady clock never runs back, so the count is never negative; part microseconds are cut,
    // 1999 ns giving 1.
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
}

}  // namespace machine
