// The tool windows' scenario as a script of the headless runner, with the real tools.
#include <gtest/gtest.h>

#include <sstream>

#include "frontends/script/runner.h"

namespace {

TEST(ToolWindowScript, CalculatorOpensAlignedIsToppedMovedClosedAndReopened) {
    std::ostringstream out, err;
    const int code =
        script::run_script_file(ZOL_SHELL_WINDOWS_DIR "/calculator_window.zol", {}, out, err);
    EXPECT_EQ(code, 0) << err.str() << "\n--- transcript ---\n" << out.str();
}

}  // namespace
