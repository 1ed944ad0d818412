#pragma once
// The PC keyboard, one table for every front-end: each physical key of the US layout with
// its BIOS scan code and the characters it types plain and with Shift. A front-end finds a
// key by its own name for it: the USB HID usage (which SDL's scancodes number), the browser's
// KeyboardEvent.code, or, for scripts, the character it types. A key word has the scan code
// in the high byte and the character in the low byte.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace desktop {

// BIOS shift-state bits.
inline constexpr uint16_t PC_RIGHT_SHIFT = 0x01, PC_LEFT_SHIFT = 0x02, PC_CTRL = 0x04,
                          PC_ALT = 0x08, PC_NUM_LOCK = 0x20, PC_CAPS_LOCK = 0x40;

struct PcKey {
    uint16_t code = 0;   // scan code << 8 | character
    uint16_t shift = 0;  // shift state at the key
    friend bool operator==(const PcKey&, const PcKey&) = default;
};

struct PcKeyRow {
    uint8_t usage;          // USB HID usage on the keyboard page
    std::string_view code;  // the browser's KeyboardEvent.code
    uint8_t scan;
    // The characters plain and with Shift; 0 for none. On the numeric keypad: the digit or
    // operator (as with Num Lock on), and with Shift the other meaning (navigation: 0).
    char plain, shifted;
    bool keypad;
};

std::span<const PcKeyRow> pc_keyboard();
const PcKeyRow* pc_key_by_usage(uint16_t usage);
const PcKeyRow* pc_key_by_code(std::string_view code);

// The key word of a key going down with the given shift state: Shift and Caps Lock choose
// the character, Control makes a letter a control character, Alt gives the scan code alone
// on the main keys.
PcKey pc_key_word(const PcKeyRow& key, uint16_t shift_state);

// A character as typed on the keyboard: printable ASCII, Enter (\r or \n), Tab, Escape,
// Backspace and control letters, with the shift state that goes with it (left shift for
// capitals and the upper symbols, control for control characters); nothing for others.
std::optional<PcKey> pc_key_for(char c);

}  // namespace desktop
