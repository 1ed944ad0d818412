#pragma once
// The frame the desktop draws around a window's work area, by window kind. Every frame has a
// one-pixel border; a kind with a title, closer or mover also has a title bar on top, with the
// closer as a square at its left end and the rest of the bar as the mover (dragging moves the
// window) or as a plain title. win_calc converts between work area and outer rectangle.
#include <cstdint>

#include "desktop/geometry.h"
#include "desktop/protocol.h"

namespace desktop {

inline constexpr int16_t FRAME_BORDER = 1;
// The title bar's height inside the border, and the line that separates it from the work area.
inline constexpr int16_t TITLE_BAR_HEIGHT = CELL_HEIGHT + 3;
inline constexpr int16_t TITLE_BAR_LINE = 1;
inline constexpr int16_t CLOSER_SIZE = TITLE_BAR_HEIGHT;

constexpr bool has_title_bar(int16_t kind) {
    return (kind & (WIN_HAS_TITLE | WIN_HAS_CLOSER | WIN_HAS_MOVER)) != 0;
}

// Outer rectangle from work area and back; the two are exact inverses.
Rect outer_from_work(int16_t kind, Rect work);
Rect work_from_outer(int16_t kind, Rect outer);

// The frame's parts, in screen pixels; empty when the kind has no such part.
Rect title_bar_of(int16_t kind, Rect outer);
Rect closer_of(int16_t kind, Rect outer);
// The part of the title bar that a drag moves the window by (the bar without the closer).
Rect mover_of(int16_t kind, Rect outer);

// What a point of a window is.
enum class WindowPart { none, work, closer, mover, title, frame };
WindowPart part_at(int16_t kind, Rect outer, int x, int y);

}  // namespace desktop
