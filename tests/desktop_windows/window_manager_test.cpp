// Slots, stacking, frames and the lists of visible rectangles.
#include <gmock/gmock.h>

#include <vector>

#include "desktop/windows/window_manager.h"

namespace desktop {

// The tests drive a WindowManager on its own, with plain numbers as owners and no desktop or
// messages. create reserves a handle and open puts it on the stack; the visible lists, the hits
// and the top window then follow from the stacking order and the outer rectangles. A window's
// visible list is its work area, clipped to the screen below the menu bar, less the outer
// rectangles of the windows above it. Rectangles are half-open: x + w and y + h lie just outside.
// The printer makes failed comparisons of rectangles readable.
void PrintTo(const Rect& r, std::ostream* os) {
    *os << "{" << r.x << "," << r.y << "," << r.w << "," << r.h << "}";
}

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr int16_t PLAIN = 0;  // a border only: the work area is the outer rectangle less 1
constexpr int16_t TOOL = WIN_HAS_TITLE | WIN_HAS_CLOSER | WIN_HAS_MOVER;

TEST(WindowSlots, HandlesAreNeverZeroAndMinusOneWhenFull) {
    WindowManager m;
    std::vector<int16_t> handles;
    for (int i = 0; i < WINDOW_SLOTS; ++i) handles.push_back(m.create(1, TOOL, WORK_AREA));
    for (std::size_t i = 0; i < handles.size(); ++i) {
        EXPECT_GT(handles[i], 0);
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(handles[i], handles[j]);
    }
    EXPECT_EQ(m.create(1, TOOL, WORK_AREA), -1);
    ASSERT_TRUE(m.remove(handles[3]));
    // The removed slot is the only free one, so create must hand out the same handle again, now
    // with the new owner.
    EXPECT_EQ(m.create(2, TOOL, WORK_AREA), handles[3]);
    EXPECT_EQ(m.find(handles[3])->owner, 2);
    EXPECT_EQ(m.create(1, TOOL, WORK_AREA), -1);
}

TEST(WindowSlots, UnusedHandlesAreRefused) {
    WindowManager m;
    // No window exists yet, so 1 is as invalid as the values outside the range of handles.
    for (int16_t h : {int16_t{-1}, int16_t{0}, int16_t{1}, int16_t{WINDOW_SLOTS + 1}}) {
        EXPECT_FALSE(m.open(h, {10, 30, 50, 50}));
        EXPECT_FALSE(m.close(h));
        EXPECT_FALSE(m.remove(h));
        EXPECT_FALSE(m.set_outer(h, {}));
        EXPECT_FALSE(m.bring_to_top(h));
        if (h != 0) {
            EXPECT_EQ(m.first_rect(h), Rect{});  // 0 walks the background
        }
    }
    const int16_t h = m.create(1, TOOL, WORK_AREA);
    EXPECT_FALSE(m.bring_to_top(h)) << "a closed window cannot be topped";
}

TEST(WindowStacking, OpeningTopsAndClosingKeepsTheRestInOrder) {
    WindowManager m;
    const int16_t a = m.create(1, TOOL, WORK_AREA), b = m.create(1, TOOL, WORK_AREA),
                  c = m.create(2, TOOL, WORK_AREA);
    EXPECT_EQ(m.top(), 0);
    m.open(a, {0, 20, 100, 100});
    m.open(b, {50, 40, 100, 100});
    m.open(c, {80, 60, 100, 100});
    // Lists the handles from the bottom of the stack to the top, so the last one is what top()
    // returns.
    auto order = [&] {
        std::vector<int16_t> hs;
        for (const auto& v : m.stacking()) hs.push_back(v.handle);
        return hs;
    };
    EXPECT_THAT(order(), ElementsAre(a, b, c));
    EXPECT_EQ(m.top(), c);
    m.bring_to_top(a);
    EXPECT_THAT(order(), ElementsAre(b, c, a));
    EXPECT_TRUE(m.stacking().back().on_top);
    m.close(c);
    EXPECT_THAT(order(), ElementsAre(b, a));
    EXPECT_EQ(m.find(c)->outer, (Rect{80, 60, 100, 100})) << "a closed window keeps its place";
    // Reopening puts c at the top, not back in its former place between b and a.
    m.open(c, m.find(c)->outer);
    EXPECT_EQ(m.top(), c);
    m.remove(a);
    EXPECT_THAT(order(), ElementsAre(b, c));
    EXPECT_THAT(m.handles_of(1), ElementsAre(b));
}

struct Config {
    const char* name;
    std::vector<Rect> outers;                // opened in this order, plain kind
    std::vector<std::vector<Rect>> visible;  // expected list of each, same order
};

// The expected pieces stand in the order they are produced: above the covering window, below it,
// then left and right. In HoleInTheMiddle the work area {101, 101, 298, 198} loses {200, 150, 50,
// 50}: 49 rows above, 99 below, and between them 99 columns left and 149 right. The order is
// compared too, so another way of splitting would fail.
const Config configs[] = {
    {"Alone", {{100, 100, 200, 100}}, {{{101, 101, 198, 98}}}},
    {"OverlapLowerRight",
     {{100, 100, 200, 100}, {150, 150, 200, 100}},
     {{{101, 101, 198, 49}, {101, 150, 49, 49}}, {{151, 151, 198, 98}}}},
    {"HoleInTheMiddle",
     {{100, 100, 300, 200}, {200, 150, 50, 50}},
     {{{101, 101, 298, 49}, {101, 200, 298, 99}, {101, 150, 99, 50}, {250, 150, 149, 50}},
      {{201, 151, 48, 48}}}},
    {"OffTheRightAndBottom", {{600, 380, 100, 100}}, {{{601, 381, 39, 19}}}},
    {"UnderTheMenuBar", {{10, 0, 100, 100}}, {{{11, 19, 98, 80}}}},
    {"WhollyOffScreen", {{700, 100, 50, 50}}, {{}}},
    {"FullyCovered", {{100, 100, 50, 50}, {90, 90, 100, 100}}, {{}, {{91, 91, 98, 98}}}},
    {"SideBySideOverABackWindow",
     {{0, 19, 640, 381}, {0, 19, 320, 381}, {320, 19, 320, 381}},
     {{}, {{1, 20, 318, 379}}, {{321, 20, 318, 379}}}},
    {"CoveredByTwo",
     {{100, 100, 100, 100}, {50, 50, 100, 200}, {150, 150, 100, 100}},
     {{{150, 101, 49, 49}}, {{51, 51, 98, 198}}, {{151, 151, 98, 98}}}},
};

class VisibleRects : public ::testing::TestWithParam<Config> {};

TEST_P(VisibleRects, AreTheUncoveredPartsOfTheWorkArea) {
    const Config& c = GetParam();
    WindowManager m;
    std::vector<int16_t> handles;
    for (const Rect& outer : c.outers) {
        handles.push_back(m.create(1, PLAIN, outer));
        m.open(handles.back(), outer);
    }
    // Checked after all the windows are open, since a later one may cover those before it.
    for (std::size_t i = 0; i < handles.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_THAT(m.visible_work(handles[i]), ElementsAreArray(c.visible[i]));
        // The same list through the first/next walk, ended by an empty rectangle.
        std::vector<Rect> walked;
        for (Rect r = m.first_rect(handles[i]); !r.empty(); r = m.next_rect(handles[i]))
            walked.push_back(r);
        EXPECT_THAT(walked, ElementsAreArray(c.visible[i]));
        EXPECT_EQ(m.next_rect(handles[i]), Rect{});
    }
}

// The name becomes part of the test's name, so each row needs a unique one made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Configurations, VisibleRects, ::testing::ValuesIn(configs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VisibleRects, TheDesktopsListIsTheBackground) {
    WindowManager m;
    EXPECT_THAT(m.visible_work(0), ElementsAre(WORK_AREA));
    const int16_t h = m.create(1, PLAIN, {});
    m.open(h, {0, 19, 320, 381});
    // The window's whole outer rectangle is taken from the background, frame included, which
    // leaves exactly the right half.
    EXPECT_THAT(m.visible_work(0), ElementsAre(Rect{320, 19, 320, 381}));
    EXPECT_EQ(m.first_rect(0), (Rect{320, 19, 320, 381}));
    EXPECT_EQ(m.next_rect(0), Rect{});
}

