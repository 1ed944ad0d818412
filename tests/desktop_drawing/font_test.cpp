// The system font: every printable character has a glyph, and the clock's three symbols are
// the desktop's own and tell each other apart.
#include <gtest/gtest.h>

#include "desktop/font/system_font.h"

namespace drawing_test {
namespace {

using namespace desktop;

bool blank(const Glyph& g) {
    for (const uint8_t row : g)
        if (row) return false;
    return true;
}

TEST(SystemFont, PrintableCharactersHaveGlyphsAndSpaceIsBlank) {
    EXPECT_TRUE(blank(system_glyph(' ')));
    for (int c = '!'; c <= '~'; ++c)
        EXPECT_FALSE(blank(system_glyph(static_cast<uint8_t>(c)))) << c;
    EXPECT_NE(system_glyph('O'), system_glyph('0'));
    EXPECT_NE(system_glyph('l'), system_glyph('1'));
}

TEST(SystemFont, TheClocksSymbolsAreOurOwnAndDistinct) {
    const Glyph& time_mode = system_glyph(9);
    const Glyph& alarm_mode = system_glyph(10);
    const Glyph& alarm_switch = system_glyph(11);
    for (const Glyph* g : {&time_mode, &alarm_mode, &alarm_switch}) EXPECT_FALSE(blank(*g));
    EXPECT_NE(time_mode, alarm_mode);
    EXPECT_NE(time_mode, alarm_switch);
    EXPECT_NE(alarm_mode, alarm_switch);
    for (int c = 9; c <= 11; ++c) EXPECT_TRUE(blank(TERMINUS_GLYPHS[c])) << c;
}

}  // namespace
}  // namespace drawing_test
