// The desktop's own drawing as windows come and go: frames where windows are, the background
// where they were, and work areas left to their owners.
#include <gtest/gtest.h>

#include "desktop/desktop.h"
#include "desktop/screen/png.h"
#include "desktop/screen/screen_painter.h"

namespace drawing_test {
namespace {

using namespace desktop;

class Painting : public ::testing::Test {
  protected:
    machine::Machine machine;
    Desktop desk{machine, DesktopConfig{1}};
    ScreenPainter painter{desk};
    Application& owner = desk.add_host_application("owner");
    static constexpr int16_t KIND = WIN_HAS_TITLE | WIN_HAS_CLOSER | WIN_HAS_MOVER;
    static constexpr Rect OUTER{100, 100, 200, 120};

    void SetUp() override {
        painter.repaint_all();
        desk.set_painter(&painter);
    }
    void TearDown() override { desk.set_painter(nullptr); }
    Screen& screen() { return desk.display().screen(); }
    // The background pattern's pixels inside a rectangle, as the empty desktop has them.
    bool shows_background(Rect r) {
        Screen empty(1);
        Painter p(empty, SCREEN_RECT);
        p.pattern(SCREEN_RECT, desktop_pattern(), BLACK, WHITE);
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                if (screen().at(x, y) != empty.at(x, y)) return false;
        return true;
    }
};

TEST_F(Painting, AWindowGetsItsFrameAndGivesTheBackgroundBackWhenItCloses) {
    EXPECT_TRUE(shows_background(OUTER));
    int16_t handle = 0;
    desk.change_windows([&](WindowManager& w) {
        handle = w.create(owner.id, KIND, WORK_AREA);
        return w.open(handle, OUTER);
    });
    EXPECT_EQ(screen().at(OUTER.x, OUTER.y + 50), BLACK);  // the left border
    const Rect bar = title_bar_of(KIND, OUTER);
    const int even = bar.y + (bar.y & 1);  // the lines lie on the screen's even rows
    EXPECT_EQ(screen().at(bar.x + bar.w - 2, even), BLACK);  // the top window's lined bar
    EXPECT_EQ(screen().at(bar.x + bar.w - 2, even + 1), WHITE);
    const Rect work = work_from_outer(KIND, OUTER);
    EXPECT_TRUE(shows_background(work));  // left to its owner, who has not drawn yet

    desk.change_windows([&](WindowManager& w) { return w.close(handle); });
    EXPECT_TRUE(shows_background(OUTER));
}

TEST_F(Painting, ALowerWindowsFrameIsCutByTheWindowAbove) {
    int16_t low = 0, high = 0;
    desk.change_windows([&](WindowManager& w) {
        low = w.create(owner.id, KIND, WORK_AREA);
        high = w.create(owner.id, KIND, WORK_AREA);
        return w.open(low, OUTER) && w.open(high, {150, 150, 200, 120});
    });
    // The high window's work area covers the low window's bottom right corner.
    const Rect high_work = work_from_outer(KIND, {150, 150, 200, 120});
    EXPECT_TRUE(shows_background(
        {static_cast<int16_t>(high_work.x + 1), static_cast<int16_t>(high_work.y + 1), 40, 40}));
    // The low window is no longer on top: its title bar is plain.
    const Rect bar = title_bar_of(KIND, OUTER);
    const int even = bar.y + (bar.y & 1);
    EXPECT_EQ(screen().at(bar.x + bar.w - 2, even), WHITE);
}

TEST_F(Painting, AScreenshotIsThePictureOnTheScreen) {
    std::string error;
    const std::string path = ::testing::TempDir() + "painting_screenshot.png";
    ASSERT_TRUE(painter.screenshot(path, error)) << error;
    const RgbImage read = read_png(path);
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.pixels, screen_image(screen()).pixels);
    EXPECT_FALSE(painter.screenshot("/nonexistent-folder/x.png", error));
    EXPECT_NE(error, "");
}

}  // namespace
}  // namespace drawing_test
