#include "frontends/web/web_keys.h"

namespace web {

namespace {

struct KeyRow {
    std::string_view code;
    uint8_t scan;
    char keypad;  // the keypad's character; 0 for the other keys
};

// clang-format off
constexpr KeyRow KEYS[] = {
    {"Escape", 0x01, 0}, {"Digit1", 0x02, 0}, {"Digit2", 0x03, 0}, {"Digit3", 0x04, 0},
    {"Digit4", 0x05, 0}, {"Digit5", 0x06, 0}, {"Digit6", 0x07, 0}, {"Digit7", 0x08, 0},
    {"Digit8", 0x09, 0}, {"Digit9", 0x0A, 0}, {"Digit0", 0x0B, 0}, {"Minus", 0x0C, 0},
    {"Equal", 0x0D, 0}, {"Backspace", 0x0E, 0}, {"Tab", 0x0F, 0},
    {"KeyQ", 0x10, 0}, {"KeyW", 0x11, 0}, {"KeyE", 0x12, 0}, {"KeyR", 0x13, 0},
    {"KeyT", 0x14, 0}, {"KeyY", 0x15, 0}, {"KeyU", 0x16, 0}, {"KeyI", 0x17, 0},
    {"KeyO", 0x18, 0}, {"KeyP", 0x19, 0}, {"BracketLeft", 0x1A, 0}, {"BracketRight", 0x1B, 0},
    {"Enter", 0x1C, 0}, {"KeyA", 0x1E, 0}, {"KeyS", 0x1F, 0}, {"KeyD", 0x20, 0},
    {"KeyF", 0x21, 0}, {"KeyG", 0x22, 0}, {"KeyH", 0x23, 0}, {"KeyJ", 0x24, 0},
    {"KeyK", 0x25, 0}, {"KeyL", 0x26, 0}, {"Semicolon", 0x27, 0}, {"Quote", 0x28, 0},
    {"Backquote", 0x29, 0}, {"Backslash", 0x2B, 0}, {"KeyZ", 0x2C, 0}, {"KeyX", 0x2D, 0},
    {"KeyC", 0x2E, 0}, {"KeyV", 0x2F, 0}, {"KeyB", 0x30, 0}, {"KeyN", 0x31, 0},
    {"KeyM", 0x32, 0}, {"Comma", 0x33, 0}, {"Period", 0x34, 0}, {"Slash", 0x35, 0},
    {"Space", 0x39, 0}, {"IntlBackslash", 0x56, 0},
    {"F1", 0x3B, 0}, {"F2", 0x3C, 0}, {"F3", 0x3D, 0}, {"F4", 0x3E, 0}, {"F5", 0x3F, 0},
    {"F6", 0x40, 0}, {"F7", 0x41, 0}, {"F8", 0x42, 0}, {"F9", 0x43, 0}, {"F10", 0x44, 0},
    {"Home", 0x47, 0}, {"ArrowUp", 0x48, 0}, {"PageUp", 0x49, 0}, {"ArrowLeft", 0x4B, 0},
    {"ArrowRight", 0x4D, 0}, {"End", 0x4F, 0}, {"ArrowDown", 0x50, 0}, {"PageDown", 0x51, 0},
    {"Insert", 0x52, 0}, {"Delete", 0x53, 0},
    {"Numpad7", 0x47, '7'}, {"Numpad8", 0x48, '8'}, {"Numpad9", 0x49, '9'},
    {"NumpadSubtract", 0x4A, '-'}, {"Numpad4", 0x4B, '4'}, {"Numpad5", 0x4C, '5'},
    {"Numpad6", 0x4D, '6'}, {"NumpadAdd", 0x4E, '+'}, {"Numpad1", 0x4F, '1'},
    {"Numpad2", 0x50, '2'}, {"Numpad3", 0x51, '3'}, {"Numpad0", 0x52, '0'},
    {"NumpadDecimal", 0x53, '.'}, {"NumpadMultiply", 0x37, '*'}, {"NumpadDivide", 0xE0, '/'},
    {"NumpadEnter", 0xE0, 13},
};
// clang-format on

// The character a key typed: one printable ASCII character, or a control key's.
uint8_t typed(std::string_view key) {
    if (key.size() == 1 && key[0] >= 0x20 && key[0] < 0x7f) return static_cast<uint8_t>(key[0]);
    if (key == "Enter") return 13;
    if (key == "Backspace") return 8;
    if (key == "Tab") return 9;
    if (key == "Escape") return 27;
    return 0;
}

bool is_letter(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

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
    for (const auto& row : KEYS) {
        if (row.code != code) continue;
        const uint16_t shift = pc_shift_state(m);
        uint8_t c = row.keypad ? static_cast<uint8_t>(row.keypad) : typed(key);
        // Shift gives a keypad digit its other meaning, a navigation key with no character.
        if (row.keypad && m.shift && ((c >= '0' && c <= '9') || c == '.')) c = 0;
        if (m.alt) c = 0;  // Alt gives the scan code alone
        if (m.ctrl && is_letter(c)) c = static_cast<uint8_t>(c & 0x1f);
        return PcKey{static_cast<uint16_t>((row.scan << 8) | c), shift};
    }
    return std::nullopt;
}

}  // namespace web
