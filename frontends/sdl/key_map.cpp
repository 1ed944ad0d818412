#include "frontends/sdl/key_map.h"

#include <array>

namespace sdl_frontend {

namespace {

// One physical key: its PC scan code and the characters it gives plain and with Shift.
struct KeyRow {
    SDL_Scancode sdl;
    uint8_t scan;
    char plain;
    char shifted;
};

// clang-format off
constexpr KeyRow MAIN_KEYS[] = {
    {SDL_SCANCODE_ESCAPE, 0x01, 27, 27},
    {SDL_SCANCODE_1, 0x02, '1', '!'}, {SDL_SCANCODE_2, 0x03, '2', '@'},
    {SDL_SCANCODE_3, 0x04, '3', '#'}, {SDL_SCANCODE_4, 0x05, '4', '$'},
    {SDL_SCANCODE_5, 0x06, '5', '%'}, {SDL_SCANCODE_6, 0x07, '6', '^'},
    {SDL_SCANCODE_7, 0x08, '7', '&'}, {SDL_SCANCODE_8, 0x09, '8', '*'},
    {SDL_SCANCODE_9, 0x0A, '9', '('}, {SDL_SCANCODE_0, 0x0B, '0', ')'},
    {SDL_SCANCODE_MINUS, 0x0C, '-', '_'}, {SDL_SCANCODE_EQUALS, 0x0D, '=', '+'},
    {SDL_SCANCODE_BACKSPACE, 0x0E, 8, 8}, {SDL_SCANCODE_TAB, 0x0F, 9, 0},
    {SDL_SCANCODE_Q, 0x10, 'q', 'Q'}, {SDL_SCANCODE_W, 0x11, 'w', 'W'},
    {SDL_SCANCODE_E, 0x12, 'e', 'E'}, {SDL_SCANCODE_R, 0x13, 'r', 'R'},
    {SDL_SCANCODE_T, 0x14, 't', 'T'}, {SDL_SCANCODE_Y, 0x15, 'y', 'Y'},
    {SDL_SCANCODE_U, 0x16, 'u', 'U'}, {SDL_SCANCODE_I, 0x17, 'i', 'I'},
    {SDL_SCANCODE_O, 0x18, 'o', 'O'}, {SDL_SCANCODE_P, 0x19, 'p', 'P'},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A, '[', '{'}, {SDL_SCANCODE_RIGHTBRACKET, 0x1B, ']', '}'},
    {SDL_SCANCODE_RETURN, 0x1C, 13, 13},
    {SDL_SCANCODE_A, 0x1E, 'a', 'A'}, {SDL_SCANCODE_S, 0x1F, 's', 'S'},
    {SDL_SCANCODE_D, 0x20, 'd', 'D'}, {SDL_SCANCODE_F, 0x21, 'f', 'F'},
    {SDL_SCANCODE_G, 0x22, 'g', 'G'}, {SDL_SCANCODE_H, 0x23, 'h', 'H'},
    {SDL_SCANCODE_J, 0x24, 'j', 'J'}, {SDL_SCANCODE_K, 0x25, 'k', 'K'},
    {SDL_SCANCODE_L, 0x26, 'l', 'L'}, {SDL_SCANCODE_SEMICOLON, 0x27, ';', ':'},
    {SDL_SCANCODE_APOSTROPHE, 0x28, '\'', '"'}, {SDL_SCANCODE_GRAVE, 0x29, '`', '~'},
    {SDL_SCANCODE_BACKSLASH, 0x2B, '\\', '|'},
    {SDL_SCANCODE_Z, 0x2C, 'z', 'Z'}, {SDL_SCANCODE_X, 0x2D, 'x', 'X'},
    {SDL_SCANCODE_C, 0x2E, 'c', 'C'}, {SDL_SCANCODE_V, 0x2F, 'v', 'V'},
    {SDL_SCANCODE_B, 0x30, 'b', 'B'}, {SDL_SCANCODE_N, 0x31, 'n', 'N'},
    {SDL_SCANCODE_M, 0x32, 'm', 'M'}, {SDL_SCANCODE_COMMA, 0x33, ',', '<'},
    {SDL_SCANCODE_PERIOD, 0x34, '.', '>'}, {SDL_SCANCODE_SLASH, 0x35, '/', '?'},
    {SDL_SCANCODE_SPACE, 0x39, ' ', ' '},
};

// Keypad keys: scan code, character as a digit or operator, and the character of the other
// meaning (navigation keys give 0).
constexpr KeyRow KEYPAD_KEYS[] = {
    {SDL_SCANCODE_KP_7, 0x47, '7', 0}, {SDL_SCANCODE_KP_8, 0x48, '8', 0},
    {SDL_SCANCODE_KP_9, 0x49, '9', 0}, {SDL_SCANCODE_KP_MINUS, 0x4A, '-', '-'},
    {SDL_SCANCODE_KP_4, 0x4B, '4', 0}, {SDL_SCANCODE_KP_5, 0x4C, '5', 0},
    {SDL_SCANCODE_KP_6, 0x4D, '6', 0}, {SDL_SCANCODE_KP_PLUS, 0x4E, '+', '+'},
    {SDL_SCANCODE_KP_1, 0x4F, '1', 0}, {SDL_SCANCODE_KP_2, 0x50, '2', 0},
    {SDL_SCANCODE_KP_3, 0x51, '3', 0}, {SDL_SCANCODE_KP_0, 0x52, '0', 0},
    {SDL_SCANCODE_KP_PERIOD, 0x53, '.', 0}, {SDL_SCANCODE_KP_MULTIPLY, 0x37, '*', '*'},
    {SDL_SCANCODE_KP_DIVIDE, 0xE0, '/', '/'}, {SDL_SCANCODE_KP_ENTER, 0xE0, 13, 13},
};

// Keys that give no character: function keys and the navigation block.
struct SpecialRow {
    SDL_Scancode sdl;
    uint8_t scan;
};
constexpr SpecialRow SPECIAL_KEYS[] = {
    {SDL_SCANCODE_F1, 0x3B}, {SDL_SCANCODE_F2, 0x3C}, {SDL_SCANCODE_F3, 0x3D},
    {SDL_SCANCODE_F4, 0x3E}, {SDL_SCANCODE_F5, 0x3F}, {SDL_SCANCODE_F6, 0x40},
    {SDL_SCANCODE_F7, 0x41}, {SDL_SCANCODE_F8, 0x42}, {SDL_SCANCODE_F9, 0x43},
    {SDL_SCANCODE_F10, 0x44}, {SDL_SCANCODE_HOME, 0x47}, {SDL_SCANCODE_UP, 0x48},
    {SDL_SCANCODE_PAGEUP, 0x49}, {SDL_SCANCODE_LEFT, 0x4B}, {SDL_SCANCODE_RIGHT, 0x4D},
    {SDL_SCANCODE_END, 0x4F}, {SDL_SCANCODE_DOWN, 0x50}, {SDL_SCANCODE_PAGEDOWN, 0x51},
    {SDL_SCANCODE_INSERT, 0x52}, {SDL_SCANCODE_DELETE, 0x53},
};
// clang-format on

constexpr PcKey make(uint8_t scan, uint8_t character, uint16_t shift) {
    return {static_cast<uint16_t>((scan << 8) | character), shift};
}

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

uint16_t pc_shift_state(uint16_t m) {
    uint16_t s = 0;
    if (m & KMOD_RSHIFT) s |= PC_RIGHT_SHIFT;
    if (m & KMOD_LSHIFT) s |= PC_LEFT_SHIFT;
    if (m & KMOD_CTRL) s |= PC_CTRL;
    if (m & KMOD_ALT) s |= PC_ALT;
    if (m & KMOD_NUM) s |= PC_NUM_LOCK;
    if (m & KMOD_CAPS) s |= PC_CAPS_LOCK;
    return s;
}

std::optional<PcKey> pc_key(SDL_Scancode scancode, uint16_t m) {
    const uint16_t shift = pc_shift_state(m);
    const bool shifted = (m & KMOD_SHIFT) != 0;
    for (const auto& k : MAIN_KEYS) {
        if (k.sdl != scancode) continue;
        if (m & KMOD_ALT) return make(k.scan, 0, shift);
        char c = shifted ? k.shifted : k.plain;
        if (is_letter(c) && (m & KMOD_CAPS)) c = shifted ? k.plain : k.shifted;
        if ((m & KMOD_CTRL) && is_letter(c)) c = static_cast<char>((c & 0x1f));
        return make(k.scan, static_cast<uint8_t>(c), shift);
    }
    for (const auto& k : KEYPAD_KEYS) {
        if (k.sdl != scancode) continue;
        return make(k.scan, static_cast<uint8_t>(shifted ? k.shifted : k.plain), shift);
    }
    for (const auto& k : SPECIAL_KEYS)
        if (k.sdl == scancode) return make(k.scan, 0, shift);
    return std::nullopt;
}

}  // namespace sdl_frontend
