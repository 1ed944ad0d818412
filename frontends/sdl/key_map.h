#pragma once
// Keys of the host keyboard as a PC BIOS gives them (desktop/input/pc_keyboard.h): SDL's
// scancodes are the USB HID usages the keyboard table is found by. The numeric keypad gives
// digits and operators (as with Num Lock on; Shift gives its other meaning), so the
// Calculator can be used from it.
#include <SDL2/SDL_keyboard.h>

#include <cstdint>
#include <optional>

#include "desktop/input/pc_keyboard.h"

namespace sdl {

using desktop::PcKey;

uint16_t pc_shift_state(uint16_t sdl_modifiers);
// The key word of a key going down; none for keys that give no key word (the shift keys).
std::optional<PcKey> pc_key(SDL_Scancode scancode, uint16_t sdl_modifiers);

}  // namespace sdl
