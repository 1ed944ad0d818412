/*
 * Measures real time from a steady-clock reading taken at construction, and moves virtual time
 * only on request.
 */
#include "machine/time_source.h"

namespace machine {

TimeSource::TimeSource(Kind kind) : kind_(kind), start_(std::chrono::steady_clock::now()) {}

uint64_t TimeSource::real_now_us() const {
    const auto elapsed = std::chrono::steady_clock::now() - start_;
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
}

void TimeSource::advance_to_us(uint64_t t) {
    // At 500, a target of 300 leaves the clock at 500.
    if (is_virtual() && t > virtual_us_) virtual_us_ = t;
}

}  // namespace machine
