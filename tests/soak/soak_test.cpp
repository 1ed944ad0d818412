// A virtual day of use, as CI runs it: one seed, a step a minute on average.
#include <gtest/gtest.h>

#include "tests/soak/soak_day.h"

namespace soak_test {
namespace {

TEST(Soak, AVirtualDayOfUse) {
    SoakConfig config;
    config.seed = 20261231;
    const SoakResult r = run_soak_day(config);
    EXPECT_EQ(r.failure, "");
    EXPECT_EQ(r.minutes_checked, 24u * 60u + 1u);
    EXPECT_EQ(r.calculator_checks, 24u);
    EXPECT_GT(r.steps, 1000u);
    EXPECT_GT(r.bells, 0u);  // the alarm rang at least
    RecordProperty("steps", static_cast<int>(r.steps));
}

}  // namespace
}  // namespace soak_test
