// What the desktop does with presses, drags, keys and menu choices: its own parts of the
// screen answer with messages, only the top window's work area gets button events.
#include <gmock/gmock.h>

#include <functional>

#include "desktop/screen/screen_painter.h"
#include "tests/desktop_windows/desk_fixture.h"

namespace desktop_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Simulated mouse and key input goes in through desk.input(), and the tests check what each
// application receives: messages, read with take(), or raw events in its input list. The desk only
// proposes changes such as topping, closing or moving, so the windows stay as they are until a
// test changes them through the desk. The menu tests add accessory entries and press the title and
// lines of the desk menu. The painted ones also compare screen pixels before, during and after.
constexpr int16_t TOPPED = 21, CLOSED = 22, MOVED = 28, ACC_OPEN = 40, ACC_CLOSE = 41;
constexpr Rect LOW{100, 100, 200, 122};
constexpr Rect HIGH{150, 150, 200, 122};

// low belongs to one and high, opened last and so on top, to two. The drain drops the opening
// redraws, so later messages come from the input alone.
class Routing : public DeskTest {
  protected:
    int16_t low = 0, high = 0;
    void SetUp() override {
        low = open(one, LOW);
        high = open(two, HIGH);
        drain();
    }
    static std::size_t presses(const desktop::Application& app) {
        std::size_t n = 0;
        // Key events share the same list, so only the button kind is counted; the comparison adds
        // 0 or 1.
        for (const auto& e : app.input) n += e.kind == desktop::InputEvent::Kind::button;
        return n;
    }
};

TEST_F(Routing, PressesOnTheDesktopsOwnPartsReachNoApplication) {
    struct Case {
        const char* what;
        int16_t x, y;
        uint16_t buttons;
        int16_t code_to_one;  // 0: nothing
        int16_t code_to_two;
        std::size_t presses_two;
    };
    // The points follow from the rectangles: 120, 140 lies left of and above high, so it hits low;
    // y 160 is in high's title strip, as its work area starts at y 171; x 150 is its left border,
    // as the work area starts at x 151. 200, 200 lies in both windows and goes to the top one.
    const Case cases[] = {
        {"lower window's work area tops it", 120, 140, 1, TOPPED, 0, 0},
        {"lower window's closer tops it", 105, 105, 1, TOPPED, 0, 0},
        {"top window's closer closes it", 155, 155, 1, 0, CLOSED, 0},
        {"top window's mover alone does nothing", 250, 160, 1, 0, 0, 0},
        {"top window's border does nothing", 150, 200, 1, 0, 0, 0},
        {"top window's work area is a button event", 200, 200, 1, 0, 0, 1},
        {"a right press in the work area is passed on too", 200, 200, 2, 0, 0, 1},
        {"a right press on a lower window does not top it", 120, 140, 2, 0, 0, 0},
        {"the background", 10, 390, 1, 0, 0, 0},
        {"the menu bar outside its title", 400, 5, 1, 0, 0, 0},
    };
    // The cases share one desk. This works because a topped or closed message changes nothing by
    // itself, so high is still open and on top for the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        desk.input().press_button(c.x, c.y, 0, 1, c.buttons);
        const auto got_one = take(one), got_two = take(two);
        if (c.code_to_one) {
            EXPECT_THAT(got_one, ElementsAre(msg(c.code_to_one, low)));
        } else {
            EXPECT_THAT(got_one, IsEmpty());
        }
        if (c.code_to_two) {
            EXPECT_THAT(got_two, ElementsAre(msg(c.code_to_two, high)));
        } else {
            EXPECT_THAT(got_two, IsEmpty());
        }
        EXPECT_EQ(presses(one), 0u);
        EXPECT_EQ(presses(two), c.presses_two);
        // The input lists are emptied by hand so that the next case counts its presses from zero.
        one.input.clear();
        two.input.clear();
        EXPECT_EQ(desk.input().mouse_x(), c.x);
        EXPECT_EQ(desk.input().mouse_buttons(), 0) << "a script's press leaves the button up";
    }
}

TEST_F(Routing, AButtonEventCarriesPositionShiftAndClicks) {
    desk.input().press_button(200, 210, 0x03, 2);
    ASSERT_EQ(two.input.size(), 1u);
    const auto& e = two.input.front();
    EXPECT_EQ(e.x, 200);
    EXPECT_EQ(e.y, 210);
    EXPECT_EQ(e.shift, 0x03);
    EXPECT_EQ(e.clicks, 2);
    EXPECT_EQ(e.buttons, 1);
}

