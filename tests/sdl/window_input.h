#pragma once
// What a user does in the window, as the host's events handed to the window front-end, each
// followed by the loop's refresh: clicks at screen positions (the window shows the screen at
// a whole scale), keys, and a tool opened from the Desk menu.
#include <SDL2/SDL.h>

#include <string>

#include "frontends/sdl/interactive.h"

namespace window_input {

inline void click(sdl::Interactive& front, int x, int y) {
    const int scale = front.presenter().scale();
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.clicks = 1;
    e.button.x = scale * x + scale / 2;
    e.button.y = scale * y + scale / 2;
    front.handle(e);
    front.refresh();
    e.type = SDL_MOUSEBUTTONUP;
    front.handle(e);
    front.refresh();
}

inline void key(sdl::Interactive& front, SDL_Scancode key, uint16_t modifiers = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = key;
    e.key.keysym.sym = SDL_GetKeyFromScancode(key);
    e.key.keysym.mod = modifiers;
    front.handle(e);
    front.refresh();
}

// Opens a tool from the Desk menu by its entry's text; false when there is no such entry.
inline bool choose(sdl::Interactive& front, session::Session& session, const std::string& entry) {
    auto& menu = session.desktop().menu_bar();
    const auto title = menu.desk_title();
    click(front, title.x + title.w / 2, title.y + title.h / 2);
    const auto lines = menu.lines();
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i] != entry) continue;
        const auto line = menu.line(i);
        click(front, line.x + line.w / 2, line.y + line.h / 2);
        return true;
    }
    return false;
}

}  // namespace window_input
