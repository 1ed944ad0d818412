// The multi-event wait as a guest sees it: the mask, the timer, messages arriving while it
// waits, keys and presses with their words, the button condition and the mouse rectangles.
#include <gmock/gmock.h>

#include "desktop/desktop.h"
#include "frontends/session/scheduler.h"
#include "tests/desktop_events/test_guest.h"

namespace guest_test {
namespace {

using ::testing::ElementsAre;
using Wait = TestGuest::Wait;

using desktop::EV_BUTTON, desktop::EV_KEY, desktop::EV_MESSAGE, desktop::EV_MOUSE1;
using desktop::EV_TIMER;
// The mouse rectangle event is left out, so tests about rectangles ask for it themselves.
constexpr int16_t ALL = EV_KEY | EV_BUTTON | EV_MESSAGE | EV_TIMER;
// The frame takes one pixel at the left, right and bottom and 21 at the top: 100 + 21 = 121, and
// 122 - 22 = 100 for the height.
constexpr desktop::Rect OUTER{100, 100, 200, 122};  // work area {101, 121, 198, 100}

// `run` loads a guest that performs a number of waits and notes each answer; the test then creates
// input or moves the clock and services the guest again. An empty `answers` means that the guest
// is still in its first wait. The members are public because plain functions that take a
// `WaitTest&`, such as the `arrive` steps below, have to reach them.
class WaitTest : public ::testing::Test {
  public:
    machine::Machine machine;
    desktop::Desktop desk{machine};
    session::Scheduler turns{desk};
    TestGuest guest{machine};
    desktop::Application& host = desk.add_host_application("host");
    // One row for each wait that ended: the events, mouse x and y, buttons, shift state, key word
    // and click count. When a message came, its first word follows as an eighth entry.
    std::vector<std::vector<int16_t>> answers;
    int16_t guest_window = 0;
    desktop::Message redraw;

    // The guest attaches, optionally opens a tool window, then waits `n` times with `w`;
    // `halfway`, if given, runs before the wait n / 2.
    void run(Wait w, int n = 1, bool with_window = false, void (*halfway)(WaitTest&) = nullptr) {
        // The settings are captured by value because the body usually outlives this call: it
        // blocks in a wait, `run` returns, and a later service resumes it. References to the
        // parameters would dangle by then.
        guest.load([=, this](TestGuest& g) {
            g.call(desktop::OP_APP_ATTACH, {}, 1);
            if (with_window) {
                guest_window = g.call(desktop::OP_WIN_CREATE, {0x0B, 0, 19, 640, 381}, 1);
                g.call(desktop::OP_WIN_OPEN, {guest_window, OUTER.x, OUTER.y, OUTER.w, OUTER.h}, 1);
                // Taking this message here keeps it from ending the first wait under test, which
                // may also ask for messages.
                g.wait({.mask = EV_MESSAGE});  // the new window's redraw
                redraw = g.message();
            }
            for (int i = 0; i < n; ++i) {
                // With six waits this runs when `i` is 3, after three answers and before the
                // fourth. With a single wait, 1 / 2 is 0 and it runs before that one.
                if (halfway && i == n / 2) halfway(*this);
                g.wait(w);
                answers.push_back(g.last);
                if (g.last[0] & EV_MESSAGE) answers.back().push_back(g.message().words[0]);
            }
        });
        // One service carries the guest to its first wait that cannot be answered yet, or to its
        // end if none blocks.
        turns.service_guest();
    }
    bool waiting() { return !machine.guest_finished(); }
};

TEST_F(WaitTest, ATimerOfZeroAnswersAtOnce) {
    // No clock movement follows, so the answer must already have come during the service inside
    // `run`.
    run({.mask = ALL, .timer_ms = 0});
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0][0], EV_TIMER);
}

TEST_F(WaitTest, ATimerEndsOnTime) {
    run({.mask = ALL, .timer_ms = 500});
    EXPECT_TRUE(answers.empty());
    // One millisecond short of the limit must not end the wait, and the next one must, which pins
    // the end to exactly 500.
    turns.run_for_ms(499);
    EXPECT_TRUE(answers.empty());
    turns.run_for_ms(1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0][0], EV_TIMER);
}

