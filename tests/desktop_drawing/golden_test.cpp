// The look, compared pixel for pixel with two golden images: a typical form on a 16-colour
// screen, and the monochrome desktop with its menu open and two windows, the form in the top
// one. Run scripts/update-golden-images to write them anew after a deliberate change.
#include <gtest/gtest.h>

#include <cstdlib>

#include "desktop/desktop.h"
#include "desktop/objects/object_draw.h"
#include "desktop/screen/png.h"
#include "desktop/screen/screen_painter.h"
#include "tests/desktop_drawing/form_builder.h"

namespace drawing_test {
namespace {

using namespace desktop;

// Compares one area of the screen with a stored image. With ZOL_UPDATE_GOLDEN set, to whatever
// value, it writes the image and compares nothing, so such a run says nothing about the look. A
// failed ASSERT leaves only this function, which is why the tests call it last.
void expect_golden(const Screen& screen, Rect area, const std::string& name) {
    const std::string golden = std::string(GOLDEN_DIR) + "/" + name;
    if (std::getenv("ZOL_UPDATE_GOLDEN")) {
        ASSERT_EQ(write_png(screen, golden, area), std::nullopt);
        return;
    }
    const RgbImage expected = read_png(golden);
    ASSERT_EQ(expected.error, "");
    const RgbImage actual = screen_image(screen, area);
    // The sizes must agree before the loop below, which indexes both pixel lists by the length of
    // the actual one.
    ASSERT_EQ(actual.width, expected.width);
    ASSERT_EQ(actual.height, expected.height);
    std::size_t differ = 0;
    for (std::size_t i = 0; i < actual.pixels.size(); ++i)
        differ += actual.pixels[i] != expected.pixels[i];
    if (differ != 0) {
        // The differing picture goes to the temporary folder under the same name, so the two can
        // be laid side by side and the golden image stays as it was.
        const std::string mine = ::testing::TempDir() + name;
        write_png(screen, mine, area);
        ADD_FAILURE() << differ << " pixels differ from " << golden << "; this run's picture is "
                      << mine;
    }
}

TEST(Golden, TypicalFormOnSixteenColours) {
    machine::Machine machine;
    FormBuilder forms(machine);
    Tree tree(machine.memory(), typical_form(forms, 8, 8));
    Screen screen(4);
    draw_objects(screen, tree, 0, 8, SCREEN_RECT);
    EXPECT_TRUE(tree.problems().empty());
    // The form starts at 8, 8, so the area keeps 8 pixels before it and 12 after it, where the
    // root's shadow falls.
    expect_golden(screen, {0, 0, 208 + 16 + 4, 128 + 16 + 4}, "typical_form_16_colours.png");
}

TEST(Golden, MonochromeDesktopWithMenuAndWindows) {
    machine::Machine machine;
    Desktop desk(machine, DesktopConfig{1});
    FormBuilder forms(machine);
    const auto calc = forms.text(" Calculator ");
    const auto clock = forms.text(" Clock ");
    desk.add_menu_entry(1, "  Calculator");
    desk.add_menu_entry(1, "  Clock");
    desk.add_menu_entry(1, "  Print Spooler");
    WindowManager& w = desk.windows();
    const int16_t kind = WIN_HAS_TITLE | WIN_HAS_CLOSER | WIN_HAS_MOVER;
    const int16_t low = w.create(1, kind, WORK_AREA), high = w.create(1, kind, WORK_AREA);
    w.set_title(low, clock);
    w.set_title(high, calc);
    w.open(low, {300, 60, 200, 80});
    const Rect work = work_from_outer(kind, {360, 110, 210, 130});
    w.open(high, outer_from_work(kind, work));
    desk.menu_bar().open();
    ScreenPainter painter(desk);
    // The painter is not attached to the desktop here, so this single call has to come after the
    // windows and the menu are set up.
    painter.repaint_all();
    Tree tree(machine.memory(), typical_form(forms, work.x, work.y, false));
    // The painter leaves work areas to their owners, so the form is drawn by hand, clipped to each
    // visible part of the top window.
    for (const Rect& r : w.visible_work(high)) draw_objects(desk.display().screen(), tree, 0, 8, r);
    expect_golden(desk.display().screen(), SCREEN_RECT, "desktop_monochrome.png");
}

}  // namespace
}  // namespace drawing_test
