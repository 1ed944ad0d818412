/*
 * Turns an SDL key press into the key word a PC BIOS would give: the scancode finds a table row,
 * and the modifier bits, turned into PC shift flags, choose the word.
 */
#include "frontends/sdl/key_map.h"

namespace sdl {

// SDL numbers its scancodes by USB HID usage.
static_assert(SDL_SCANCODE_A == 4 && SDL_SCANCODE_RETURN == 40 && SDL_SCANCODE_F1 == 58 &&
              SDL_SCANCODE_KP_DIVIDE == 84 && SDL_SCANCODE_NONUSBACKSLASH == 100);

uint16_t pc_shift_state(uint16_t m) {
    using namespace desktop;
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
    // A usage with no row in the table gives nullopt, whatever the modifiers are.
    const desktop::PcKeyRow* key = desktop::pc_key_by_usage(static_cast<uint16_t>(scancode));
    if (!key) return std::nullopt;
    return desktop::pc_key_word(*key, pc_shift_state(m));
}

}  // namespace sdl
