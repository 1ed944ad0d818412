// The dispatcher, message by message: the desktop calls it makes, what it hands the tools and
// the windows it leaves open. The fake forms' roots lie at (240, 90, 160, 200) for the
// Calculator, (6, 42, 200, 40) for the Clock and (6, 261, 240, 120) for the Print Spooler; the
// fake frame puts the outer rectangle 1 pixel left of and 20 above the work area.
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "accessory/calculator/calculator.h"
#include "accessory/clock/clock.h"
#include "accessory/forms/object_tree.h"
#include "accessory/shell/shell_state.h"
#include "accessory/spooler/spooler.h"
#include "tests/shell_windows/window_fixture.h"

namespace windows_test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Lines = std::vector<std::string>;

// Word 0 of the message is its code. Word 3 names the window in the window messages, and word 4
// the menu entry in codes 40 and 41.
struct DispatchCase {
    const char* name;
    int open;  // the tools' windows open before the message
    std::array<int16_t, 8> message;
    std::vector<desktop::Rect> visible;  // the windows' lists of visible rectangles
    // A value of -1 stands for a desktop with no window left.
    int16_t next_handle;                 // what win_create answers
    Lines calls;
    Lines tools;
    std::array<int16_t, 3> after;  // calc_window, clock_window, spool_window
};

// The test framework finds this by its name and prints the case's name in a failure, in place of
// the bytes of the struct.
void PrintTo(const DispatchCase& c, std::ostream* os) {
    *os << c.name;
}

// The root at 240, 90 gives an outer rectangle at 239, 70, and the frame adds 2 to the width and
// 21 to the height: 160x200 becomes 162x221. Then x goes up to the next multiple of 16. The busy
// mouse form 2 is set before the growing box and the arrow 0 comes back after the window is open.
const Lines calc_opens = {
    "win_create 11 0 19 640 381",
    "win_set 9 title \" Calculator \"",
    "win_calc 0 11 240 90 160 200",
    "win_calc 1 11 240 70 162 221",  // outer x 239 goes up to 240
    "mouse_form 2",
    "box_grow 16 0 32 16 240 70 162 221",
    "win_open 9 240 70 162 221",
    "mouse_form 0",
};
// The Clock's root at x 6 gives an outer x of 5, and rounding goes up to 16, not to the nearer 0.
// The height is 40 + 21 = 61.
const Lines clock_opens = {
    "win_create 11 0 19 640 381",
    "win_set 9 title \" Clock \"",
    "win_calc 0 11 6 42 200 40",
    "win_calc 1 11 16 22 202 61",  // outer x 5 goes up to 16
    "mouse_form 2",
    "box_grow 16 0 32 16 16 22 202 61",
    "win_open 9 16 22 202 61",
    "mouse_form 0",
};
// Here the outer y is 261 - 20 = 241 and the size 240 + 2 by 120 + 21. Only x is aligned; y stays
// as calculated.
const Lines spool_opens = {
    "win_create 11 0 19 640 381",
    "win_set 9 title \" Print Spooler \"",
    "win_calc 0 11 6 261 240 120",
    "win_calc 1 11 16 241 242 141",
    "mouse_form 2",
    "box_grow 16 0 32 16 16 241 242 141",
    "win_open 9 16 241 242 141",
    "mouse_form 0",
};
// The outer rectangle is asked for while the window still exists, because the shrinking box needs
// it after the close. The window is deleted last.
Lines closes(int16_t handle, const std::string& outer) {
    const std::string h = std::to_string(handle);
    return {"mouse_form 2",   "win_get " + h + " 5",
            "win_close " + h, "box_shrink 16 0 32 16 " + outer,
            "mouse_form 0",   "win_delete " + h};
}

