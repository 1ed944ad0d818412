// End to end under a real X server (Xvfb): zol opens its window, and what the window shows is
// the same picture the headless runner draws. Skipped where Xvfb is not installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "desktop/screen/png.h"

namespace {

namespace fs = std::filesystem;

bool have_xvfb() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

TEST(XvfbWindow, ShowsWhatTheHeadlessDesktopDraws) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    // A folder of this run's own: other runs of the suite may share the temporary folder.
    const fs::path dir =
        fs::path(::testing::TempDir()) / ("zol_xvfb_window_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "drive");
    fs::permissions(dir, fs::perms::owner_all);  // a runtime folder of the user's own
    const std::string zol = ZOL_PROGRAM;
    const std::string window = (dir / "window.png").string();
    const std::string headless = (dir / "headless.png").string();
    {
        std::ofstream script(dir / "shot.zol");
        script << "screenshot headless.png\n";  // beside the script
    }
    const std::string env = "SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR=" + dir.string() +
                            " LSAN_OPTIONS=suppressions=" LSAN_SUPPRESSIONS " ";
    const std::string drive = " --drive C=" + (dir / "drive").string();
    ASSERT_EQ(
        std::system((env + "xvfb-run -a " + zol + drive +
                     " --scale 1 --quit-after 1500 --window-shot " + window + " >/dev/null 2>&1")
                        .c_str()),
        0);
    ASSERT_EQ(std::system((zol + drive + " --headless --script " + (dir / "shot.zol").string() +
                           " >/dev/null")
                              .c_str()),
              0);
    const auto from_window = desktop::read_png(window);
    const auto from_headless = desktop::read_png(headless);
    ASSERT_TRUE(from_window.error.empty()) << from_window.error;
    ASSERT_TRUE(from_headless.error.empty()) << from_headless.error;
    ASSERT_EQ(from_window.width, 640);
    ASSERT_EQ(from_window.height, 400);
    EXPECT_TRUE(from_window.pixels == from_headless.pixels);
    fs::remove_all(dir);
}

}  // namespace
