/*
 * Turns physical keys and typed characters into key words by searching one constant table from its
 * first row to its last. A front end first looks up a row by usage or code, checks for null, then
 * passes the row with the current shift state to pc_key_word. Scripted text takes the opposite
 * path: pc_key_for searches by character and supplies the shift state itself. Nothing here keeps
 * state between calls, so held keys and locks must be tracked by the caller.
 */
#include "desktop/input/pc_keyboard.h"

namespace desktop {

namespace {

// clang-format off
constexpr PcKeyRow KEYS[] = {
    {41, "Escape", 0x01, 27, 27, false},
    {30, "Digit1", 0x02, '1', '!', false}, {31, "Digit2", 0x03, '2', '@', false},
    {32, "Digit3", 0x04, '3', '#', false}, {33, "Digit4", 0x05, '4', '$', false},
    {34, "Digit5", 0x06, '5', '%', false}, {35, "Digit6", 0x07, '6', '^', false},
    {36, "Digit7", 0x08, '7', '&', false}, {37, "Digit8", 0x09, '8', '*', false},
    {38, "Digit9", 0x0A, '9', '(', false}, {39, "Digit0", 0x0B, '0', ')', false},
    {45, "Minus", 0x0C, '-', '_', false}, {46, "Equal", 0x0D, '=', '+', false},
    {42, "Backspace", 0x0E, 8, 8, false}, {43, "Tab", 0x0F, 9, 0, false},
    {20, "KeyQ", 0x10, 'q', 'Q', false}, {26, "KeyW", 0x11, 'w', 'W', false},
    {8, "KeyE", 0x12, 'e', 'E', false}, {21, "KeyR", 0x13, 'r', 'R', false},
    {23, "KeyT", 0x14, 't', 'T', false}, {28, "KeyY", 0x15, 'y', 'Y', false},
    {24, "KeyU", 0x16, 'u', 'U', false}, {12, "KeyI", 0x17, 'i', 'I', false},
    {18, "KeyO", 0x18, 'o', 'O', false}, {19, "KeyP", 0x19, 'p', 'P', false},
    {47, "BracketLeft", 0x1A, '[', '{', false}, {48, "BracketRight", 0x1B, ']', '}', false},
    {40, "Enter", 0x1C, 13, 13, false},
    {4, "KeyA", 0x1E, 'a', 'A', false}, {22, "KeyS", 0x1F, 's', 'S', false},
    {7, "KeyD", 0x20, 'd', 'D', false}, {9, "KeyF", 0x21, 'f', 'F', false},
    {10, "KeyG", 0x22, 'g', 'G', false}, {11, "KeyH", 0x23, 'h', 'H', false},
    {13, "KeyJ", 0x24, 'j', 'J', false}, {14, "KeyK", 0x25, 'k', 'K', false},
    {15, "KeyL", 0x26, 'l', 'L', false}, {51, "Semicolon", 0x27, ';', ':', false},
    {52, "Quote", 0x28, '\'', '"', false}, {53, "Backquote", 0x29, '`', '~', false},
    {49, "Backslash", 0x2B, '\\', '|', false},
    {29, "KeyZ", 0x2C, 'z', 'Z', false}, {27, "KeyX", 0x2D, 'x', 'X', false},
    {6, "KeyC", 0x2E, 'c', 'C', false}, {25, "KeyV", 0x2F, 'v', 'V', false},
    {5, "KeyB", 0x30, 'b', 'B', false}, {17, "KeyN", 0x31, 'n', 'N', false},
    {16, "KeyM", 0x32, 'm', 'M', false}, {54, "Comma", 0x33, ',', '<', false},
    {55, "Period", 0x34, '.', '>', false}, {56, "Slash", 0x35, '/', '?', false},
    {44, "Space", 0x39, ' ', ' ', false},
    // The extra key of 102-key keyboards, beside the left Shift.
    {100, "IntlBackslash", 0x56, '\\', '|', false},
    // Function keys and the navigation block: no character.
    {58, "F1", 0x3B, 0, 0, false}, {59, "F2", 0x3C, 0, 0, false},
    {60, "F3", 0x3D, 0, 0, false}, {61, "F4", 0x3E, 0, 0, false},
    {62, "F5", 0x3F, 0, 0, false}, {63, "F6", 0x40, 0, 0, false},
    {64, "F7", 0x41, 0, 0, false}, {65, "F8", 0x42, 0, 0, false},
    {66, "F9", 0x43, 0, 0, false}, {67, "F10", 0x44, 0, 0, false},
    {74, "Home", 0x47, 0, 0, false}, {82, "ArrowUp", 0x48, 0, 0, false},
    {75, "PageUp", 0x49, 0, 0, false}, {80, "ArrowLeft", 0x4B, 0, 0, false},
    {79, "ArrowRight", 0x4D, 0, 0, false}, {77, "End", 0x4F, 0, 0, false},
    {81, "ArrowDown", 0x50, 0, 0, false}, {78, "PageDown", 0x51, 0, 0, false},
    {73, "Insert", 0x52, 0, 0, false}, {76, "Delete", 0x53, 0, 0, false},
    // The numeric keypad.
    {95, "Numpad7", 0x47, '7', 0, true}, {96, "Numpad8", 0x48, '8', 0, true},
    {97, "Numpad9", 0x49, '9', 0, true}, {86, "NumpadSubtract", 0x4A, '-', '-', true},
    {92, "Numpad4", 0x4B, '4', 0, true}, {93, "Numpad5", 0x4C, '5', 0, true},
    {94, "Numpad6", 0x4D, '6', 0, true}, {87, "NumpadAdd", 0x4E, '+', '+', true},
    {89, "Numpad1", 0x4F, '1', 0, true}, {90, "Numpad2", 0x50, '2', 0, true},
    {91, "Numpad3", 0x51, '3', 0, true}, {98, "Numpad0", 0x52, '0', 0, true},
    {99, "NumpadDecimal", 0x53, '.', 0, true}, {85, "NumpadMultiply", 0x37, '*', '*', true},
    {84, "NumpadDivide", 0xE0, '/', '/', true}, {88, "NumpadEnter", 0xE0, 13, 13, true},
};
// clang-format on

constexpr PcKey make(uint8_t scan, char character, uint16_t shift) {
    // The character goes through uint8_t because a negative char would otherwise sign-extend and
    // overwrite the scan code. For example, scan 0x10 with 'q' (0x71) gives 0x1071.
    return {static_cast<uint16_t>((scan << 8) | static_cast<uint8_t>(character)), shift};
}

bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::span<const PcKeyRow> pc_keyboard() {
    return KEYS;
}

// The pointer refers to the static table, so it stays valid and must not be freed; a usage with no
// row gives null.
const PcKeyRow* pc_key_by_usage(uint16_t usage) {
    for (const PcKeyRow& k : KEYS)
        if (k.usage == usage) return &k;
    return nullptr;
}

// The match is exact, including case: "KeyQ" is found, "keyq" gives null.
const PcKeyRow* pc_key_by_code(std::string_view code) {
    for (const PcKeyRow& k : KEYS)
        if (k.code == code) return &k;
    return nullptr;
}

PcKey pc_key_word(const PcKeyRow& k, uint16_t shift) {
    const bool shifted = (shift & (PC_LEFT_SHIFT | PC_RIGHT_SHIFT)) != 0;
    // Keypad keys leave before Alt, Caps Lock and Control are considered, and Num Lock is not
    // consulted. Shift with Numpad7 gives 0x4700, the same word as Home.
    if (k.keypad) return make(k.scan, shifted ? k.shifted : k.plain, shift);
    // Tested before Control, so Alt wins when both are held: either way KeyQ gives 0x1000.
    if (shift & PC_ALT) return make(k.scan, 0, shift);
    char c = shifted ? k.shifted : k.plain;
    // Caps Lock swaps letters only, and Shift undoes it: KeyQ with both gives 'q', while Digit1
    // with Caps Lock stays '1'.
    if (is_letter(c) && (shift & PC_CAPS_LOCK)) c = shifted ? k.plain : k.shifted;
    // The low five bits are the same for both cases, so 'q' (0x71) and 'Q' (0x51) both become
    // 0x11. Other characters pass unchanged.
    if ((shift & PC_CTRL) && is_letter(c)) c = static_cast<char>(c & 0x1f);
    return make(k.scan, c, shift);
}

std::optional<PcKey> pc_key_for(char c) {
    // Zero marks a missing character in the table; without this test it would match Tab's shifted
    // column and come back as Shift+Tab.
    if (c == 0) return std::nullopt;
    // Must precede the searches, since 10 would otherwise be taken as Control+J.
    if (c == '\n') c = '\r';
    for (const PcKeyRow& k : KEYS) {
        if (k.keypad) continue;
        // Plain is tried before shifted, so Space, whose two characters are equal, needs no Shift.
        // The first row wins: a backslash comes from scan 0x2B, not 0x56.
        if (k.plain == c) return make(k.scan, c, 0);
        if (k.shifted == c) return make(k.scan, c, PC_LEFT_SHIFT);
    }
    // Control letters: the letter's key with control held.
    if (c >= 1 && c <= 26) {
        // Codes 8, 9 and 13 were already found as Backspace, Tab and Enter. Code 3 becomes 'c' and
        // yields 0x2E03, as pc_key_word does for KeyC with Control.
        const char letter = static_cast<char>('a' + c - 1);
        for (const PcKeyRow& k : KEYS)
            if (k.plain == letter) return make(k.scan, c, PC_CTRL);
    }
    // Reached by codes 28 to 31, 127 and everything outside ASCII.
    return std::nullopt;
}

}  // namespace desktop
