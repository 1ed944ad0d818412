#pragma once
// Characters as a PC keyboard types them: the BIOS key word (scan code in the high byte,
// character in the low byte) of a US layout and the shift state that goes with it (left
// shift for capitals and the upper symbols, control for control characters).
#include <cstdint>
#include <optional>

namespace headless {

inline constexpr uint16_t SHIFT_LEFT = 0x02, SHIFT_CONTROL = 0x04;

struct PcKey {
    uint16_t code = 0;
    uint16_t shift = 0;
};

// Printable ASCII, Enter (\r or \n), Tab, Escape, Backspace and control letters; nothing for
// other characters.
std::optional<PcKey> pc_key_for(char c);

}  // namespace headless
