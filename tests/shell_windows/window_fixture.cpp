/*
 * Starts the accessory on the fake window services and fixes the handles and form positions that
 * the cases calculate with. The fakes go in before the session starts, so that start-up already
 * runs against them. Opening tools writes the state directly, while delivering a message goes
 * through the event loop.
 */
#include "tests/shell_windows/window_fixture.h"

#include "accessory/calculator/calculator.h"
#include "accessory/clock/clock.h"
#include "accessory/forms/object_tree.h"
#include "accessory/spooler/spooler.h"

namespace windows_test {

namespace {

// The tool's handle and the fake's record must agree, so both are set here. The Calculator's root
// {240, 90, 160, 200} gets the outer rectangle {239, 70, 162, 221}.
void open_one(int16_t& handle, int16_t value, FarAddr tree) {
    handle = value;
    const FormObject& root = *tree_objects(tree);
    fake_desk().windows[value] = {true, outer_of_work({root.x, root.y, root.width, root.height}),
                                  ""};
}

}  // namespace

void WindowTest::SetUp() {
    fake_tools::reset();
    install_fake_windows(desk());
    session_.start();
    ASSERT_EQ(calc_menu_id, CALC_MENU);
    ASSERT_EQ(clock_menu_id, CLOCK_MENU);
    ASSERT_EQ(spool_menu_id, SPOOL_MENU);
    // The positions the cases are worked out from: start-up's places for the fake forms.
    const auto at = [](FarAddr tree) {
        const FormObject& r = *tree_objects(tree);
        return std::array<int16_t, 4>{r.x, r.y, r.width, r.height};
    };
    ASSERT_EQ(at(calc_tree), (std::array<int16_t, 4>{240, 90, 160, 200}));
    ASSERT_EQ(at(clock_tree), (std::array<int16_t, 4>{6, 42, 200, 40}));
    ASSERT_EQ(at(spool_tree), (std::array<int16_t, 4>{6, 261, 240, 120}));
}

void WindowTest::open_tools(int open) {
    if (open & CALC_OPEN) open_one(calc_window, CALC, calc_tree);
    if (open & CLOCK_OPEN) open_one(clock_window, CLOCK, clock_tree);
    if (open & SPOOL_OPEN) open_one(spool_window, SPOOL, spool_tree);
}

void WindowTest::deliver(std::array<int16_t, 8> words) {
    desk().clear_calls();
    fake_tools::trace().clear();
    desktop::Message m;
    m.words = words;
    // Sending queues the message; the turn after it lets the accessory run.
    ASSERT_TRUE(desk().send(0, desk().guest()->id, m));
    turns().service_guest();
}

}  // namespace windows_test
