#pragma once
// Browser keys as a PC BIOS gives them: the scan code comes from the physical key
// (KeyboardEvent.code, US layout), the character from what the browser says the key typed
// (KeyboardEvent.key), so other layouts type their own characters. The numeric keypad gives
// digits and operators whatever Num Lock says, as in the window.
#include <cstdint>
#include <optional>
#include <string_view>

namespace web {

// BIOS shift-state bits.
inline constexpr uint16_t PC_RIGHT_SHIFT = 0x01, PC_LEFT_SHIFT = 0x02, PC_CTRL = 0x04,
                          PC_ALT = 0x08, PC_NUM_LOCK = 0x20, PC_CAPS_LOCK = 0x40;

struct Modifiers {
    bool shift = false, right_shift = false, ctrl = false, alt = false;
    bool num_lock = false, caps_lock = false;
};

struct PcKey {
    uint16_t code = 0;   // scan code << 8 | character
    uint16_t shift = 0;  // shift state at the key
    friend bool operator==(const PcKey&, const PcKey&) = default;
};

uint16_t pc_shift_state(const Modifiers& m);
// The key word of a key going down; none for keys that give none (shift keys, unknown keys).
std::optional<PcKey> pc_key(std::string_view code, std::string_view key, const Modifiers& m);

}  // namespace web
