// The redraw messages that window changes generate, and their holding back while an
// application has the screen.
#include <gmock/gmock.h>

#include "tests/desktop_windows/desk_fixture.h"

namespace desktop_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The tests open overlapping windows for two applications, change them through the desk and
// compare the redraw messages that arrive. An expected rectangle is the newly visible part of a
// window's work area, so an application whose window only lost visible area expects an empty
// queue. Two tests put their changes between begin_update and end_update, where the arrangement at
// the end decides what is sent. The last test looks at the areas handed to the painter instead of
// the messages.
constexpr int16_t REDRAW = desktop::MSG_REDRAW;
// Work areas of tool windows at these outer rectangles: x + 1, y + 21, w - 2, h - 22.
constexpr Rect LOW{100, 100, 200, 122};   // work {101, 121, 198, 100}
constexpr Rect HIGH{150, 150, 200, 122};  // work {151, 171, 198, 100}

class Exposure : public DeskTest {};

TEST_F(Exposure, OpeningRedrawsTheWholeNewWindowOnly) {
    const int16_t low = open(one, LOW);
    EXPECT_THAT(take(one), ElementsAre(msg(REDRAW, low, {101, 121, 198, 100})));
    const int16_t high = open(two, HIGH);
    EXPECT_THAT(take(two), ElementsAre(msg(REDRAW, high, {151, 171, 198, 100})));
    EXPECT_THAT(take(one), IsEmpty());
}

TEST_F(Exposure, ClosingRedrawsWhatWasUnderneath) {
    const int16_t low = open(one, LOW);
    const int16_t high = open(two, HIGH);
    drain();
    // high reaches from 150, 150 to 350, 272 and low's work area ends at 299, 221, so the exposed
    // part is 299 - 150 = 149 wide and 221 - 150 = 71 high.
    desk.change_windows([&](desktop::WindowManager& m) { return m.close(high); });
    // The part of low's work area that high's outer rectangle covered.
    EXPECT_THAT(take(one), ElementsAre(msg(REDRAW, low, {150, 150, 149, 71})));
    EXPECT_THAT(take(two), IsEmpty());
}

TEST_F(Exposure, ToppingRedrawsTheUncoveredPartOfTheToppedWindow) {
    const int16_t low = open(one, LOW);
    open(two, HIGH);
    drain();
    desk.change_windows([&](desktop::WindowManager& m) { return m.bring_to_top(low); });
    EXPECT_THAT(take(one), ElementsAre(msg(REDRAW, low, {150, 150, 149, 71})));
    EXPECT_THAT(take(two), IsEmpty());
}

TEST_F(Exposure, MovingRedrawsTheMovedWindowAndWhatItUncovered) {
    const int16_t low = open(one, LOW);
    const int16_t high = open(two, HIGH);
    drain();
    // This place overlaps neither low nor high's old place, so low gets back the whole overlap and
    // high's full work area is due.
    const Rect moved{400, 250, 200, 122};
    desk.change_windows([&](desktop::WindowManager& m) { return m.set_outer(high, moved); }, high);
    EXPECT_THAT(take(two), ElementsAre(msg(REDRAW, high, {401, 271, 198, 100})));
    EXPECT_THAT(take(one), ElementsAre(msg(REDRAW, low, {150, 150, 149, 71})));
}

TEST_F(Exposure, ANewWindowCoveringAnotherRedrawsNothingBelow) {
    open(one, LOW);
    drain();
    open(two, {0, 19, 640, 381});
    EXPECT_THAT(take(one), IsEmpty());
    EXPECT_EQ(take(two).size(), 1u);
}

TEST_F(Exposure, HeldBackWhileTheScreenIsHeldAndMergedPerWindow) {
    const int16_t low = open(one, LOW);
    const int16_t high = open(two, HIGH);
    drain();
    desk.begin_update();
    desk.change_windows(
        [&](desktop::WindowManager& m) {
            return m.set_outer(high, {150, 300, 200, 80});
        },
        high);
    desk.change_windows(
        [&](desktop::WindowManager& m) {
            // high leaves the place the first move gave it, so its one redraw is its final work
            // area, with nothing of {151, 321, 198, 58}.
            return m.set_outer(high, {400, 300, 200, 80});
        },
        high);
    EXPECT_THAT(take(one), IsEmpty());
    EXPECT_THAT(take(two), IsEmpty());
    desk.end_update();
    // One redraw per window, the bounds of everything it had exposed.
    EXPECT_THAT(take(one), ElementsAre(msg(REDRAW, low, {150, 150, 149, 71})));
    EXPECT_THAT(take(two), ElementsAre(msg(REDRAW, high, {401, 321, 198, 58})));
}

TEST_F(Exposure, AreasCoveredAgainBeforeTheEndNeedNoRedraw) {
    open(one, LOW);
    const int16_t high = open(two, HIGH);
    drain();
    desk.begin_update();
    desk.change_windows([&](desktop::WindowManager& m) { return m.close(high); });
    // This covers all of low before the update ends, so the part that closing high exposed is
    // hidden again and must not be reported.
    open(two, {0, 19, 640, 381});
    desk.end_update();
    EXPECT_THAT(take(one), IsEmpty());
}

class CountingPainter : public desktop::DesktopPainter {
  public:
    std::vector<desktop::RectList> repaints;
    // Stores a copy of each call's areas, so a test can look at every repaint and at their number.
    void repaint(const desktop::RectList& areas) override { repaints.push_back(areas); }
    bool screenshot(const std::string&, std::string&) override { return false; }
};

TEST_F(Exposure, ThePainterRepaintsWhereFramesChanged) {
    CountingPainter painter;
    desk.set_painter(&painter);
    const int16_t low = open(one, LOW);
    ASSERT_EQ(painter.repaints.size(), 1u);
    EXPECT_THAT(painter.repaints[0], ElementsAre(LOW));
    const int16_t high = open(two, HIGH);
    // The new window, and the old top's frame, which is no longer on top.
    EXPECT_THAT(painter.repaints.back(), ElementsAre(LOW, HIGH));
    desk.change_windows([&](desktop::WindowManager& m) { return m.close(high); });
    EXPECT_THAT(painter.repaints.back(), ElementsAre(LOW, HIGH));
    // Neither place nor order changes here, yet the title is part of the frame, so low's outer
    // rectangle is repainted.
    desk.change_windows([&](desktop::WindowManager& m) { return m.set_title(low, {4, 0x1000}); });
    EXPECT_THAT(painter.repaints.back(), ElementsAre(LOW));
    // The painter is local to this test and the desk belongs to the fixture, so it is detached
    // before it goes out of scope.
    desk.set_painter(nullptr);
}

}  // namespace
}  // namespace desktop_test
