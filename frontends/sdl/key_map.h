#pragma once
// Keys of the host keyboard as a PC BIOS gives them: a key word with the scan code in the high
// byte and the character in the low byte, and the shift-state byte. The layout is the US PC
// keyboard's, by physical key. The numeric keypad gives digits and operators (as with Num Lock
// on; Shift gives its other meaning), so the Calculator can be used from it.
#include <SDL2/SDL_keyboard.h>

#include <cstdint>
#include <optional>

namespace sdl_frontend {

// BIOS shift-state bits.
inline constexpr uint16_t PC_RIGHT_SHIFT = 0x01, PC_LEFT_SHIFT = 0x02, PC_CTRL = 0x04,
                          PC_ALT = 0x08, PC_NUM_LOCK = 0x20, PC_CAPS_LOCK = 0x40;

struct PcKey {
    uint16_t code = 0;   // scan code << 8 | character
    uint16_t shift = 0;  // shift state at the key
    friend bool operator==(const PcKey&, const PcKey&) = default;
};

uint16_t pc_shift_state(uint16_t sdl_modifiers);
// The key word of a key going down; none for keys that give no key word (the shift keys).
std::optional<PcKey> pc_key(SDL_Scancode scancode, uint16_t sdl_modifiers);

}  // namespace sdl_frontend
