// The Calculator in a running desktop: its window opened from the accessory menu, keys typed
// and keypad keys clicked through the event loop, the display drawn on the screen, and the
// reset when the accessory entry is closed.
#include <string>
#include <vector>

#include "accessory/calculator/calc_state.h"
#include "accessory/calculator/calculator.h"
#include "frontends/session/session.h"
#include "tests/calculator/calc_fixture.h"

namespace calc_test {
namespace {

// Runs each test against its own session, whose start-up and menu choice have already put the
// Calculator's window on the desktop. The helpers hand one key or button press to the desktop and
// then let the guest run, so the checks that follow see its effect. Results are read in two ways:
// from the accessory's own variables, and from the screen's pixels under an object of its form.
class SessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        s_.desktop().set_call_logging(false);
        s_.start();
        ASSERT_TRUE(s_.desktop().input().choose_menu_entry(calc_menu_id));
        s_.scheduler().run_for_ms(1000);
        // A fatal failure here keeps the test body from running, so no test types or clicks
        // without a window.
        ASSERT_NE(calc_window, 0);
    }
    void type(const std::string& chars) {
        for (char ch : chars) {
            s_.desktop().input().press_key(static_cast<uint8_t>(ch));
            s_.scheduler().service_guest();
        }
    }
    // Objects are placed relative to the root, object 0, so its position is added; with the root
    // at x 100, an object at 8 that is 24 wide is pressed at 120.
    void click(int16_t object) {
        int16_t x = calc_form[0].x, y = calc_form[0].y;
        const FormObject& o = calc_form[object];
        s_.desktop().input().press_button(static_cast<int16_t>(x + o.x + o.width / 2),
                                          static_cast<int16_t>(y + o.y + o.height / 2));
        s_.scheduler().service_guest();
    }
    // Pixels go row by row in a fixed order, so two results for one object are equal only if every
    // pixel is.
    std::vector<uint8_t> pixels_of(int16_t object) {
        const FormObject& root = calc_form[0];
        const FormObject& o = calc_form[object];
        std::vector<uint8_t> pixels;
        for (int y = 0; y < o.height; ++y) {
            for (int x = 0; x < o.width; ++x) {
                pixels.push_back(
                    s_.desktop().display().screen().at(root.x + o.x + x, root.y + o.y + y));
            }
        }
        return pixels;
    }

    session::Session s_;
};

TEST_F(SessionTest, TypedSumIsDrawn) {
    EXPECT_EQ(display(), "0");
    const auto zero = pixels_of(CALC_DISPLAY);
    type("12+3=");
    EXPECT_EQ(display(), "15");
    EXPECT_NE(pixels_of(CALC_DISPLAY), zero);
    type("C");
    EXPECT_EQ(pixels_of(CALC_DISPLAY), zero);
}

TEST_F(SessionTest, PrefixesThroughTheEventLoop) {
    const auto blank = pixels_of(CALC_INDICATOR);
    type("7m+");
    EXPECT_EQ(indicator(), 'm');
    EXPECT_NE(pixels_of(CALC_INDICATOR), blank);
    // The memory outlasts "c": 2 times the recalled 7 gives 14.
    type("c2*mr=");
    EXPECT_EQ(display(), "14");
    type("ex5\\");  // the "e" prefix is spent on the "x"
    EXPECT_EQ(display(), "-5");
    type("mc");
    EXPECT_EQ(indicator(), ' ');
    EXPECT_EQ(pixels_of(CALC_INDICATOR), blank);
}

TEST_F(SessionTest, ClickedKeys) {
    // The numbers are indexes into calc_form, not key codes.
    for (int16_t key : {18, 15, 19, 27}) click(key);  // 2 + 3 =
    EXPECT_EQ(display(), "5");
    click(CALC_INDICATOR);  // no action of its own
    EXPECT_EQ(display(), "5");
}

TEST_F(SessionTest, ClosingTheEntryResetsMemory) {
    type("5m+");
    ASSERT_EQ(indicator(), 'm');
    s_.desktop().close_accessories();
    s_.scheduler().service_guest();
    EXPECT_EQ(calc_window, 0);
    EXPECT_EQ(indicator(), ' ');
    EXPECT_EQ(calc_memory.sign_exp, 0);
    ASSERT_TRUE(s_.desktop().input().choose_menu_entry(calc_menu_id));
    s_.scheduler().run_for_ms(1000);
    // Recalling the reset memory gives 0 + 1 = 1; a surviving 5 would give 6.
    type("mr+1=");
    EXPECT_EQ(display(), "1");
}

// Start-up runs 0 * 0 = before any window exists.
TEST(StartUpTest, FirstComputation) {
    // A session of its own, since the fixture would already have opened the window.
    session::Session s;
    s.desktop().set_call_logging(false);
    s.start();
    EXPECT_EQ(calc_state, CALC_RESULT);
    EXPECT_EQ(pending_op, KEY_EQUALS);
    EXPECT_EQ(second_operand, 1);
    EXPECT_EQ(equals_last, 1);
    EXPECT_EQ(calc_acc.sign_exp, 64);
    EXPECT_EQ(calc_operand.sign_exp, 63);
    EXPECT_EQ(calc_result.sign_exp, 63);
    EXPECT_EQ(entry(), "0");
    EXPECT_EQ(display(), "0");
}

}  // namespace
}  // namespace calc_test
