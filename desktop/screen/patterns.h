#pragma once
// Fill patterns as 8x8 bitmaps, one byte a row, leftmost pixel in the high bit, aligned to the
// screen so that neighbouring boxes join without seams. Pattern 0 is hollow (nothing set), 7
// solid, 1-6 grow denser in between. The desktop's background has a pattern of its own.
#include <array>
#include <cstdint>

namespace desktop {

using Pattern = std::array<uint8_t, 8>;

const Pattern& fill_pattern(int index);  // 0-7; other values are masked to 0-7
const Pattern& desktop_pattern();
// Half the pixels, in a checkerboard: disabled objects are dimmed through it.
const Pattern& dim_pattern();

inline bool pattern_bit(const Pattern& p, int x, int y) {
    return (p[y & 7] >> (7 - (x & 7))) & 1;
}

}  // namespace desktop
