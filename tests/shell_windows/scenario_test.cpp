// The tool windows with the real tools on the desktop's own window manager, driven as a user
// would: the Desk menu, presses on frames and drags of title bars.
#include <gtest/gtest.h>

#include <string>

#include "accessory/calculator/calculator.h"
#include "accessory/clock/clock.h"
#include "accessory/forms/desk.h"
#include "accessory/forms/object_tree.h"
#include "accessory/forms/windows.h"
#include "accessory/spooler/spooler.h"
#include "desktop/windows/window_frame.h"
#include "frontends/session/session.h"

namespace {

using desktop::Rect;

class ToolWindowScenario : public ::testing::Test {
  protected:
    void SetUp() override { session_.start(); }
    void TearDown() override {
        for (const auto& f : session_.machine().faults().all())
            ADD_FAILURE() << "fault (" << f.source << "): " << f.what;
    }
    desktop::Desktop& desk() { return session_.desktop(); }
    session::Scheduler& turns() { return session_.scheduler(); }

    void choose(const std::string& text) {
        int16_t id = 0;
        for (const auto& entry : desk().accessory_menu())
            if (entry.text == text) id = entry.id;
        ASSERT_NE(id, 0) << "no menu entry \"" << text << "\"";
        ASSERT_TRUE(desk().input().choose_menu_entry(id));
        turns().service_guest();
    }
    const desktop::Window& window(int16_t handle) {
        const desktop::Window* w = desk().windows().find(handle);
        EXPECT_NE(w, nullptr) << "window " << handle;
        static const desktop::Window none{};
        return w ? *w : none;
    }
    // A point inside r.
    static std::pair<int16_t, int16_t> middle(Rect r) {
        return {static_cast<int16_t>(r.x + r.w / 2), static_cast<int16_t>(r.y + r.h / 2)};
    }
    static Rect root_of(FarAddr tree) {
        const FormObject& root = *tree_objects(tree);
        return {root.x, root.y, root.width, root.height};
    }

