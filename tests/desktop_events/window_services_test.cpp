// The window services as a guest calls them: handles, every field of win_get and win_set,
// the rectangle walk, win_calc, and calls about windows that are not the caller's.
#include <gmock/gmock.h>

#include "desktop/desktop.h"
#include "frontends/session/scheduler.h"
#include "tests/desktop_events/test_guest.h"

namespace guest_test {
namespace {

using desktop::Rect;
constexpr int16_t TOOL = 0x0B;
using desktop::WIN_FIRST_RECT, desktop::WIN_NEXT_RECT, desktop::WIN_OUTER, desktop::WIN_TITLE;
using desktop::WIN_TOP, desktop::WIN_WORK_AREA;

class WindowServices : public ::testing::Test {
  protected:
    machine::Machine machine;
    desktop::Desktop desk{machine};
    session::Scheduler turns{desk};
    TestGuest guest{machine};

    // Runs `body` as the guest after attaching; it must not wait.
    void as_guest(std::function<void(TestGuest&)> body) {
        // The body is copied into the guest's function, so the stored program does not depend on
        // this helper's parameter.
        guest.load([body](TestGuest& g) {
            g.call(desktop::OP_APP_ATTACH, {}, 1);
            body(g);
        });
        turns.service_guest();
        // The tests read their captured results right after this call, which makes sense only once
        // the body has run to its end.
        ASSERT_TRUE(machine.guest_finished());
    }
    // o0 is the call's own answer, so the rectangle starts at o1. It has to be copied before the
    // next call overwrites the array.
    static Rect rect_out(TestGuest& g) { return {g.out(1), g.out(2), g.out(3), g.out(4)}; }
    static Rect get(TestGuest& g, int16_t h, int16_t field) {
        g.call(desktop::OP_WIN_GET, {h, field}, 5);
        return rect_out(g);
    }
};

TEST_F(WindowServices, CreateGivesHandlesUntilTheSlotsRunOut) {
    std::vector<int16_t> handles;
    as_guest([&](TestGuest& g) {
        // The loop runs once more than there are slots, so the last create must fail with -1.
        // Deleting the third handle then frees one slot, and the create after it must get that
        // same handle, which makes WINDOW_SLOTS + 2 answers in all.
        for (int i = 0; i <= desktop::WINDOW_SLOTS; ++i)
            handles.push_back(g.call(desktop::OP_WIN_CREATE, {TOOL, 0, 19, 640, 381}, 1));
        g.call(desktop::OP_WIN_DELETE, {handles[2]}, 1);
        handles.push_back(g.call(desktop::OP_WIN_CREATE, {TOOL, 0, 19, 640, 381}, 1));
    });
    ASSERT_EQ(handles.size(), desktop::WINDOW_SLOTS + 2u);
    for (int i = 0; i < desktop::WINDOW_SLOTS; ++i) EXPECT_GT(handles[i], 0);
    EXPECT_EQ(handles[desktop::WINDOW_SLOTS], -1);
    EXPECT_EQ(handles.back(), handles[2]) << "a deleted handle is free again";
}

TEST_F(WindowServices, FieldsReadBackAsSet) {
    Rect outer, work, desk_work, top, title, moved_work, after_close_top;
    as_guest([&](TestGuest& g) {
        const int16_t h = g.call(desktop::OP_WIN_CREATE, {TOOL, 0, 19, 640, 381}, 1);
        // The title is given as two words, offset and segment, and they come back in the places of
        // x and y.
        g.call(desktop::OP_WIN_SET, {h, WIN_TITLE, 0x0123, 0x2000, 0, 0}, 1);
        g.call(desktop::OP_WIN_OPEN, {h, 64, 40, 200, 122}, 1);
        outer = get(g, h, WIN_OUTER);
        work = get(g, h, WIN_WORK_AREA);
        // Handle 0 stands for the desktop: it answers with the area below the menu bar, and also
        // tells which window is on top.
        desk_work = get(g, 0, WIN_WORK_AREA);
        top = get(g, 0, WIN_TOP);
        title = get(g, h, WIN_TITLE);
        // Moving the window must move its work area with it: 96 + 1 = 97 and 60 + 21 = 81, with
        // the size unchanged. Closing it leaves no window on top, which reads as 0.
        g.call(desktop::OP_WIN_SET, {h, WIN_OUTER, 96, 60, 200, 122}, 1);
        moved_work = get(g, h, WIN_WORK_AREA);
        g.call(desktop::OP_WIN_CLOSE, {h}, 1);
        after_close_top = get(g, 0, WIN_TOP);
    });
    EXPECT_EQ(outer, (Rect{64, 40, 200, 122}));
    EXPECT_EQ(work, (Rect{65, 61, 198, 100}));
    EXPECT_EQ(desk_work, desktop::WORK_AREA);
    EXPECT_EQ(top.x, 1);
    EXPECT_EQ(title.x, 0x0123);
    EXPECT_EQ(title.y, 0x2000);
    EXPECT_EQ(moved_work, (Rect{97, 81, 198, 100}));
    EXPECT_EQ(after_close_top.x, 0);
    EXPECT_TRUE(machine.faults().empty());
}

TEST_F(WindowServices, TheRectangleWalkEndsWithAnEmptyRectangle) {
    std::vector<Rect> walked;
    as_guest([&](TestGuest& g) {
        // Without any parts a window has just a 1-pixel border, so the lower one's work area is
        // 101,101 with size 298 by 198.
        const int16_t low = g.call(desktop::OP_WIN_CREATE, {0, 0, 19, 640, 381}, 1);
        const int16_t high = g.call(desktop::OP_WIN_CREATE, {0, 0, 19, 640, 381}, 1);
        g.call(desktop::OP_WIN_OPEN, {low, 100, 100, 300, 200}, 1);
        g.call(desktop::OP_WIN_OPEN, {high, 200, 150, 50, 50}, 1);
        for (Rect r = get(g, low, WIN_FIRST_RECT); r.w != 0 && r.h != 0;
             r = get(g, low, WIN_NEXT_RECT))
            walked.push_back(r);
        // Asking again after the walk has ended must give another empty rectangle, not start over
        // or fail.
        walked.push_back(get(g, low, WIN_NEXT_RECT));
    });
    // The upper window cuts the work area into four pieces that do not overlap: above, below, left
    // and right. The right one starts at 200 + 50 = 250 and runs to the work area's edge at 399,
    // so it is 149 wide.
    EXPECT_THAT(walked,
                ::testing::ElementsAre(Rect{101, 101, 298, 49}, Rect{101, 200, 298, 99},
                                       Rect{101, 150, 99, 50}, Rect{250, 150, 149, 50}, Rect{}));
}

TEST_F(WindowServices, CalcAndFind) {
    Rect outer, work;
    int16_t found = -5, nothing = -5;
    as_guest([&](TestGuest& g) {
        // A first word of 0 turns a work area into the outer rectangle and 1 does the reverse. The
        // frame adds 1 pixel at each side and the bottom and 21 at the top, so 100,100,200,100
        // becomes 99,79,202,122, and the second call must give the start back.
        g.call(desktop::OP_WIN_CALC, {0, TOOL, 100, 100, 200, 100}, 5);
        outer = rect_out(g);
        g.call(desktop::OP_WIN_CALC, {1, TOOL, outer.x, outer.y, outer.w, outer.h}, 5);
        work = rect_out(g);
        const int16_t h = g.call(desktop::OP_WIN_CREATE, {TOOL, 0, 19, 640, 381}, 1);
        g.call(desktop::OP_WIN_OPEN, {h, outer.x, outer.y, outer.w, outer.h}, 1);
        found = g.call(desktop::OP_WIN_FIND, {150, 150}, 1);
        // This point lies outside the window, and 0, the desktop's handle, is the answer there.
        nothing = g.call(desktop::OP_WIN_FIND, {600, 390}, 1);
    });
    EXPECT_EQ(outer, (Rect{99, 79, 202, 122}));
    EXPECT_EQ(work, (Rect{100, 100, 200, 100}));
    EXPECT_EQ(found, 1);
    EXPECT_EQ(nothing, 0);
}

TEST_F(WindowServices, AnotherApplicationsWindowOrAnUnusedHandleIsAFault) {
    desktop::Application& host = desk.add_host_application("host");
    // The window belongs to the host, so its handle is in use but not the guest's to change.
    // Handle 7 was never created, and handle 0 is the desktop, which cannot be brought to the top.
    const int16_t theirs = desk.windows().create(host.id, TOOL, {});
    desk.change_windows([&](desktop::WindowManager& m) {
        return m.open(theirs, {10, 30, 100, 100});
    });
    std::vector<int16_t> answers;
    as_guest([&](TestGuest& g) {
        answers.push_back(g.call(desktop::OP_WIN_CLOSE, {theirs}, 1));
        answers.push_back(g.call(desktop::OP_WIN_SET, {theirs, WIN_TOP, 0, 0, 0, 0}, 1));
        answers.push_back(g.call(desktop::OP_WIN_DELETE, {7}, 1));
        answers.push_back(g.call(desktop::OP_WIN_GET, {7, WIN_OUTER}, 5));
        answers.push_back(g.call(desktop::OP_WIN_SET, {0, WIN_TOP, 0, 0, 0, 0}, 1));
    });
    EXPECT_THAT(answers, ::testing::Each(0));
    // One fault for each refused call: none may pass silently, and none may be reported twice.
    EXPECT_EQ(machine.faults().size(), answers.size());
    EXPECT_TRUE(desk.windows().is_open(theirs)) << "nothing changed";
}

TEST_F(WindowServices, SendingToItselfArrivesAndAnUnknownDestinationIsAFault) {
    desktop::Message received;
    as_guest([&](TestGuest& g) {
        // The guest is already attached by as_guest(); attaching again is how the body learns its
        // own id.
        const int16_t me = g.call(desktop::OP_APP_ATTACH, {}, 1);
        const uint16_t at = g.message_buffer().offset;
        for (int i = 0; i < 8; ++i)
            machine.memory().write_word({static_cast<uint16_t>(at + 2 * i), TestGuest::SEGMENT},
                                        static_cast<uint16_t>(100 + i));
        g.call(desktop::OP_APP_SEND, {me, 16}, 1, {g.message_buffer()});
        g.call(desktop::OP_APP_SEND, {99, 16}, 1, {g.message_buffer()});
        // The buffer is cleared after sending, so the words checked at the end can only have come
        // through the message queue and not from what was left in memory. The message is already
        // waiting, so the wait below ends at once, as as_guest() requires.
        for (int i = 0; i < 8; ++i)
            machine.memory().write_word({static_cast<uint16_t>(at + 2 * i), TestGuest::SEGMENT}, 0);
        g.wait({.mask = 0x10});
        received = g.message();
    });
    EXPECT_EQ(received, (desktop::Message{{100, 101, 102, 103, 104, 105, 106, 107}}));
    ASSERT_EQ(machine.faults().size(), 1u);
    EXPECT_THAT(machine.faults().all()[0].what, ::testing::HasSubstr("unknown application 99"));
}

}  // namespace
}  // namespace guest_test

namespace desktop {
// GoogleTest finds this through the argument's namespace, so it has to be in the namespace of
// Rect. Failed comparisons then show the four numbers and not raw bytes.
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "{" << r.x << "," << r.y << "," << r.w << "," << r.h << "}";
}
}  // namespace desktop
