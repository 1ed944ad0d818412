#include "desktop/screen/palette.h"

#include <algorithm>

namespace desktop {

namespace {
// clang-format off
// Complementary pairs: white/black, red/cyan, green/magenta, blue/yellow, and the light and
// dark variants among themselves.
constexpr std::array<uint8_t, 16> INVERSE_16 = {1, 0, 5, 7, 6, 2, 4, 3,
                                                9, 8, 13, 15, 14, 10, 12, 11};
constexpr std::array<uint8_t, 4> INVERSE_4 = {1, 0, 3, 2};
// clang-format on
}  // namespace

// clang-format off
const std::array<Rgb, 16> Palette::RGB = {{
    {255, 255, 255}, {  0,   0,   0}, {200,  40,  40}, { 40, 150,  60},
    { 40,  60, 180}, { 60, 170, 190}, {230, 200,  60}, {160,  60, 160},
    {192, 192, 192}, { 96,  96,  96}, {240, 130, 130}, {140, 220, 140},
    {130, 150, 240}, {150, 220, 230}, {250, 240, 150}, {220, 150, 220},
}};
// clang-format on

Palette::Palette(int planes) : planes_(std::clamp(planes, 1, 4)), colours_(1 << planes_) {}

uint8_t Palette::reduce(int index) const {
    return index >= 0 && index < colours_ ? static_cast<uint8_t>(index) : BLACK;
}

uint8_t Palette::inverse(uint8_t index) const {
    if (colours_ == 2) return index == WHITE ? BLACK : WHITE;
    if (colours_ == 4) return INVERSE_4[index & 3];
    return INVERSE_16[index & 15];  // its pairs of 0-7 stay among 0-7 for 8 colours
}

}  // namespace desktop