    static session::SessionOptions at_a_fixed_time() {
        session::SessionOptions options;
        options.dos.start_date = machine::dos::DosDate{1986, 3, 7};
        options.dos.start_time = machine::dos::DosTime{9, 5, 0, 0};
        return options;
    }
    session::Session session_{at_a_fixed_time()};
};

TEST_F(ToolWindowScenario, CalculatorOpensAlignedIsToppedMovedAndClosed) {
    // Where start-up put the Calculator's form: in the middle of the desk area.
    const Rect placed = root_of(calc_tree);
    EXPECT_EQ(placed.x, (desk_area.w - placed.w) / 2);
    EXPECT_EQ(placed.y, (desk_area.h - placed.h) / 2);

    desk().clear_calls();
    choose("  Calculator");
    ASSERT_NE(calc_window, 0);
    const desktop::Window& calc = window(calc_window);
    Rect expected = desktop::outer_from_work(TOOL_WINDOW_KIND, placed);
    expected.x = align_x16(expected.x);
    EXPECT_EQ(calc.outer, expected);
    EXPECT_EQ(calc.outer.x % 16, 0);
    EXPECT_TRUE(calc.open);
    EXPECT_EQ(calc.kind, TOOL_WINDOW_KIND);
    EXPECT_EQ(desk().memory().read_text(calc.title, 40).text, " Calculator ");
    EXPECT_EQ(desk().windows().top(), calc_window);
    // The form follows the aligned window: its root is the work area.
    EXPECT_EQ(root_of(calc_tree), calc.work());
    // The desktop asked for the new window's contents; they were drawn inside its work area.
    int draws = 0;
    for (const auto& c : desk().calls()) {
        if (c.opcode != OP_OBJ_DRAW) continue;
        ++draws;
        const Rect clip{c.in[2], c.in[3], c.in[4], c.in[5]};
        EXPECT_GE(clip.x, calc.work().x);
        EXPECT_GE(clip.y, calc.work().y);
        EXPECT_LE(clip.x + clip.w, calc.work().x + calc.work().w);
        EXPECT_LE(clip.y + clip.h, calc.work().y + calc.work().h);
    }
    EXPECT_GE(draws, 1);

    // Another tool comes on top; a press on the Calculator's title bar tops it again.
    choose("  Clock");
    ASSERT_NE(clock_window, 0);
    EXPECT_EQ(desk().windows().top(), clock_window);
    const auto [bar_x, bar_y] = middle(desktop::mover_of(calc.kind, calc.outer));
    desk().input().press_button(bar_x, bar_y);
    turns().service_guest();
    EXPECT_EQ(desk().windows().top(), calc_window);

    // Dragged by 37 and 23 pixels: x goes onto the grid, y stays as dragged.
    const Rect before = calc.outer;
    desk().input().drag(bar_x, bar_y, static_cast<int16_t>(bar_x + 37),
                        static_cast<int16_t>(bar_y + 23));
    turns().service_guest();
    EXPECT_EQ(calc.outer.x, align_x16(static_cast<int16_t>(before.x + 37)));
    EXPECT_EQ(calc.outer.y, before.y + 23);
    EXPECT_EQ(calc.outer.w, before.w);
    EXPECT_EQ(calc.outer.h, before.h);
    EXPECT_EQ(root_of(calc_tree), calc.work());

    // The closer: the window goes, its handle is given back, the form keeps its place.
    const int16_t handle = calc_window;
    const Rect last = calc.work();
    const auto [closer_x, closer_y] = middle(desktop::closer_of(calc.kind, calc.outer));
    desk().input().press_button(closer_x, closer_y);
    turns().service_guest();
    EXPECT_EQ(calc_window, 0);
    EXPECT_EQ(desk().windows().find(handle), nullptr);
    EXPECT_EQ(desk().windows().top(), clock_window);
    EXPECT_EQ(root_of(calc_tree), last);

    // Chosen again, it opens where it was.
    choose("  Calculator");
    ASSERT_NE(calc_window, 0);
    EXPECT_EQ(window(calc_window).work(), last);
}

TEST_F(ToolWindowScenario, TheDesktopTakingTheWindowsAwayClosesEveryTool) {
    choose("  Calculator");
    choose("  Print Spooler");
    ASSERT_NE(calc_window, 0);
    ASSERT_NE(spool_window, 0);
    desk().close_accessories();
    turns().service_guest();
    EXPECT_EQ(calc_window, 0);
    EXPECT_EQ(spool_window, 0);
    EXPECT_EQ(desk().windows().top(), 0);
    choose("  Print Spooler");
    EXPECT_NE(spool_window, 0);
}

// Each tool's menu entry, in order, opens that tool's window, titled as the tool, around the
// form start-up placed for it; the other tools stay closed.
TEST_F(ToolWindowScenario, EachMenuEntryOpensItsOwnToolsWindow) {
    struct ToolCase {
        const char* menu;
        const char* title;
        const FarAddr* tree;
        const int16_t* handle;
        Rect placed;
    };
    const ToolCase tools[] = {
        {"  Calculator", " Calculator ", &calc_tree, &calc_window, root_of(calc_tree)},
        {"  Clock", " Clock ", &clock_tree, &clock_window, root_of(clock_tree)},
        {"  Print Spooler", " Print Spooler ", &spool_tree, &spool_window, root_of(spool_tree)},
    };
    ASSERT_EQ(desk().accessory_menu().size(), std::size(tools));
    for (std::size_t i = 0; i < std::size(tools); ++i) {
        const ToolCase& t = tools[i];
        SCOPED_TRACE(t.menu);
        EXPECT_EQ(desk().accessory_menu()[i].text, t.menu);
        desk().close_accessories();
        turns().service_guest();
        choose(t.menu);
        ASSERT_NE(*t.handle, 0);
        for (const ToolCase& other : tools) {
            if (&other == &t) continue;
            EXPECT_EQ(*other.handle, 0) << other.menu;
        }
        const desktop::Window& w = window(*t.handle);
        EXPECT_EQ(desk().memory().read_text(w.title, 40).text, t.title);
        EXPECT_EQ(desk().windows().top(), *t.handle);
        Rect expected = desktop::outer_from_work(TOOL_WINDOW_KIND, t.placed);
        expected.x = align_x16(expected.x);
        EXPECT_EQ(w.outer, expected);
        EXPECT_EQ(root_of(*t.tree), w.work());
    }
}

}  // namespace
