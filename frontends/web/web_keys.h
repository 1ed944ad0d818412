#pragma once
// Browser keys as a PC BIOS gives them: the scan code comes from the physical key
// (KeyboardEvent.code, in the keyboard table of desktop/input/pc_keyboard.h), the character
// from what the browser says the key typed (KeyboardEvent.key), so other layouts type their
// own characters. The numeric keypad gives digits and operators whatever Num Lock says, as in
// the window.
#include <cstdint>
#include <optional>
#include <string_view>

#include "desktop/input/pc_keyboard.h"

namespace web {

using desktop::PC_ALT, desktop::PC_CAPS_LOCK, desktop::PC_CTRL, desktop::PC_LEFT_SHIFT,
    desktop::PC_NUM_LOCK, desktop::PC_RIGHT_SHIFT, desktop::PcKey;

struct Modifiers {
    bool shift = false, right_shift = false, ctrl = false, alt = false;
    bool num_lock = false, caps_lock = false;
};

uint16_t pc_shift_state(const Modifiers& m);
// The key word of a key going down; none for keys that give none (shift keys, unknown keys).
std::optional<PcKey> pc_key(std::string_view code, std::string_view key, const Modifiers& m);

}  // namespace web
