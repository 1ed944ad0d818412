// The Calculator through a headless script, as a user drives it: the entry chosen from the
// Desk menu, a sum typed, the display read back with `show Calculator`.
#include <gmock/gmock.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "frontends/script/runner.h"
#include "tests/support/script_run.h"

namespace {

using ::testing::HasSubstr;

using script_run::run;
using script_run::ScriptRun;

TEST(CalcScenario, TypedSumShowsOnTheDisplay) {
    const ScriptRun r =
        run("menu Calculator\n"
            "key 12.5+3=\n"
            "expect text Calculator 1 \"          15.5\"\n"
            "show Calculator\n"
            "key m+c7*mr=\n"
            "expect text Calculator 1 \"         108.5\"\n"
            "expect faults 0\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("window \"Calculator\" open"));
    EXPECT_THAT(r.out, HasSubstr(" 1 type 22 state 0x00 flags 0x00"));
    EXPECT_THAT(r.out, HasSubstr("\"          15.5\""));
    EXPECT_EQ(r.err, "");
}

TEST(CalcScenario, ClickedKeysAndError) {
    const ScriptRun r =
        run("menu Calculator\n"
            "click Calculator 13\n"  // 5
            "click Calculator 10\n"  // /
            "click Calculator 22\n"  // 0
            "click Calculator 27\n"  // =
            "expect text Calculator 1 \"        error\"\n"
            "click Calculator 3\n"  // C
            "expect text Calculator 1 \"             0\"\n");
    EXPECT_EQ(r.code, 0) << r.err;
}

}  // namespace
