#include "frontends/web/web_keys.h"

namespace web {

namespace {

// The character a key typed: one printable ASCII character, or a control key's.
uint8_t typed(std::string_view key) {
    if (key.size() == 1 && key[0] >= 0x20 && key[0] < 0x7f) return static_cast<uint8_t>(key[0]);
    if (key == "Enter") return 13;
    if (key == "Backspace") return 8;
    if (key == "Tab") return 9;
    if (key == "Escape") return 27;
    return 0;
}

bool is_letter(uint8_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

uint16_t pc_shift_state(const Modifiers& m) {
    uint16_t s = 0;
    if (m.right_shift) s |= PC_RIGHT_SHIFT;
    if (m.shift && !m.right_shift) s |= PC_LEFT_SHIFT;
    if (m.ctrl) s |= PC_CTRL;
    if (m.alt) s |= PC_ALT;
    if (m.num_lock) s |= PC_NUM_LOCK;
    if (m.caps_lock) s |= PC_CAPS_LOCK;
    return s;
}

std::optional<PcKey> pc_key(std::string_view code, std::string_view key, const Modifiers& m) {
    const desktop::PcKeyRow* row = desktop::pc_key_by_code(code);
    if (!row) return std::nullopt;
    const uint16_t shift = pc_shift_state(m);
    uint8_t c = row->keypad ? static_cast<uint8_t>(row->plain) : typed(key);
    // Shift gives a keypad digit its other meaning, a navigation key with no character.
    if (row->keypad && m.shift && ((c >= '0' && c <= '9') || c == '.')) c = 0;
    if (m.alt) c = 0;  // Alt gives the scan code alone
    if (m.ctrl && is_letter(c)) c = static_cast<uint8_t>(c & 0x1f);
    return PcKey{static_cast<uint16_t>((row->scan << 8) | c), shift};
}

}  // namespace web