// A redraw draws where the message's rectangle meets each visible one: 250..300 by 100..150 meets
// {240, 90, 30, 30} in 250, 100, 20, 20, misses the second and meets the third in 260, 120, 40,
// 30. A zero width or height ends the list, so the rectangles after it are not drawn. Code 22
// closes one window through the desktop. Code 41 makes no desktop calls and forgets all three
// handles, but resets only the tool named by the entry. In the print request 0x12 arrives as 18,
// and the reply goes to 4, the value of word 1.
const DispatchCase cases[] = {
    // clang-format off
    {"OpenCalculator", NONE, {40, 0, 0, 0, CALC_MENU}, {}, 9, calc_opens, {"calc_reset"},
     {9, 0, 0}},
    {"OpenClock", NONE, {40, 0, 0, 0, CLOCK_MENU}, {}, 9, clock_opens, {}, {0, 9, 0}},
    {"OpenSpooler", CALC_OPEN, {40, 0, 0, 0, SPOOL_MENU}, {}, 9, spool_opens, {}, {5, 0, 9}},
    {"OpenWithNoWindowFreeLeavesTheToolClosed", NONE, {40, 0, 0, 0, CALC_MENU}, {}, -1,
     {"win_create 11 0 19 640 381"}, {}, {0, 0, 0}},
    {"ChoosingAnOpenToolTopsItWithoutReset", ALL_OPEN, {40, 0, 0, 0, CALC_MENU}, {}, 9,
     {"win_set 5 10 0 0 0 0"}, {}, {5, 6, 7}},
    {"OpenForAnotherApplicationsEntry", NONE, {40, 0, 0, 0, 99}, {}, 9, {}, {}, {0, 0, 0}},
    {"RedrawClipsEachVisibleRectangle", CALC_OPEN, {20, 0, 0, CALC, 250, 100, 50, 50},
     {{240, 90, 30, 30}, {400, 90, 10, 10}, {260, 120, 100, 100}}, 9,
     {"mouse_form 256", "win_get 5 11", "obj_draw 0 8 250 100 20 20", "win_get 5 12",
      "win_get 5 12", "obj_draw 0 8 260 120 40 30", "win_get 5 12", "mouse_form 257"},
     {}, {5, 0, 0}},
    {"RedrawListEndsAtAZeroWidth", SPOOL_OPEN, {20, 0, 0, SPOOL, 0, 0, 640, 400},
     {{10, 300, 20, 20}, {10, 320, 0, 20}, {10, 340, 20, 20}}, 9,
     {"mouse_form 256", "win_get 7 11", "obj_draw 0 8 10 300 20 20", "win_get 7 12",
      "mouse_form 257"}, {}, {0, 0, 7}},
    {"RedrawListEndsAtAZeroHeight", SPOOL_OPEN, {20, 0, 0, SPOOL, 0, 0, 640, 400},
     {{10, 320, 20, 0}, {10, 340, 20, 20}}, 9,
     {"mouse_form 256", "win_get 7 11", "mouse_form 257"}, {}, {0, 0, 7}},
    {"RedrawOfTheClockRefreshesItsFieldsEvenWhenNothingMeets", CLOCK_OPEN,
     {20, 0, 0, CLOCK, 100, 50, 10, 10}, {{0, 0, 5, 5}}, 9,
     {"mouse_form 256", "win_get 6 11", "win_get 6 12", "mouse_form 257"},
     {"clock_show_fields"}, {0, 6, 0}},
    {"RedrawOfAnotherWindowIsIgnored", ALL_OPEN, {20, 0, 0, 42, 0, 0, 640, 400},
     {{0, 0, 640, 400}}, 9, {}, {}, {5, 6, 7}},
    {"RedrawOfWindowZeroWhileTheClockIsClosed", NONE, {20, 0, 0, 0, 0, 0, 640, 400},
     {{0, 0, 640, 400}}, 9, {}, {}, {0, 0, 0}},
    {"Topped", ALL_OPEN, {21, 0, 0, CLOCK}, {}, 9, {"win_set 6 10 0 0 0 0"}, {}, {5, 6, 7}},
    {"ToppedWhateverWindowItIs", ALL_OPEN, {21, 0, 0, 42}, {}, 9, {"win_set 42 10 0 0 0 0"},
     {}, {5, 6, 7}},
    {"ClosedCalculatorIsReset", ALL_OPEN, {22, 0, 0, CALC}, {}, 9,
     closes(CALC, "239 70 162 221"), {"calc_reset"}, {0, 6, 7}},
    {"ClosedClockGoesBackToTimeMode", ALL_OPEN, {22, 0, 0, CLOCK}, {}, 9,
     closes(CLOCK, "5 22 202 61"), {"clock_mode_reset"}, {5, 0, 7}},
    {"ClosedSpoolerOnlyForgetsItsWindow", ALL_OPEN, {22, 0, 0, SPOOL}, {}, 9,
     closes(SPOOL, "5 241 242 141"), {}, {5, 6, 0}},
    {"ClosedForWindowZeroMatchesNoClosedTool", NONE, {22, 0, 0, 0}, {}, 9,
     closes(0, "0 0 0 0"), {}, {0, 0, 0}},
    {"MovedIsAlignedAndKeepsYAndSize", CALC_OPEN, {28, 0, 0, CALC, 7, 51, 300, 222}, {}, 9,
     {"win_set 5 5 16 51 300 222", "win_get 5 4"}, {}, {5, 0, 0}},
    {"MovedAnotherWindow", CALC_OPEN, {28, 0, 0, 42, 20, 51, 300, 222}, {}, 9,
     {"win_set 42 5 32 51 300 222", "win_get 42 4"}, {}, {5, 0, 0}},
    {"AccessoryCloseOfTheCalculator", ALL_OPEN, {41, 0, 0, 0, CALC_MENU}, {}, 9, {},
     {"calc_reset", "calc_memory_clear_indicator"}, {0, 0, 0}},
    {"AccessoryCloseOfTheClock", ALL_OPEN, {41, 0, 0, 0, CLOCK_MENU}, {}, 9, {},
     {"clock_mode_reset"}, {0, 0, 0}},
    {"AccessoryCloseOfTheSpoolerLeavesPrintingAlone", ALL_OPEN, {41, 0, 0, 0, SPOOL_MENU}, {}, 9,
     {}, {}, {0, 0, 0}},
    {"PrintRequestIsHandedOnAndAnswered", NONE, {100, 4, 0x12, 11, 0x0200, 0x2000, 2, 1}, {}, 9,
     {}, {"spool_request 11 2 1 18", "spool_reply 4"}, {0, 0, 0}},
    {"OtherCodesAreIgnored", ALL_OPEN, {55, 0, 0, CALC, 1, 2, 3, 4}, {}, 9, {}, {}, {5, 6, 7}},
    // clang-format on
};