TEST_F(WaitTest, WithoutTheTimerInTheMaskTimeDoesNotEndTheWait) {
    // The same zero that ends a wait at once when the timer is asked for has no effect here,
    // because `EV_TIMER` is missing from the mask.
    run({.mask = EV_KEY, .timer_ms = 0});
    turns.run_for_ms(60000);
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(waiting());
}

TEST_F(WaitTest, AMessageArrivingWhileWaitingIsDelivered) {
    run({.mask = ALL, .timer_ms = 60000});
    desktop::Message m{{100, host.id, 7, 8, 9, 10, 11, 12}};
    ASSERT_TRUE(desk.send(host.id, desk.guest()->id, m));
    turns.service_guest();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0][0], EV_MESSAGE);
    // All the message's words are compared, read from the guest's own buffer, so a delivery that
    // was cut short or shifted would fail.
    EXPECT_EQ(guest.message(), m);
}

TEST_F(WaitTest, AKeyComesWithItsWordAndShiftState) {
    run({.mask = ALL, .timer_ms = 60000});
    desk.input().press_key(0x1C0D, 0x0004);
    turns.service_guest();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0][0], EV_KEY);
    EXPECT_EQ(answers[0][4], 0x0004);
    EXPECT_EQ(answers[0][5], 0x1C0D);
}

TEST_F(WaitTest, AKeyGoesToTheAppOnTopNotToTheWaitingGuest) {
    // The guest needs a window in this test, because the owner of the top window decides where a
    // key goes.
    run({.mask = ALL, .timer_ms = 60000}, 1, true);
    const int16_t other = desk.windows().create(host.id, 0x0B, {});
    // Opening the host's window puts it above the guest's. The guest stays in its wait, but the
    // next key goes into the host's queue.
    desk.change_windows(
        [&](desktop::WindowManager& m) {
            return m.open(other, {300, 200, 200, 100});
        },
        other);
    desk.input().press_key(0x1E61);
    turns.service_guest();
    EXPECT_TRUE(answers.empty());
    ASSERT_EQ(host.input.size(), 1u);
    EXPECT_EQ(host.input.front().key, 0x1E61);
    // Once the guest's window is on top again, keys are its.
    desk.change_windows([&](desktop::WindowManager& m) { return m.bring_to_top(guest_window); });
    desk.input().press_key(0x1F73);
    turns.service_guest();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0][5], 0x1F73);
}

TEST_F(WaitTest, EventsOutsideTheMaskWaitTheirTurn) {
    // Two waits are asked for so that the guest goes on waiting after the first answer. The key
    // then has a second chance to be taken wrongly, and must still be queued at the end.
    run({.mask = EV_MESSAGE}, 2);
    desk.input().press_key(0x1E61);
    turns.service_guest();
    EXPECT_TRUE(answers.empty());
    desk.send(host.id, desk.guest()->id, {{50}});
    turns.service_guest();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0][0], EV_MESSAGE);
    EXPECT_EQ(desk.guest()->input.size(), 1u) << "the key is still queued";
}

TEST_F(WaitTest, EverythingReadyIsReportedTogether) {
    // With nothing else pending, the timer is reported alone; this is the contrast to the combined
    // answer below.
    run({.mask = ALL, .timer_ms = 0}, 1);
    EXPECT_EQ(answers.at(0)[0], EV_TIMER);
    answers.clear();
    run({.mask = ALL, .timer_ms = 60000}, 1);
    desk.send(host.id, desk.guest()->id, {{50}});
    desk.input().press_key(0x1E61);
    // Both were queued before the guest ran again.
    turns.service_guest();
    ASSERT_EQ(answers.size(), 1u);
    // The two bits come in one answer, so a guest must test each bit and not compare the events
    // word with a single value.
    EXPECT_EQ(answers[0][0], EV_KEY | EV_MESSAGE);
}

