/*
 * Derives the parts of a frame from the window's kind and outer rectangle, keeping no state. Both
 * conversions take the top height from one helper, which keeps them inverse, and `part_at` tests a
 * point against the same rectangles that the other functions return.
 */
#include "desktop/windows/window_frame.h"

namespace desktop {

namespace {
int16_t top_of_frame(int16_t kind) {
    return has_title_bar(kind) ? FRAME_BORDER + TITLE_BAR_HEIGHT + TITLE_BAR_LINE : FRAME_BORDER;
}
int16_t narrow(int v) {
    return static_cast<int16_t>(v);
}
}  // namespace

// Without a title bar, a work area of 100x50 at (10,20) gives an outer rectangle of 102x52 at
// (9,19).
Rect outer_from_work(int16_t kind, Rect work) {
    const int top = top_of_frame(kind);
    return {narrow(work.x - FRAME_BORDER), narrow(work.y - top), narrow(work.w + 2 * FRAME_BORDER),
            narrow(work.h + top + FRAME_BORDER)};
}

// Nothing is clamped: an outer rectangle smaller than its frame gives a negative width or height.
Rect work_from_outer(int16_t kind, Rect outer) {
    const int top = top_of_frame(kind);
    return {narrow(outer.x + FRAME_BORDER), narrow(outer.y + top),
            narrow(outer.w - 2 * FRAME_BORDER), narrow(outer.h - top - FRAME_BORDER)};
}

Rect title_bar_of(int16_t kind, Rect outer) {
    if (!has_title_bar(kind)) return {};
    return {narrow(outer.x + FRAME_BORDER), narrow(outer.y + FRAME_BORDER),
            narrow(outer.w - 2 * FRAME_BORDER), TITLE_BAR_HEIGHT};
}

Rect closer_of(int16_t kind, Rect outer) {
    if (!(kind & WIN_HAS_CLOSER)) return {};
    const Rect bar = title_bar_of(kind, outer);
    // In a narrow window the closer shrinks to the bar's width, which leaves the mover a width of
    // 0 instead of a negative one.
    return {bar.x, bar.y, bar.w < CLOSER_SIZE ? bar.w : CLOSER_SIZE, bar.h};
}

Rect mover_of(int16_t kind, Rect outer) {
    if (!(kind & WIN_HAS_MOVER)) return {};
    const Rect bar = title_bar_of(kind, outer);
    const Rect closer = closer_of(kind, outer);
    // Without a closer its width is 0, so the mover takes the full bar.
    return {narrow(bar.x + closer.w), bar.y, narrow(bar.w - closer.w), bar.h};
}

WindowPart part_at(int16_t kind, Rect outer, int x, int y) {
    if (!outer.contains(x, y)) return WindowPart::none;
    if (work_from_outer(kind, outer).contains(x, y)) return WindowPart::work;
    if (closer_of(kind, outer).contains(x, y)) return WindowPart::closer;
    if (mover_of(kind, outer).contains(x, y)) return WindowPart::mover;
    // Tested after closer and mover because the bar contains both. What remains, the border and
    // the line under the bar, is frame.
    if (title_bar_of(kind, outer).contains(x, y)) return WindowPart::title;
    return WindowPart::frame;
}

}  // namespace desktop