TEST_F(Routing, DraggingTheMoverProposesTheMovedRectangle) {
    // The mouse travels +50, +30, so the proposed corner is 150 + 50, 150 + 30 and the size stays.
    desk.input().drag(250, 160, 300, 190);
    EXPECT_THAT(take(two), ElementsAre(msg(MOVED, high, {200, 180, 200, 122})));
    EXPECT_EQ(desk.windows().find(high)->outer, HIGH) << "the owner moves the window itself";
    EXPECT_EQ(desk.input().mouse_x(), 300);
    EXPECT_EQ(desk.input().mouse_y(), 190);
    // A lower window's mover may be dragged too, without topping it.
    desk.input().drag(200, 105, 190, 125);
    EXPECT_THAT(take(one), ElementsAre(msg(MOVED, low, {90, 120, 200, 122})));
    EXPECT_EQ(presses(one) + presses(two), 0u);
}

TEST_F(Routing, APressOnTheMoverAndAReleaseElsewhereIsADrag) {
    // With the button reported as down first, the press stays held until release_button, unlike
    // the scripted presses above, which leave it up.
    desk.input().set_mouse_buttons(1);
    desk.input().press_button(250, 160);
    EXPECT_EQ(desk.input().mouse_buttons(), 1) << "held until the release";
    EXPECT_THAT(take(two), IsEmpty());
    desk.input().move_mouse(270, 170);
    // The distance runs from the press to the release, 280 - 250 = 30 and 200 - 160 = 40, whatever
    // the moves in between.
    desk.input().release_button(280, 200);
    EXPECT_EQ(desk.input().mouse_buttons(), 0);
    EXPECT_THAT(take(two), ElementsAre(msg(MOVED, high, {180, 190, 200, 122})));
    // Released where it was pressed: no move, and nothing else either.
    desk.input().press_button(250, 160);
    desk.input().release_button(250, 160);
    EXPECT_THAT(take(two), IsEmpty());
    // A release after a press elsewhere moves nothing.
    desk.input().press_button(200, 200);
    desk.input().release_button(300, 250);
    EXPECT_THAT(take(two), IsEmpty());
    // Counts the whole test: the two presses on the mover gave no button event, only the one at
    // 200, 200 did.
    EXPECT_EQ(presses(two), 1u);
}

TEST_F(Routing, ADraggedTitleBarStaysBelowTheMenuBar) {
    // Moving by -160 would put the top at 150 - 160 = -10, so it is held at the menu bar's lower
    // edge.
    desk.input().drag(250, 160, 250, 0);
    EXPECT_THAT(take(two),
                ElementsAre(msg(MOVED, high, {150, desktop::MENU_BAR_HEIGHT, 200, 122})));
    // Moving by +750 would put the left edge at 900; it is held so that 16 pixels of the window
    // stay on the screen.
    desk.input().drag(250, 160, 1000, 160);
    EXPECT_THAT(take(two),
                ElementsAre(msg(MOVED, high, {desktop::SCREEN_WIDTH - 16, 150, 200, 122})));
}

TEST_F(Routing, ADragThatDoesNotMoveAWindowIsAPressWhereItBegan) {
    desk.input().drag(200, 200, 260, 240);  // from the top window's work area
    ASSERT_EQ(presses(two), 1u);
    EXPECT_EQ(two.input.front().x, 200);
    EXPECT_EQ(desk.input().mouse_x(), 260) << "the mouse is where the drag ended";
    desk.input().drag(250, 160, 250, 160);  // the mover, without moving
    EXPECT_THAT(take(two), IsEmpty());
}

TEST_F(Routing, KeysGoToTheOwnerOfTheTopWindow) {
    desk.input().press_key(0x1E61);
    ASSERT_EQ(two.input.size(), 1u);
    EXPECT_EQ(two.input.front().key, 0x1E61);
    EXPECT_TRUE(one.input.empty());
    desk.change_windows([&](desktop::WindowManager& m) { return m.bring_to_top(low); });
    desk.input().press_key(0x0231, 0x02);
    ASSERT_EQ(one.input.size(), 1u);
    EXPECT_EQ(one.input.front().shift, 0x02);
}

TEST_F(Routing, InputWaitsWhileTheScreenIsHeld) {
    desk.begin_update();
    desk.input().press_button(340, 250);  // high's work area, clear of low
    desk.input().press_key(0x1E61);
    // The order changes after the press and the key were made but before they are handled, so they
    // must be routed by the new order.
    desk.change_windows([&](desktop::WindowManager& m) { return m.bring_to_top(low); });
    EXPECT_THAT(take(two), IsEmpty());
    EXPECT_TRUE(two.input.empty());
    desk.end_update();
    // Taken as the screen is now: low is on top, so the press on high only tops it.
    EXPECT_THAT(take(two), ElementsAre(msg(TOPPED, high)));
    EXPECT_EQ(one.input.size(), 1u) << "the key goes to low's owner";
}

