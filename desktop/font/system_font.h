#pragma once
// The desktop's system font: 256 glyphs of 8x16 pixels indexed by character code, one byte a
// row with the leftmost pixel in the high bit. Printable characters come from a free bitmap
// font converted by scripts/convert-system-font; characters 9, 10 and 11 are the desktop's own
// symbols for the clock: time mode (a clock face), alarm mode (a bell), the alarm switch (a
// slide switch).
#include <array>
#include <cstdint>

namespace desktop {

inline constexpr int GLYPH_WIDTH = 8;
inline constexpr int GLYPH_HEIGHT = 16;
using Glyph = std::array<uint8_t, GLYPH_HEIGHT>;

// The converted font as generated; characters it lacks are blank.
extern const std::array<Glyph, 256> TERMINUS_GLYPHS;

// The glyph the desktop draws for `code`.
const Glyph& system_glyph(uint8_t code);

}  // namespace desktop
