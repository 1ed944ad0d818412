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
    EXPECT_GT(r.dialogs, 0u);
    EXPECT_EQ(r.printers_seen_to,
              1u);  // paper for the slow printer  // the file selector was opened and answered
    RecordProperty("steps", static_cast<int>(r.steps));
}

// A quarter of a day on a monochrome screen, where the alarm switch is disabled while off.
TEST(Soak, AMorningInMonochrome) {
    SoakConfig config;
    config.seed = 1987;
    config.minutes = 6 * 60;
    config.colour_planes = 1;
    const SoakResult r = run_soak_day(config);
    EXPECT_EQ(r.failure, "");
    EXPECT_EQ(r.minutes_checked, 6u * 60u + 1u);
    EXPECT_GT(r.bells, 0u);
}

}  // namespace
}  // namespace soak_test
