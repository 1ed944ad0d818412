// How long a host on real time may sleep: never while the guest has work, until its timer
// while it waits, and, while it polls the printers, until a busy printer takes characters
// again, a slow look at one that is off line, a quick one otherwise.
#include <gtest/gtest.h>

#include "accessory/spooler/spooler.h"
#include "frontends/session/scheduler.h"
#include "machine/printer/printers.h"
#include "tests/shell_loop/loop_fixture.h"

namespace loop_test {
namespace {

using machine::printer::Condition;

TEST_F(LoopTest, TheHostSleepsUntilTheTimerAndNotWhileInputWaits) {
    start_and_settle();
    const uint64_t now = machine().time().now_us();
    const auto deadline = turns().guest_deadline_us();
    ASSERT_TRUE(deadline);
    ASSERT_GT(*deadline, now);
    EXPECT_EQ(turns().sleep_us(), *deadline - now);

    desktop::InputEvent e;
    e.key = 0x1E61;
    desk().guest()->input.push_back(e);
    EXPECT_TRUE(turns().guest_has_work());
    EXPECT_EQ(turns().sleep_us(), 0u);
    turns().service_guest();
    EXPECT_FALSE(turns().guest_has_work());
    EXPECT_GT(turns().sleep_us(), 0u);
}

TEST_F(LoopTest, AGuestThatOnlyPollsLetsTheHostSleepBriefly) {
    start_and_settle();
    spool_count = 1;
    fake_tools::settings().timer_interval_ms = 0;
    turns().run_for_ms(60000);  // the minute's wait, then polling
    ASSERT_TRUE(turns().guest_ready());
    ASSERT_FALSE(turns().guest_has_work());
    EXPECT_FALSE(turns().guest_deadline_us());
    EXPECT_EQ(turns().sleep_us(), 1000u);  // no printer refused anything: look again soon
}

TEST(PrinterWake, TheNextLookFollowsWhatThePrinterLastAnswered) {
    struct Case {
        const char* name;
        uint32_t chars_per_second;
        Condition condition;
        bool print;            // a character offered, then the status asked, as the spooler does
        uint64_t expected_us;  // from time 0
    };
    const Case cases[] = {
        {"nothing offered yet", 0, Condition::ready, false, 1000},
        {"a character taken at full speed", 0, Condition::ready, true, 1000},
        {"a 100 cps printer busy with it", 100, Condition::ready, true, 10'000},
        {"off line", 0, Condition::off_line, true, 100'000},
        {"busy with no end in sight", 0, Condition::busy, true, 100'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        machine::Machine m;
        machine::printer::PrinterConfig config;
        config.ports[0].sink = {host::SinkSpec::Kind::file, "/dev/null"};
        config.ports[0].chars_per_second = c.chars_per_second;
        machine::printer::Printers printers(m, std::move(config));
        printers.port(0).set_condition(c.condition);
        if (c.print) {
            for (uint16_t ax : {uint16_t{'x'}, uint16_t{0x0200}}) {  // print AL, then status
                machine::Registers r;
                r.ax = ax;
                m.interrupt(0x17, r);
            }
        }
        EXPECT_EQ(session::printer_wake_us(printers, 0), c.expected_us);
    }
}

}  // namespace
}  // namespace loop_test
