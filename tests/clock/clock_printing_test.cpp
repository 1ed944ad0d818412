// The Clock while jobs print: the loop ticks the Clock only in one printing pass in 16000
// (every 4 s or so), so a job that ends just after a minute began must not leave the Clock
// showing the old minute until the next minute's timer, nor miss an alarm in that minute.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "accessory/clock/clock.h"
#include "accessory/clock/clock_form.h"
#include "accessory/spooler/spool_internal.h"
#include "accessory/spooler/spooler.h"
#include "desktop/protocol.h"
#include "frontends/print_service/print_requester.h"
#include "frontends/session/session.h"
#include "tests/support/temp_folder.h"

namespace clock_test {
namespace {

namespace fs = std::filesystem;
using machine::printer::Condition;
using machine::printer::ScheduledFault;

class ClockWhilePrinting : public ::testing::Test {
  protected:
    ClockWhilePrinting() {
        fs::create_directory(dir_ / "drive");
        std::ofstream(dir_ / "drive" / "X.TXT") << "x";
    }
    ~ClockWhilePrinting() override { session_.reset(); }
    // 9:00:00 at machine time 0; LPT1 off line until 0.3 s into 9:01.
    void start() {
        session::SessionOptions o;
        o.dos.drive_c = dir_ / "drive";
        o.dos.start_date = machine::dos::DosDate{2026, 12, 22};
        o.dos.start_time = machine::dos::DosTime{9, 0, 0, 0};
        o.printers.ports[0].sink = {host::SinkSpec::Kind::file, (dir_ / "lpt1.prn").string()};
        o.printers.ports[0].faults.push_back(
            ScheduledFault{Condition::off_line, std::nullopt, 0, 60'300'000});
        session_.emplace(std::move(o));
        session_->start();
        ASSERT_TRUE(desk().input().choose_menu_entry(clock_menu_id));
        turns().service_guest();
        ASSERT_NE(clock_window, 0);
    }
    desktop::Desktop& desk() { return session_->desktop(); }
    session::Scheduler& turns() { return session_->scheduler(); }
    std::string minute_shown() const { return std::string(clock_texts[1], 2); }
    // A raw one-character job at 9:00:30, which prints once LPT1 is back; queued at 9:00:31.
    void queue_at_half_past() {
        turns().run_until(30'000'000);
        print_service::PrintRequester requester(desk());
        ASSERT_EQ(requester.send({"C:\\X.TXT", 0, 1, true, false}), "");
        turns().run_until(31'000'000);
        ASSERT_EQ(spool_count, 1);
    }
    void print_across_the_minute() {
        queue_at_half_past();
        turns().run_until(59'000'000);
        ASSERT_EQ(spool_count, 1);
        ASSERT_EQ(minute_shown(), "00");
        turns().run_until(61'500'000);
        // Done at 9:01:00.3, between the full passes of 9:00:58 and 9:01:02.
        ASSERT_EQ(spool_count, 0);
    }

    // Ten keys 600 ms apart: the Clock's half-second waits in the passes they make.
    int half_second_waits_while_typing() {
        desk().clear_calls();
        for (int key = 0; key < 10; ++key) {
            desk().input().press_key('x');
            turns().run_for_ms(600);
        }
        int waits = 0;
        for (const auto& call : desk().calls())
            waits += call.opcode == desktop::OP_WAIT_TIMER && call.in[0] == 500;
        return waits;
    }

    test_support::TempFolder temp_;
    fs::path dir_ = temp_.path();
    std::optional<session::Session> session_;
};

TEST_F(ClockWhilePrinting, AJobEndingAsAMinuteBeginsLeavesTheNewMinuteShown) {
    start();
    print_across_the_minute();
    EXPECT_EQ(minute_shown(), "01");
}

TEST_F(ClockWhilePrinting, AlarmInTheMinuteAJobEndsRings) {
    start();
    alarm_on = 1, alarm_hour = 9, alarm_minute = 1;
    const uint64_t before = session_->dos().bells();
    print_across_the_minute();
    EXPECT_GT(session_->dos().bells(), before);
}

// Each key makes a full pass, and while a job is queued that pass carries the timer too; the
// Clock shows the time again (and waits its half second) only when the minute has changed.
TEST_F(ClockWhilePrinting, KeysWhilePrintingAreAnsweredWithinOnePass) {
    start();
    queue_at_half_past();
    // The first pass shows the time; the others go on at once.
    EXPECT_LE(half_second_waits_while_typing(), 1);
    EXPECT_EQ(minute_shown(), "00");
    turns().run_until(61'500'000);  // the minute changes while the job is still queued
    EXPECT_EQ(minute_shown(), "01");
}

// The job being printed taken away while LPT1 is off line: the queue is empty but its form
// feed is owed, and the loop polls as it does while printing. The Clock is paced the same way.
TEST_F(ClockWhilePrinting, AnOwedFormFeedPacesTheClockLikeAQueuedJob) {
    start();
    queue_at_half_past();
    spool_form[SPOOL_FIRST_LINE].state = OS_SELECTED;
    spool_button(SPOOL_DELETE);
    ASSERT_EQ(spool_count, 0);
    ASSERT_EQ(spool_work(), 1);
    EXPECT_LE(half_second_waits_while_typing(), 1);
    EXPECT_EQ(spool_work(), 1);  // still owed: LPT1 is back at 9:01:00.3
    EXPECT_EQ(minute_shown(), "00");
    turns().run_until(61'500'000);
    EXPECT_EQ(spool_work(), 0);
    EXPECT_EQ(minute_shown(), "01");
}

}  // namespace
}  // namespace clock_test
