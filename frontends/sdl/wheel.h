#pragma once
// The mouse wheel in the window: over the desktop's file selector it scrolls the list, as
// clicks on the selector's arrows (so a recording replays it with the clicks it holds);
// elsewhere the desktop has nothing that scrolls, and the wheel does nothing.
#include <cstdint>
#include <optional>
#include <utility>

#include "desktop/screen/display.h"

namespace sdl {

// Lines the list moves for one notch of the wheel.
inline constexpr int WHEEL_LINES = 3;

// Where to click for `notches` of the wheel (positive: away from the user, up the list), or
// none when no file selector is shown.
std::optional<std::pair<int16_t, int16_t>> wheel_click(const desktop::Display& display,
                                                       int notches);

}  // namespace sdl