class Menu : public DeskTest {
  protected:
    int16_t calc = 0, clock = 0;
    void SetUp() override {
        calc = desk.add_menu_entry(one.id, "  Calculator");
        clock = desk.add_menu_entry(two.id, "  Clock");
    }
    Rect line(std::size_t i) { return desk.menu_bar().line(i); }
};

TEST_F(Menu, TheDeskMenuListsAboutThenTheEntries) {
    EXPECT_THAT(desk.menu_bar().lines(),
                ElementsAre(std::string(desktop::MenuBar::ABOUT_TEXT),
                            std::string(desktop::MenuBar::SEPARATOR), "  Calculator", "  Clock"));
    EXPECT_EQ(desk.menu_bar().find_text("Clock")->id, clock);
    // Spaces around the text are ignored on both sides, but the rest must match in full, so "Calc"
    // finds nothing.
    EXPECT_EQ(desk.menu_bar().find_text(" Calculator  ")->id, calc);
    EXPECT_EQ(desk.menu_bar().find_text("Calc"), nullptr);
}

TEST_F(Menu, ChoosingAnEntrySendsAccessoryOpenedToItsOwner) {
    const Rect title = desk.menu_bar().desk_title();
    desk.input().press_button(title.x + 4, title.y + 4);
    EXPECT_TRUE(desk.menu_bar().is_open());
    desk.input().press_button(line(3).x + 8, line(3).y + 8);
    EXPECT_FALSE(desk.menu_bar().is_open());
    // The fifth word carries the id of the chosen entry, which tells its owner which accessory to
    // open.
    EXPECT_THAT(take(two), ElementsAre(desktop::Message{{ACC_OPEN, 0, 0, 0, clock, 0, 0, 0}}));
    EXPECT_THAT(take(one), IsEmpty());
}

TEST_F(Menu, AboutTheSeparatorAndClicksOutsideChooseNothing) {
    const Rect title = desk.menu_bar().desk_title();
    for (Rect where : {line(0), line(1), Rect{500, 300, 1, 1}}) {
        desk.input().press_button(title.x + 4, title.y + 4);
        desk.input().press_button(where.x + 2, where.y + 2);
        EXPECT_FALSE(desk.menu_bar().is_open());
        EXPECT_THAT(take(one), IsEmpty());
        EXPECT_THAT(take(two), IsEmpty());
    }
}

TEST_F(Menu, WhatTheOpenMenuCoveredIsRedrawnWhenItCloses) {
    const int16_t under = open(one, {0, 19, 300, 200});
    drain();
    const Rect menu = desk.menu_bar().drop_down();
    const Rect title = desk.menu_bar().desk_title();
    desk.input().press_button(title.x + 4, title.y + 4);
    desk.input().press_button(500, 300);  // closes it, choosing nothing
    const Rect work = desk.windows().find(under)->work();
    const Rect covered = desktop::intersection(menu, work);
    // Without an overlap the expected message below would say nothing about the menu.
    ASSERT_FALSE(covered.empty());
    EXPECT_THAT(take(one), ElementsAre(msg(20, under, covered)));
}

// The menu as the user sees it, painted.
class PaintedMenu : public Menu {
  protected:
    desktop::ScreenPainter painter{desk};
    void SetUp() override {
        // The entries must exist before the first full paint, and that paint gives the tests a
        // screen to compare with.
        Menu::SetUp();
        desk.set_painter(&painter);
        painter.repaint_all();
    }
    // The painter is a member of this class and is destroyed before the base fixture's desk, so
    // the desk must let go of it first.
    void TearDown() override { desk.set_painter(nullptr); }
    std::vector<uint8_t> pixels(Rect r) {
        std::vector<uint8_t> out;
        const auto& all = desk.display().screen().pixels();
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                out.push_back(all[static_cast<std::size_t>(y) * desktop::SCREEN_WIDTH + x]);
        return out;
    }
    void open_menu() {
        const Rect title = desk.menu_bar().desk_title();
        desk.input().press_button(title.x + 4, title.y + 4);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(desk.menu_bar().is_open());
    }
};

