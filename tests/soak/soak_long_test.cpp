// Longer days for `make soak`: several seeds, a busy user (five steps a minute) and more
// print requests. Not part of `make test`.
#include <gtest/gtest.h>

#include "tests/soak/soak_day.h"

namespace soak_test {
namespace {

class LongSoak : public ::testing::TestWithParam<uint32_t> {};

TEST_P(LongSoak, ABusyDay) {
    SoakConfig config;
    config.seed = GetParam();
    config.steps_per_minute = 5.0;
    config.print_requests_per_hour = 6;
    const SoakResult r = run_soak_day(config);
    EXPECT_EQ(r.failure, "");
    EXPECT_EQ(r.minutes_checked, 24u * 60u + 1u);
    std::printf(
        "seed %u: %llu steps, %llu jobs, %llu bells, %llu clock settings, %llu dialogs\n",
        GetParam(), static_cast<unsigned long long>(r.steps),
        static_cast<unsigned long long>(r.jobs_sent), static_cast<unsigned long long>(r.bells),
        static_cast<unsigned long long>(r.clock_sets), static_cast<unsigned long long>(r.dialogs));
}

INSTANTIATE_TEST_SUITE_P(Seeds, LongSoak, ::testing::Range(1u, 6u));

}  // namespace
}  // namespace soak_test