TEST_F(WaitTest, ALeftPressInTheWorkAreaIsAButtonEvent) {
    run({.mask = ALL, .timer_ms = 60000}, 1, true);
    // The redraw message carries the window handle and then the work area, not the outer rectangle
    // that was given when the window was opened.
    EXPECT_EQ(redraw, (desktop::Message{{20, 0, 0, guest_window, 101, 121, 198, 100}}));
    // 150,150 lies in the work area, which covers x 101 to 298 and y 121 to 220. The last argument
    // is the shift state, which comes back as the fifth answer word.
    desk.input().press_button(150, 150, 0x0001);
    turns.service_guest();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_THAT(answers[0], ElementsAre(EV_BUTTON, 150, 150, 1, 0x0001, 0, 1));
}

TEST_F(WaitTest, PressesThatDoNotMatchTheButtonStateAreDropped) {
    run({.mask = ALL, .timer_ms = 60000}, 1, true);
    // The wait's default button mask and state are both 1, so a press of button 2 does not meet
    // them. Unlike a key outside the mask, such a press is thrown away, as the empty queue at the
    // end shows.
    desk.input().press_button(150, 150, 0, 1, 2);  // the right button
    turns.service_guest();
    EXPECT_TRUE(answers.empty());
    desk.input().press_button(160, 170);
    turns.service_guest();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0][1], 160);
    EXPECT_TRUE(desk.guest()->input.empty()) << "the right press is gone";
}

// A double click satisfies both waits, but the count reported is limited by the wait: two clicks
// answer 1 when one was asked for and 2 when two were.
TEST_F(WaitTest, ClicksAreCountedUpToWhatTheWaitAsks) {
    run({.mask = EV_BUTTON, .clicks = 1}, 1, true);
    desk.input().press_button(150, 150, 0, 2);
    turns.service_guest();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0][6], 1);
    answers.clear();
    run({.mask = EV_BUTTON, .clicks = 2}, 1, true);
    desk.input().press_button(150, 150, 0, 2);
    turns.service_guest();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0][6], 2);
}

TEST_F(WaitTest, APressOnTheDesktopsOwnPartsIsNoButtonEvent) {
    run({.mask = EV_BUTTON | EV_KEY}, 1, true);
    // None of these points is in the work area: 10,5 is outside the window near the top of the
    // screen, 105,105 and 150,110 are in its frame above y 121, and 500,300 is beyond its right
    // and bottom edges.
    for (auto [x, y] : {std::pair{10, 5}, {105, 105}, {150, 110}, {500, 300}}) {
        desk.input().press_button(static_cast<int16_t>(x), static_cast<int16_t>(y));
        turns.service_guest();
    }
    EXPECT_TRUE(answers.empty());
}

TEST_F(WaitTest, TheMouseRectanglesWatchEnteringAndLeaving) {
    // The mouse starts inside the rectangle, so the wait for leaving has to block. The move to
    // 130,140 stays inside and must not end it.
    desk.input().move_mouse(120, 120);
    run({.mask = EV_MOUSE1, .rect1 = {1, 100, 100, 50, 50}});  // leaving
    desk.input().move_mouse(130, 140);
    turns.service_guest();
    EXPECT_TRUE(answers.empty());
    desk.input().move_mouse(300, 300);
    turns.service_guest();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0][0], EV_MOUSE1);
    EXPECT_EQ(answers[0][1], 300);
    answers.clear();
    // The mouse is still at 300,300 from the first half, so the condition for entering is not met
    // yet and this wait blocks too.
    run({.mask = EV_MOUSE1, .rect1 = {0, 100, 100, 50, 50}});  // entering
    EXPECT_TRUE(answers.empty());
    // 100 + 50 - 1 = 149 is the last column and row that belong to the rectangle, so this checks
    // its far edge.
    desk.input().move_mouse(149, 149);
    turns.service_guest();
    ASSERT_EQ(answers.size(), 1u);
}

