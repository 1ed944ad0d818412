// Colour indexes on screens of 1 to 4 planes: which index is drawn, and inversion.
#include <gtest/gtest.h>

#include "desktop/screen/palette.h"

namespace drawing_test {
namespace {

using namespace desktop;

// Any index outside the palette, whether at or past the colour count or negative, must reduce to
// BLACK. With 2 planes there are 4 colours, so index 3 stays GREEN while 4 and 15 become BLACK.
// The 6-plane row still expects 16 colours, not 64.
TEST(Palette, ColoursTheScreenLacksAreDrawnBlack) {
    struct Case {
        int planes, colours;
        std::vector<int> index, drawn;
    };
    const Case cases[] = {
        {1, 2, {0, 1, 2, 6, 15}, {WHITE, BLACK, BLACK, BLACK, BLACK}},
        {2, 4, {0, 1, 2, 3, 4, 15}, {WHITE, BLACK, RED, GREEN, BLACK, BLACK}},
        {3, 8, {2, 7, 8, 15}, {RED, MAGENTA, BLACK, BLACK}},
        {4, 16, {8, 15, 16, -1}, {LIGHT_GREY, 15, BLACK, BLACK}},
        {6, 16, {15}, {15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.planes);
        const Palette p(c.planes);
        EXPECT_EQ(p.colours(), c.colours);
        for (std::size_t i = 0; i < c.index.size(); ++i)
            EXPECT_EQ(p.reduce(c.index[i]), c.drawn[i]);
    }
}

TEST(Palette, InvertingTwiceGivesTheColourBackAndStaysOnTheScreen) {
    for (int planes = 1; planes <= 4; ++planes) {
        const Palette p(planes);
        for (int i = 0; i < p.colours(); ++i) {
            const uint8_t c = static_cast<uint8_t>(i);
            EXPECT_LT(p.inverse(c), p.colours()) << planes << " planes, colour " << i;
            // A colour that was its own inverse would make an inverted object look unchanged. The
            // check above bounds the result, so that the inverse can itself be passed to inverse()
            // on the next line.
            EXPECT_NE(p.inverse(c), c);
            EXPECT_EQ(p.inverse(p.inverse(c)), c);
        }
        EXPECT_EQ(p.inverse(WHITE), BLACK);
    }
}

}  // namespace
}  // namespace drawing_test
