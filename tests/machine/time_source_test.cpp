// The machine's clock: virtual time moves only when told; a held real clock gives one moment
// for the span of the hold and runs on after it.
#include <gtest/gtest.h>

#include "machine/time_source.h"

namespace {

using machine::TimeSource;

// Waits on the host's clock until it has moved (a bounded spin, no sleep).
void until_the_host_clock_moves(const TimeSource& real) {
    const uint64_t from = real.now_us();
    while (real.now_us() == from) {
    }
}

TEST(TimeSource, AHeldRealClockGivesTheMomentOfTheHoldUntilReleased) {
    TimeSource real = TimeSource::real();
    uint64_t held_at = 0;
    {
        const TimeSource::Held held(real);
        held_at = real.now_us();
        const TimeSource unheld = TimeSource::real();
        until_the_host_clock_moves(unheld);
        EXPECT_EQ(real.now_us(), held_at);
    }
    until_the_host_clock_moves(real);
    EXPECT_GT(real.now_us(), held_at);
}

TEST(TimeSource, VirtualTimeMovesOnlyWhenToldHeldOrNot) {
    TimeSource time = TimeSource::virtual_time();
    const TimeSource::Held held(time);
    EXPECT_EQ(time.now_us(), 0u);
    time.advance_by_us(250);
    EXPECT_EQ(time.now_us(), 250u);  // a hold is for real time only
    time.advance_to_us(100);         // never back
    EXPECT_EQ(time.now_us(), 250u);
}

}  // namespace