TEST(VisibleRects, AWalkKeepsTheListItStartedWith) {
    WindowManager m;
    const int16_t a = m.create(1, PLAIN, {}), b = m.create(1, PLAIN, {});
    m.open(a, {100, 100, 300, 200});
    m.open(b, {200, 150, 50, 50});
    EXPECT_EQ(m.first_rect(a), (Rect{101, 101, 298, 49}));
    // first_rect fixed the list while b was open and next_rect only steps through it, so closing b
    // has no effect until a new walk starts.
    m.close(b);
    EXPECT_EQ(m.next_rect(a), (Rect{101, 200, 298, 99})) << "still the list with b open";
    EXPECT_EQ(m.first_rect(a), (Rect{101, 101, 298, 198})) << "a new walk sees b closed";
}

TEST(WindowFrame, CalcConvertsBothWaysForEveryKind) {
    const Rect work{100, 100, 200, 100};
    for (int16_t kind : {PLAIN, WIN_HAS_TITLE, WIN_HAS_CLOSER, WIN_HAS_MOVER, TOOL}) {
        SCOPED_TRACE(kind);
        const Rect outer = outer_from_work(kind, work);
        EXPECT_EQ(work_from_outer(kind, outer), work);
        EXPECT_TRUE(outer.contains(work.x, work.y));
        EXPECT_TRUE(outer.contains(work.x + work.w - 1, work.y + work.h - 1));
    }
    EXPECT_EQ(outer_from_work(PLAIN, work), (Rect{99, 99, 202, 102}));
    // The border adds 1 on each side and the title bar 20 more above: y is 100 - 21 = 79, the
    // height 100 + 22 = 122.
    EXPECT_EQ(outer_from_work(TOOL, work), (Rect{99, 79, 202, 122}));
}