class Dispatch : public WindowTest, public ::testing::WithParamInterface<DispatchCase> {};

// The windows and the desktop's answers are prepared first, because deliver runs the whole
// dispatch before it returns.
TEST_P(Dispatch, CallsTheDesktopAndTheToolsAndLeavesTheWindows) {
    const DispatchCase& c = GetParam();
    open_tools(c.open);
    fake_desk().visible = c.visible;
    fake_desk().next_handle = c.next_handle;
    deliver(c.message);
    EXPECT_THAT(dispatch_lines(desk()), ElementsAreArray(c.calls));
    EXPECT_THAT(fake_tools::trace(), ElementsAreArray(c.tools));
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_THAT((std::array<int16_t, 3>{calc_window, clock_window, spool_window}),
                ElementsAreArray(c.after));
    // The code word must be 0 afterwards even for messages that are ignored; a code left in the
    // buffer could be taken for a new message.
    EXPECT_EQ(message_buffer.word[0], 0);
    EXPECT_TRUE(session_.machine().faults().empty());
}

INSTANTIATE_TEST_SUITE_P(Messages, Dispatch, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The form moves with the alignment: the outer x goes from 5 up to 16, and the work area begins
// one pixel further in, at 17. The y stays 42 because it is not aligned.
TEST_F(WindowTest, OpeningPutsTheFormIntoTheAlignedWorkArea) {
    deliver({40, 0, 0, 0, CLOCK_MENU});
    const FormObject& root = *tree_objects(clock_tree);
    EXPECT_EQ(root.x, 17);
    EXPECT_EQ(root.y, 42);
    EXPECT_EQ(root.width, 200);
    EXPECT_EQ(root.height, 40);
    EXPECT_EQ(fake_desk().windows[NEW_WINDOW].title, " Clock ");
    EXPECT_TRUE(fake_desk().windows[NEW_WINDOW].open);
}

TEST_F(WindowTest, AMovedWindowTakesItsFormAlong) {
    open_tools(ALL_OPEN);
    // The outer rectangle asks for more room than the form has: 300x222 would leave 298x201
    // inside. Only the position is taken over, with y at 51 + 20 = 71.
    deliver({28, 0, 0, SPOOL, 7, 51, 300, 222});
    const FormObject& root = *tree_objects(spool_tree);
    EXPECT_EQ(root.x, 17);  // the work area of the outer rectangle at x 16
    EXPECT_EQ(root.y, 71);
    EXPECT_EQ(root.width, 240);  // the size stays the form's own
    EXPECT_EQ(root.height, 120);
    // The other tools are open as well, so this shows that only the form of the named window
    // moves.
    const FormObject& other = *tree_objects(calc_tree);
    EXPECT_EQ(other.x, 240);
}

// The position lives in the form's root, which code 41 leaves alone while it sets the handle to 0.
// The next opening calculates its window from that root.
TEST_F(WindowTest, ReopensWhereItWasAfterTheAccessoryWasClosed) {
    deliver({40, 0, 0, 0, CALC_MENU});
    deliver({28, 0, 0, NEW_WINDOW, 100, 60, 162, 221});
    deliver({41, 0, 0, 0, CALC_MENU});
    ASSERT_EQ(calc_window, 0);
    deliver({40, 0, 0, 0, CALC_MENU});
    // The log holds only the last delivery, so index 2 is the first win_calc of the second
    // opening, after win_create and win_set.
    const Lines lines = dispatch_lines(desk());
    ASSERT_GE(lines.size(), 3u);
    // The move to outer x 100 was aligned to 112, so the work area starts at 113, and y is 60 + 20
    // = 80.
    EXPECT_EQ(lines[2], "win_calc 0 11 113 80 160 200");  // x 100 went up to 112
    // The second win_create hands out the next handle, so the tool must have stored the new one
    // and not kept the old.
    EXPECT_EQ(calc_window, NEW_WINDOW + 1);
    EXPECT_THAT(fake_tools::trace(), ElementsAre("calc_reset"));
}

// The redraw stops after 1024 rectangles, however many the desktop still offers. Without that
// limit an endless list would hold the accessory in the loop with the mouse hidden.
TEST_F(WindowTest, ARectangleListThatNeverEndsStillEndsTheRedraw) {
    open_tools(CALC_OPEN);
    // Each rectangle lies wholly inside the redrawn area, so each one fetched is drawn and the
    // draws count the rounds of the loop.
    fake_desk().visible.assign(5000, {250, 100, 10, 10});
    deliver({20, 0, 0, CALC, 0, 0, 640, 400});
    const Lines lines = dispatch_lines(desk());
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "obj_draw 0 8 250 100 10 10"), 1024);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "mouse_form 257");  // the mouse comes back
}

// A failed win_create leaves the handle at 0, the same as a closed tool. The next choice therefore
// runs the full opening and does not try to top a window that was never made.
TEST_F(WindowTest, AToolLeftClosedForWantOfAWindowOpensOnTheNextChoice) {
    fake_desk().next_handle = -1;
    deliver({40, 0, 0, 0, SPOOL_MENU});
    EXPECT_EQ(spool_window, 0);
    fake_desk().next_handle = NEW_WINDOW;
    deliver({40, 0, 0, 0, SPOOL_MENU});
    EXPECT_EQ(spool_window, NEW_WINDOW);
    // The calls equal those of a first opening, so the failed attempt left no trace in the form's
    // position.
    EXPECT_EQ(dispatch_lines(desk()), spool_opens);
}

}  // namespace
}  // namespace windows_test