// A guest polling with a timer of 0 is answered at once, poll after poll; what arrives
// between two polls is reported by the next one and those after it, as any wait would: asked
// events with the timer, the rest left queued. With the call log off, as every front-end runs,
// a poll repeated while nothing changed is answered by a shorter way: both must agree.
TEST_F(WaitTest, RepeatedPollsReportWhatArrivesBetweenThem) {
    using Answer = std::vector<int16_t>;
    // `arrive` is a plain function pointer so that it can be passed to `run` as `halfway`; its
    // lambdas therefore capture nothing and reach the desktop through their argument.
    struct Case {
        const char* what;
        Wait wait;
        void (*arrive)(WaitTest&);
        std::vector<Answer> after;  // the three polls after it arrived
        std::size_t left_queued;
    };
    // The answer when nothing but the timer is ready: 20,30 is where the mouse is put before each
    // run.
    const Answer timer{EV_TIMER, 20, 30, 0, 0, 0, 0};
    // Two kinds of news are told apart. The mouse position and the shift state are conditions, so
    // all three later polls report them. A key or message is taken from its queue by the poll that
    // reports it, and the following polls show the timer alone. A key outside the mask is not
    // reported and remains queued.
    const std::vector<Case> cases = {
        {"the mouse enters an asked rectangle",
         {.mask = EV_TIMER | EV_MOUSE1, .rect1 = {0, 100, 100, 50, 50}},
         [](WaitTest& t) { t.desk.input().move_mouse(120, 130); },
         {Answer{EV_MOUSE1 | EV_TIMER, 120, 130, 0, 0, 0, 0},
          Answer{EV_MOUSE1 | EV_TIMER, 120, 130, 0, 0, 0, 0},
          Answer{EV_MOUSE1 | EV_TIMER, 120, 130, 0, 0, 0, 0}},
         0},
        {"a key not asked for",
         {.mask = EV_TIMER | EV_MESSAGE},
         [](WaitTest& t) { t.desk.input().press_key(0x1E61); },
         {timer, timer, timer},
         1},
        {"a key asked for",
         {.mask = EV_TIMER | EV_KEY},
         [](WaitTest& t) { t.desk.input().press_key(0x1E61); },
         {Answer{EV_KEY | EV_TIMER, 20, 30, 0, 0, 0x1E61, 0}, timer, timer},
         0},
        {"a message",
         {.mask = ALL},
         [](WaitTest& t) { t.desk.send(t.host.id, t.desk.guest()->id, {{50}}); },
         {Answer{EV_MESSAGE | EV_TIMER, 20, 30, 0, 0, 0, 0, 50}, timer, timer},
         0},
        {"the shift keys",
         {.mask = EV_TIMER},
         [](WaitTest& t) { t.desk.input().set_shift_state(0x0003); },
         {Answer{EV_TIMER, 20, 30, 0, 3, 0, 0}, Answer{EV_TIMER, 20, 30, 0, 3, 0, 0},
          Answer{EV_TIMER, 20, 30, 0, 3, 0, 0}},
         0},
    };
    // `WaitTest` leaves the test body undefined and cannot be created by itself. This subclass
    // fills it in, so that each case gets a machine and desktop of its own and no queued input or
    // remembered poll carries over.
    struct Fresh : WaitTest {
        void TestBody() override {}
    };
    for (const bool logged : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (logged ? ", calls logged" : ""));
            Fresh t;
            // Logging is chosen before the guest runs, so that all six polls of a case are made
            // under the same setting.
            t.desk.set_call_logging(logged);
            t.desk.input().move_mouse(20, 30);
            t.run(c.wait, 6, false, c.arrive);
            // All six polls end within one service because their timer is 0. The count is asserted
            // because the ranges below step three rows into `answers`.
            ASSERT_EQ(t.answers.size(), 6u);
            EXPECT_EQ(std::vector<Answer>(t.answers.begin(), t.answers.begin() + 3),
                      std::vector<Answer>(3, timer));
            EXPECT_EQ(std::vector<Answer>(t.answers.begin() + 3, t.answers.end()), c.after);
            EXPECT_EQ(t.desk.guest()->input.size(), c.left_queued);
        }
}

TEST_F(WaitTest, TheTimerWaitWaitsItsTime) {
    bool done = false;
    guest.load([&](TestGuest& g) {
        g.call(desktop::OP_APP_ATTACH, {}, 1);
        // This is the separate timer call, not the multi-event wait; the first word carries the
        // 500 milliseconds.
        g.call(desktop::OP_WAIT_TIMER, {500, 0}, 1);
        done = true;
    });
    turns.service_guest();
    EXPECT_FALSE(done);
    turns.run_for_ms(500);
    EXPECT_TRUE(done);
}

}  // namespace
}  // namespace guest_test