TEST(WindowFrame, PartsOfAToolWindow) {
    const Rect outer{100, 100, 200, 120};
    struct Point {
        int x, y;
        WindowPart part;
    };
    // With the outer rectangle at 100, column 100 and row 100 are border, the closer covers 101 to
    // 119, row 120 is the line under the bar and work starts at 121. Column 299 is the last one
    // inside.
    const Point points[] = {
        {100, 100, WindowPart::frame},  {101, 101, WindowPart::closer},
        {119, 119, WindowPart::closer}, {120, 101, WindowPart::mover},
        {298, 119, WindowPart::mover},  {150, 120, WindowPart::frame},  // the bar's line
        {150, 121, WindowPart::work},   {298, 218, WindowPart::work},
        {299, 150, WindowPart::frame},  {300, 150, WindowPart::none},
    };
    for (const Point& p : points)
        EXPECT_EQ(part_at(TOOL, outer, p.x, p.y), p.part) << p.x << "," << p.y;
    EXPECT_EQ(part_at(WIN_HAS_TITLE, outer, 150, 110), WindowPart::title);
    EXPECT_EQ(part_at(WIN_HAS_TITLE | WIN_HAS_CLOSER, outer, 150, 110), WindowPart::title);
    EXPECT_EQ(part_at(WIN_HAS_MOVER, outer, 105, 110), WindowPart::mover) << "no closer";
}

TEST(WindowHits, TheTopmostWindowUnderThePointAnswers) {
    WindowManager m;
    const int16_t a = m.create(1, TOOL, {}), b = m.create(1, TOOL, {});
    m.open(a, {100, 100, 200, 120});
    m.open(b, {200, 150, 200, 120});
    // (250, 200) lies in both windows; b was opened last and wins, and once it is closed a answers
    // for the same point.
    EXPECT_EQ(m.hit(250, 200).handle, b);
    EXPECT_EQ(m.hit(150, 150).handle, a);
    EXPECT_EQ(m.hit(150, 150).part, WindowPart::work);
    EXPECT_EQ(m.hit(10, 300).handle, 0);
    EXPECT_EQ(m.hit(150, 5).handle, 0) << "the menu bar is not a window";
    m.close(b);
    EXPECT_EQ(m.hit(250, 200).handle, a);
}

}  // namespace
}  // namespace desktop