TEST_F(PaintedMenu, TheTitleIsPlainAgainHoweverTheMenuCloses) {
    const auto plain = pixels(desk.menu_bar().bar());
    struct Case {
        const char* what;
        std::function<void()> close;
    };
    const Case cases[] = {
        {"an entry chosen", [&] { desk.input().press_button(line(2).x + 8, line(2).y + 8); }},
        {"the separator", [&] { desk.input().press_button(line(1).x + 8, line(1).y + 8); }},
        {"a click outside", [&] { desk.input().press_button(500, 300); }},
        {"the title again",
         [&] { desk.input().press_button(desk.menu_bar().desk_title().x + 4, 4); }},
        {"Escape", [&] { desk.input().press_key(0x011B); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open_menu();
        // Without this check a title that never changed would pass the comparison after closing.
        EXPECT_NE(pixels(desk.menu_bar().bar()), plain) << "inverted while open";
        c.close();
        EXPECT_FALSE(desk.menu_bar().is_open());
        EXPECT_EQ(pixels(desk.menu_bar().bar()), plain);
        // Choosing the entry sends its owner a message, which must not remain for later cases.
        drain();
    }
}

TEST_F(PaintedMenu, TheLineUnderThePointerIsHighlighted) {
    open_menu();
    const auto plain2 = pixels(line(2)), plain3 = pixels(line(3));
    auto lit2 = plain2;
    // The expected highlight is the plain line with each pixel replaced by its palette inverse.
    for (auto& v : lit2) v = desk.display().screen().palette().inverse(v);
    const auto at = [&](std::size_t i, int dy) {
        return std::pair<int16_t, int16_t>{static_cast<int16_t>(line(i).x + 8),
                                           static_cast<int16_t>(line(i).y + dy)};
    };
    struct Case {
        const char* what;
        std::pair<int16_t, int16_t> where;
        int highlighted;
    };
    // The order matters: each move must also restore the line lit before it. The offsets 15 and 2
    // test near the bottom of one line and the top of the next. About lights up although choosing
    // it sends nothing, while the separator gives -1, as no line does.
    const Case cases[] = {
        {"an entry", at(2, 8), 2},           {"the next entry", at(3, 2), 3},
        {"back to the first", at(2, 15), 2}, {"About", at(0, 8), 0},
        {"the separator", at(1, 8), -1},     {"outside the menu", {500, 300}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        desk.input().move_mouse(c.where.first, c.where.second);
        EXPECT_EQ(desk.menu_bar().highlighted(), c.highlighted);
        EXPECT_EQ(pixels(line(2)), c.highlighted == 2 ? lit2 : plain2);
        if (c.highlighted != 3) {
            EXPECT_EQ(pixels(line(3)), plain3);
        }
    }
    desk.input().press_key(0x011B);
    EXPECT_EQ(desk.menu_bar().highlighted(), -1);
}

TEST_F(Menu, EscapeClosesTheMenuAndKeysWhileItIsOpenReachNoApplication) {
    const int16_t w = open(one, LOW);
    drain();
    const Rect title = desk.menu_bar().desk_title();
    desk.input().press_button(title.x + 4, title.y + 4);
    desk.input().press_key(0x1E61);  // 'a': the open menu takes it
    EXPECT_TRUE(desk.menu_bar().is_open());
    desk.input().press_key(0x011B);
    EXPECT_FALSE(desk.menu_bar().is_open());
    EXPECT_TRUE(one.input.empty());
    EXPECT_THAT(take(two), IsEmpty());
    desk.input().press_key(0x1E61);  // once it is closed, keys go to the top window's owner again
    // Exactly one event shows that the keys pressed while the menu was open were dropped, not kept
    // for later.
    ASSERT_EQ(one.input.size(), 1u);
    (void)w;
}

TEST_F(Menu, ClosingTheAccessoriesTakesTheirWindowsAndTellsEachEntry) {
    const int16_t w1 = open(one, LOW);
    open(two, HIGH);
    // Its outer rectangle starts at 300, 250 and overlaps high's work area, which ends at 349,
    // 271, so closing it exposes part of two's window.
    const int16_t w3 = open(one, {300, 250, 100, 100});
    drain();
    desk.close_accessories();
    EXPECT_EQ(desk.windows().find(w1), nullptr);
    EXPECT_EQ(desk.windows().find(w3), nullptr);
    EXPECT_EQ(desk.windows().top(), 0);
    // one had two windows but has one menu entry, and the close message is sent per entry, not per
    // window.
    EXPECT_THAT(take(one), ElementsAre(desktop::Message{{ACC_CLOSE, 0, 0, 0, calc, 0, 0, 0}}));
    // Two's window, uncovered, is redrawn first.
    const auto to_two = take(two);
    ASSERT_EQ(to_two.size(), 2u);
    EXPECT_EQ(to_two[0].words[0], 20);
    EXPECT_EQ(to_two[1], (desktop::Message{{ACC_CLOSE, 0, 0, 0, clock, 0, 0, 0}}));
}

}  // namespace
}  // namespace desktop_test
