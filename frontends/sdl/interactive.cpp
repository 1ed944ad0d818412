#include "frontends/sdl/interactive.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "frontends/sdl/bell.h"
#include "frontends/sdl/key_map.h"

namespace sdl_frontend {

namespace {

constexpr uint64_t MAX_SLEEP_MS = 1000;

// How long the loop may sleep before the accessory has something to do, in milliseconds.
uint32_t sleep_ms(session::Session& s, const InteractiveHooks& hooks) {
    auto& d = s.desktop();
    const uint64_t now = s.machine().time().now_us();
    if (d.guest_has_work()) return 0;
    uint64_t until = now + MAX_SLEEP_MS * 1000;
    if (const auto deadline = d.guest_deadline_us()) until = std::min(until, *deadline);
    if (d.guest_ready()) {
        // Polling while it prints: wake when the printer takes characters again, or at the
        // next millisecond when no printer is busy.
        const uint64_t ready = hooks.printer_ready_us ? hooks.printer_ready_us() : 0;
        until = std::min(until, std::max(ready, now + 1000));
    }
    return static_cast<uint32_t>(until > now ? (until - now + 999) / 1000 : 0);
}

void handle(const SDL_Event& e, session::Session& s, Display& display, bool& quit) {
    auto& d = s.desktop();
    switch (e.type) {
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.scancode == SDL_SCANCODE_F11 ||
                (e.key.keysym.scancode == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
                display.toggle_fullscreen();
            } else if (const auto key = pc_key(e.key.keysym.scancode, e.key.keysym.mod)) {
                d.press_key(key->code, key->shift);
            }
            break;
        case SDL_MOUSEMOTION:
            if (const auto p = display.to_screen(e.motion.x, e.motion.y))
                d.move_mouse(p->first, p->second);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT) break;
            if (const auto p = display.to_screen(e.button.x, e.button.y)) {
                d.set_mouse_buttons(1);
                d.press_button(p->first, p->second,
                               pc_shift_state(static_cast<uint16_t>(SDL_GetModState())),
                               static_cast<int16_t>(e.button.clicks));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) d.set_mouse_buttons(0);
            break;
        default:
            break;
    }
}

}  // namespace

int run_interactive(session::Session& s, const DisplayOptions& options,
                    const InteractiveHooks& hooks) {
    std::string error;
    auto display = Display::open(options, error);
    if (!display) {
        std::fprintf(stderr, "zol: cannot open a window (%s); try zol --headless\n",
                     error.c_str());
        return 1;
    }
    Bell bell;
    uint64_t rung = hooks.bell_rings ? hooks.bell_rings() : 0;
    s.start();
    bool quit = false;
    std::vector<uint8_t> shown;  // what the window shows, to present only what changed
    while (!quit) {
        s.desktop().service_guest();
        const desktop::Screen& screen = hooks.screen();
        if (screen.pixels() != shown) {
            display->present(screen);
            shown = screen.pixels();
        }
        if (hooks.bell_rings) {
            const uint64_t now_rung = hooks.bell_rings();
            bell.ring(static_cast<int>(now_rung - rung));
            rung = now_rung;
        }
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, static_cast<int>(sleep_ms(s, hooks)))) {
            handle(e, s, *display, quit);
            while (SDL_PollEvent(&e)) handle(e, s, *display, quit);
        }
    }
    return 0;
}

}  // namespace sdl_frontend
