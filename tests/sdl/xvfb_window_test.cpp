// End to end: zol opens its window under a real X server (Xvfb), and what the window shows is
// the same picture the headless runner draws (skipped where Xvfb is not installed); on a
// display out of reach it says so and starts nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "desktop/screen/png.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

bool have_xvfb() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

using test_support::read_file;

// A folder of this run's own: other runs of the suite may share the temporary folder.
fs::path private_folder(const std::string& name) {
    const fs::path dir = fs::path(::testing::TempDir()) / (name + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::permissions(dir, fs::perms::owner_all);  // a runtime folder of the user's own
    return dir;
}

// An X display number nobody serves on this machine.
int unserved_display() {
    for (int n = 90;; ++n)
        if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
            !fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
            return n;
}

TEST(WindowDisplay, OnlyADriverThatShowsAWindowIsChosenUnlessTheUserNamesOne) {
    const fs::path dir = private_folder("zol_display");
    const std::string display = ":" + std::to_string(unserved_display());
    struct Case {
        std::string driver;  // SDL_VIDEODRIVER; empty: unset
        int exit_code;
        std::string says;
    };
    const Case cases[] = {
        // SDL alone would fall back to its offscreen driver: a desktop nobody sees.
        {"", 1, "zol: cannot open a window on display " + display + ": no X server answers there"},
        {"offscreen", 0, ""},  // named by the user: taken
    };
    for (const Case& c : cases) {
        const std::string env =
            "env -u WAYLAND_DISPLAY " +
            (c.driver.empty() ? std::string("-u SDL_VIDEODRIVER") : "SDL_VIDEODRIVER=" + c.driver) +
            " DISPLAY=" + display + " SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR=" + dir.string() +
            " XDG_DATA_HOME=" + (dir / "data").string() +
            " LSAN_OPTIONS=print_suppressions=0:suppressions=" LSAN_SUPPRESSIONS " ";
        const int status = std::system((env + ZOL_PROGRAM + " --quit-after 200 >" +
                                        (dir / "out").string() + " 2>" + (dir / "err").string())
                                           .c_str());
        ASSERT_TRUE(WIFEXITED(status)) << c.driver;
        EXPECT_EQ(WEXITSTATUS(status), c.exit_code) << c.driver << ": " << read_file(dir / "err");
        if (c.exit_code == 0) continue;
        const std::string err = read_file(dir / "err");
        EXPECT_EQ(err.substr(0, err.find('\n')), c.says);
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        // Nothing started: no device lines, no print socket taken.
        EXPECT_EQ(read_file(dir / "out"), "");
        EXPECT_FALSE(fs::exists(dir / "zol-print.sock"));
    }
    fs::remove_all(dir);
}

TEST(XvfbWindow, ShowsWhatTheHeadlessDesktopDraws) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path dir = private_folder("zol_xvfb_window");
    fs::create_directories(dir / "drive");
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
