#include "desktop/font/system_font.h"

namespace desktop {

namespace {

// clang-format off
// Character 9, time mode: a clock face showing ten past ten.
constexpr Glyph CLOCK_FACE = {
    0b00000000,
    0b00000000,
    0b00111100,
    0b01000010,
    0b10010001,
    0b10010001,
    0b10010001,
    0b10011101,
    0b10000001,
    0b10000001,
    0b01000010,
    0b00111100,
    0b00000000,
    0b00000000,
    0b00000000,
    0b00000000,
};
// Character 10, alarm mode: a bell.
constexpr Glyph BELL = {
    0b00000000,
    0b00000000,
    0b00011000,
    0b00111100,
    0b01111110,
    0b01111110,
    0b01111110,
    0b01111110,
    0b01111110,
    0b11111111,
    0b11111111,
    0b00000000,
    0b00011000,
    0b00000000,
    0b00000000,
    0b00000000,
};
// Character 11, the alarm switch: a slide switch.
constexpr Glyph ALARM_SWITCH = {
    0b00000000,
    0b00000000,
    0b00000000,
    0b00000000,
    0b01111110,
    0b10000001,
    0b10111001,
    0b10111001,
    0b10111001,
    0b10000001,
    0b01111110,
    0b00000000,
    0b00000000,
    0b00000000,
    0b00000000,
    0b00000000,
};
// clang-format on

}  // namespace

const Glyph& system_glyph(uint8_t code) {
    switch (code) {
        case 9:
            return CLOCK_FACE;
        case 10:
            return BELL;
        case 11:
            return ALARM_SWITCH;
        default:
            return TERMINUS_GLYPHS[code];
    }
}

}  // namespace desktop
