// Start-up as the desktop sees it, and the shape of a pass that has work.
#include <gmock/gmock.h>

#include "accessory/clock/clock.h"
#include "accessory/forms/desk.h"
#include "accessory/forms/object_tree.h"
#include "tests/shell_loop/loop_fixture.h"

namespace loop_test {
namespace {

using ::testing::ElementsAre;

TEST_F(LoopTest, StartUpCallsTheDesktopInOrderWithTheirInputs) {
    session_.start();
    // attach, char_metrics, three menu entries, win_get(0, work area), mouse_form(arrow).
    EXPECT_THAT(opcodes(), ElementsAre(10, 77, 35, 35, 35, 104, 78));
    const auto& calls = desk().calls();
    for (int i = 2; i <= 4; ++i) EXPECT_EQ(calls[i].in, std::vector<int16_t>{app_id});
    EXPECT_EQ(calls[5].in, (std::vector<int16_t>{0, 4}));
    EXPECT_EQ(calls[6].in, std::vector<int16_t>{0});
    EXPECT_TRUE(calls[6].addr[0].is_null());

    ASSERT_EQ(desk().accessory_menu().size(), 3u);
    EXPECT_EQ(desk().accessory_menu()[0].text, "  Calculator");
    EXPECT_EQ(desk().accessory_menu()[1].text, "  Clock");
    EXPECT_EQ(desk().accessory_menu()[2].text, "  Print Spooler");
    EXPECT_EQ(calc_menu_id, desk().accessory_menu()[0].id);
    EXPECT_EQ(spool_menu_id, desk().accessory_menu()[2].id);
    EXPECT_EQ(colour_planes, desk().config().colour_planes);
    EXPECT_EQ(char_width, 8);
    EXPECT_EQ(char_height, 16);

    EXPECT_THAT(fake_tools::trace(),
                ElementsAre("calc_init_form", "clock_init_form", "spool_init_form", "calc_reset",
                            "calc_press 22", "calc_press 5", "calc_press 22", "calc_press 27"));
    EXPECT_EQ(calc_window, 0);
    EXPECT_EQ(clock_window, 0);
    EXPECT_EQ(spool_window, 0);
    EXPECT_EQ(top_window, 0);
    EXPECT_FALSE(machine().faults().size()) << machine().faults().all()[0].what;
}

// What an earlier session left in the data segment is gone after the load: the windows start
// closed and no window is on top.
TEST_F(LoopTest, AFreshLoadStartsWithTheWindowsClosed) {
    calc_window = 3, clock_window = 4, spool_window = 5, top_window = 4;
    session_.start();
    EXPECT_EQ(calc_window, 0);
    EXPECT_EQ(clock_window, 0);
    EXPECT_EQ(spool_window, 0);
    EXPECT_EQ(top_window, 0);
}

TEST_F(LoopTest, FormRootsGetTheirFirstPositions) {
    session_.start();
    // The fake forms are 160x200, 200x40 and 240x120; the work area is 640x381.
    const FormObject& calc = *tree_objects(calc_tree);
    EXPECT_EQ(calc.x, (640 - 160) / 2);
    EXPECT_EQ(calc.y, (desk_area.h - 200) / 2);
    const FormObject& clock = *tree_objects(clock_tree);
    EXPECT_EQ(clock.x, 6);
    EXPECT_EQ(clock.y, 42);
    const FormObject& spool = *tree_objects(spool_tree);
    EXPECT_EQ(spool.x, 6);
    EXPECT_EQ(spool.y, desk_area.h - 120);
}

TEST_F(LoopTest, TheWaitAsksForKeysButtonsMessagesAndTheTimer) {
    fake_tools::settings().timer_interval_ms = 61234;  // > 16 bits, to see both words
    session_.start();
    turns().run_for_ms(61234);
    const auto* wait = last_call(desktop::OP_WAIT_EVENTS);
    ASSERT_NE(wait, nullptr);
    std::vector<int16_t> expected(16, 0);
    expected[0] = 0x33;  // key, button, message, timer
    expected[1] = 1;     // one click
    expected[2] = 1;     // of the left button
    expected[3] = 1;     // going down
    expected[14] = static_cast<int16_t>(61234 & 0xffff);
    expected[15] = 0;
    EXPECT_EQ(wait->in, expected);
}

TEST_F(LoopTest, APassWithWorkHoldsTheScreenAroundItsHandlers) {
    start_and_settle();  // one timer-only pass, no jobs: processed fully
    EXPECT_EQ(fake_tools::count("clock_tick"), 1);
    // After the wait: update begin, top window, (clock tick), top window, update end.
    const auto ops = opcodes();
    const std::vector<int16_t> tail(ops.end() - 5, ops.end());
    EXPECT_THAT(tail, ElementsAre(25, 107, 104, 104, 107));
    EXPECT_EQ(desk().calls()[desk().calls().size() - 4].in, std::vector<int16_t>{1});
    EXPECT_EQ(desk().calls().back().in, std::vector<int16_t>{0});
    EXPECT_EQ(desk().update_brackets(), 1u);
    EXPECT_FALSE(desk().screen_held());
}

TEST_F(LoopTest, AZeroTopWindowIsStoredAsMinusOne) {
    start_and_settle();
    EXPECT_EQ(top_window, -1);
    answers().top = 7;
    turns().run_for_ms(60000);
    EXPECT_EQ(top_window, 7);
}

}  // namespace
}  // namespace loop_test
