// Host keys become the BIOS key words and shift states a PC keyboard gives.
#include <gtest/gtest.h>

#include "frontends/sdl/key_map.h"

namespace {

using sdl::pc_key;
using sdl::PcKey;

// One row of the table: a host key with its modifiers, and the BIOS answer expected. The high byte
// of the code is the PC scan code and the low byte the character, so 0x0635 is key 06 with "5"
// (0x35). Keys without a character, such as F1 with 0x3B00, have a zero low byte.
struct KeyCase {
    const char* name;
    SDL_Scancode key;
    uint16_t modifiers;
    uint16_t code;
    // BIOS shift bits: 0x01 right Shift, 0x02 left Shift, 0x04 Ctrl, 0x08 Alt, 0x20 Num Lock, 0x40
    // Caps Lock. They add up: Caps Lock with left Shift is 0x42, and the two cancel out for a
    // letter, which gives a small "m" (0x6D).
    uint16_t shift;
};

TEST(KeyMap, GivesTheKeyWordsOfAPcKeyboard) {
    const KeyCase cases[] = {
        {"digit", SDL_SCANCODE_5, KMOD_NONE, 0x0635, 0},
        {"shifted digit", SDL_SCANCODE_5, KMOD_LSHIFT, 0x0625, 0x02},
        {"letter", SDL_SCANCODE_E, KMOD_NONE, 0x1265, 0},
        {"capital", SDL_SCANCODE_M, KMOD_RSHIFT, 0x324D, 0x01},
        {"caps lock", SDL_SCANCODE_M, KMOD_CAPS, 0x324D, 0x40},
        {"caps lock and shift", SDL_SCANCODE_M, KMOD_CAPS | KMOD_LSHIFT, 0x326D, 0x42},
        {"control letter", SDL_SCANCODE_C, KMOD_LCTRL, 0x2E03, 0x04},
        {"alt letter", SDL_SCANCODE_X, KMOD_LALT, 0x2D00, 0x08},
        {"enter", SDL_SCANCODE_RETURN, KMOD_NONE, 0x1C0D, 0},
        {"escape", SDL_SCANCODE_ESCAPE, KMOD_NONE, 0x011B, 0},
        {"backspace", SDL_SCANCODE_BACKSPACE, KMOD_NONE, 0x0E08, 0},
        {"tab", SDL_SCANCODE_TAB, KMOD_NONE, 0x0F09, 0},
        {"back tab", SDL_SCANCODE_TAB, KMOD_LSHIFT, 0x0F00, 0x02},
        {"equals", SDL_SCANCODE_EQUALS, KMOD_NONE, 0x0D3D, 0},
        {"plus on the main keys", SDL_SCANCODE_EQUALS, KMOD_LSHIFT, 0x0D2B, 0x02},
        {"percent", SDL_SCANCODE_5, KMOD_RSHIFT, 0x0625, 0x01},
        {"function key", SDL_SCANCODE_F1, KMOD_NONE, 0x3B00, 0},
        {"arrow", SDL_SCANCODE_LEFT, KMOD_NONE, 0x4B00, 0},
        {"keypad digit", SDL_SCANCODE_KP_7, KMOD_NONE, 0x4737, 0},
        {"keypad digit with num lock", SDL_SCANCODE_KP_1, KMOD_NUM, 0x4F31, 0x20},
        {"keypad digit shifted is navigation", SDL_SCANCODE_KP_8, KMOD_LSHIFT, 0x4800, 0x02},
        {"keypad point", SDL_SCANCODE_KP_PERIOD, KMOD_NONE, 0x532E, 0},
        {"keypad plus", SDL_SCANCODE_KP_PLUS, KMOD_NONE, 0x4E2B, 0},
        {"keypad minus", SDL_SCANCODE_KP_MINUS, KMOD_NONE, 0x4A2D, 0},
        {"keypad times", SDL_SCANCODE_KP_MULTIPLY, KMOD_NONE, 0x372A, 0},
        {"keypad divide", SDL_SCANCODE_KP_DIVIDE, KMOD_NONE, 0xE02F, 0},
        {"keypad enter", SDL_SCANCODE_KP_ENTER, KMOD_NONE, 0xE00D, 0},
        {"keypad digit with alt", SDL_SCANCODE_KP_3, KMOD_LALT, 0x5133, 0x08},
        {"the extra key of 102-key keyboards", SDL_SCANCODE_NONUSBACKSLASH, KMOD_NONE, 0x565C, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto key = pc_key(c.key, c.modifiers);
        // The key is dereferenced next, so a missing one ends the test here; the trace above names
        // the row.
        ASSERT_TRUE(key.has_value());
        EXPECT_EQ(key->code, c.code) << std::hex << key->code;
        EXPECT_EQ(key->shift, c.shift);
    }
}

TEST(KeyMap, ShiftKeysAloneGiveNoKeyWord) {
    // Left Shift and left Ctrl arrive with their own modifier bit already set, and still no key
    // word may come of it.
    EXPECT_FALSE(pc_key(SDL_SCANCODE_LSHIFT, KMOD_LSHIFT).has_value());
    EXPECT_FALSE(pc_key(SDL_SCANCODE_LCTRL, KMOD_LCTRL).has_value());
    EXPECT_FALSE(pc_key(SDL_SCANCODE_CAPSLOCK, KMOD_NONE).has_value());
}

}  // namespace
