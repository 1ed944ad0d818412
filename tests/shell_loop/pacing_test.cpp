// The printing pace: while jobs are queued the loop polls, printing in every timer-only pass,
// and processes one such pass in 16000 fully.
#include <gmock/gmock.h>

#include "accessory/spooler/spooler.h"
#include "tests/shell_loop/loop_fixture.h"

namespace loop_test {
namespace {

using ::testing::ElementsAre;

// Runs until `passes` printing passes have been made, and returns the pass numbers (counted
// from 0) that were processed fully, seen as the clock ticks that follow a printing step.
std::vector<int> full_printing_passes(session::Scheduler& turns, int passes) {
    while (fake_tools::count("spool_print_step") < passes) turns.run_for_ms(100);
    std::vector<int> full;
    int pass = -1;
    for (const auto& call : fake_tools::trace()) {
        if (call == "spool_print_step") ++pass;
        if (call == "clock_tick" && pass >= 0 && pass < passes) full.push_back(pass);
    }
    return full;
}

TEST_F(LoopTest, OnePrintingPassIn16000IsProcessedFullyAndTheCounterWraps) {
    start_and_settle();
    fake_tools::trace().clear();
    spool_count = 1;
    fake_tools::settings().timer_interval_ms = 0;
    const int passes = 65536 + 1600;
    // The first paced pass is full; then every 16000; after 65535 the counter wraps to 0, so
    // the next full pass comes 1536 passes after the one at 64000.
    EXPECT_THAT(full_printing_passes(turns(), passes),
                ElementsAre(0, 16000, 32000, 48000, 64000, 65536));
    EXPECT_EQ(fake_tools::count("spool_next_file"), 0);
    EXPECT_FALSE(desk().screen_held());
}

TEST_F(LoopTest, AFinishedFileMovesToTheNextOne) {
    start_and_settle();
    fake_tools::trace().clear();
    spool_count = 1;
    fake_tools::settings().timer_interval_ms = 0;
    fake_tools::settings().print_step_result = 0;
    while (fake_tools::count("spool_print_step") < 3) turns().run_for_ms(1);
    const auto& t = fake_tools::trace();
    ASSERT_GE(t.size(), 2u);
    EXPECT_EQ(t[0], "spool_print_step");
    EXPECT_EQ(t[1], "spool_next_file");
}

TEST_F(LoopTest, ATimerPassWithoutJobsPrintsNothing) {
    start_and_settle();
    turns().run_for_ms(5 * 60000);
    EXPECT_EQ(fake_tools::count("spool_print_step"), 0);
    EXPECT_EQ(fake_tools::count("clock_tick"), 6);
}

TEST_F(LoopTest, APassWithAnotherEventDoesNoPrintingStep) {
    start_and_settle();
    fake_tools::trace().clear();
    desk().clear_calls();
    spool_count = 1;
    fake_tools::settings().timer_interval_ms = 0;
    answers().top = 3;
    clock_window = 3;
    key(0x1E61);  // the key's pass, then polling passes
    int waits = 0;
    for (const auto& c : desk().calls()) waits += c.opcode == 25;
    EXPECT_EQ(fake_tools::count("clock_input 97"), 1);
    EXPECT_GT(waits, 1);
    EXPECT_EQ(fake_tools::count("spool_print_step"), waits - 1);
}

}  // namespace
}  // namespace loop_test

namespace loop_test {
namespace {

TEST_F(LoopTest, AWaitThatCanBeAnsweredAtOnceDoesNotSwitch) {
    start_and_settle();
    answers().top = 3;
    clock_window = 3;
    // Three keys queued while the accessory waits: one resume serves them all, and the
    // accessory gives control back once, in the wait after the last.
    for (uint16_t k : {0x1E61, 0x3062, 0x2E63}) {
        desktop::InputEvent e;
        e.key = k;
        desk().guest()->input.push_back(e);
    }
    const auto before = machine().switches();
    turns().service_guest();
    EXPECT_EQ(machine().switches() - before, 1u);
    EXPECT_EQ(fake_tools::count("clock_input"), 3);
}

TEST_F(LoopTest, PollingGivesTheHostATurnEveryFewPasses) {
    start_and_settle();
    spool_count = 1;
    fake_tools::settings().timer_interval_ms = 0;
    turns().run_for_ms(60000);  // the minute's wait, then polling
    const auto before = machine().switches();
    const int steps_before = fake_tools::count("spool_print_step");
    turns().run_for_ms(1000);
    const auto polls = fake_tools::count("spool_print_step") - steps_before;
    const auto per_turn = desk().config().polls_per_turn;
    // Each poll costs its virtual time; the last turn may run past the end by one turn.
    EXPECT_NEAR(polls, 1000 * 1000 / static_cast<int>(desk().config().poll_cost_us), per_turn + 1);
    EXPECT_NEAR(static_cast<double>(machine().switches() - before),
                static_cast<double>(polls) / (per_turn + 1), 2.0);
}

}  // namespace
}  // namespace loop_test
