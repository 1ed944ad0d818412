/*
 * Keeps the framebuffer and implements the drawing primitives on it. Painter cuts each rectangle
 * to its clip with intersect(), then writes either through row(), which checks nothing, or through
 * Screen::set(), which checks bounds and reduces the colour. Code that uses row() must therefore
 * clip and reduce first. Pixels only ever hold indexes the palette has, and inverting relies on
 * that to be reversible.
 */
#include "desktop/screen/screen.h"

#include <algorithm>

#include "desktop/font/system_font.h"

namespace desktop {

// Edges are added as int because they may pass the int16_t range: x = 32000 with w = 1000 ends at
// 33000. Rectangles that merely touch, or have a negative size, give a result of size 0, over
// which the callers' loops do nothing.
Rect intersect(const Rect& a, const Rect& b) {
    const int x0 = std::max<int>(a.x, b.x), y0 = std::max<int>(a.y, b.y);
    const int x1 = std::min<int>(a.x + a.w, b.x + b.w), y1 = std::min<int>(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return {static_cast<int16_t>(x0), static_cast<int16_t>(y0), 0, 0};
    return {static_cast<int16_t>(x0), static_cast<int16_t>(y0), static_cast<int16_t>(x1 - x0),
            static_cast<int16_t>(y1 - y0)};
}

Screen::Screen(int planes)
    : palette_(planes), pixels_(std::size_t{SCREEN_WIDTH} * SCREEN_HEIGHT, WHITE) {}

uint8_t Screen::at(int x, int y) const {
    if (!SCREEN_RECT.contains(x, y)) return WHITE;
    return pixels_[static_cast<std::size_t>(y) * SCREEN_WIDTH + x];
}

void Screen::set(int x, int y, int colour) {
    if (!SCREEN_RECT.contains(x, y)) return;
    pixels_[static_cast<std::size_t>(y) * SCREEN_WIDTH + x] = palette_.reduce(colour);
}

Screen::Saved Screen::save(Rect area) const {
    // The clipped area is stored, not the requested one, so that restore() walks the same pixels
    // in the same order.
    Saved s{intersect(area, SCREEN_RECT), {}};
    for (int y = s.area.y; y < s.area.y + s.area.h; ++y)
        for (int x = s.area.x; x < s.area.x + s.area.w; ++x) s.pixels.push_back(at(x, y));
    return s;
}

void Screen::restore(const Saved& saved) {
    std::size_t i = 0;
    // The check on i keeps a Saved with fewer pixels than its area from being read past its end.
    for (int y = saved.area.y; y < saved.area.y + saved.area.h; ++y)
        for (int x = saved.area.x; x < saved.area.x + saved.area.w; ++x)
            if (i < saved.pixels.size()) set(x, y, saved.pixels[i++]);
}

// The clip lies inside the screen, so rows can be written directly.
void Painter::fill(Rect r, int colour) {
    const Rect c = intersect(r, clip_);
    const uint8_t value = screen_.palette().reduce(colour);
    for (int y = c.y; y < c.y + c.h; ++y) std::fill_n(screen_.row(y) + c.x, c.w, value);
}

void Painter::pattern(Rect r, const Pattern& p, int colour, int background) {
    const Rect c = intersect(r, clip_);
    const uint8_t fore = screen_.palette().reduce(colour);
    // For a negative background this value is meaningless; the test in the loop keeps it from
    // being used.
    const uint8_t back = screen_.palette().reduce(background);
    for (int y = c.y; y < c.y + c.h; ++y) {
        uint8_t* row = screen_.row(y);
        for (int x = c.x; x < c.x + c.w; ++x) {
            // The pattern is looked up by screen position, not by distance from r, so a repaint in
            // several pieces joins up.
            if (pattern_bit(p, x, y)) {
                row[x] = fore;
            } else if (background >= 0) {
                row[x] = back;
            }
        }
    }
}

// The palette's inverses come in pairs, so a second call with the same rectangle restores the
// pixels.
void Painter::invert(Rect r) {
    const Rect c = intersect(r, clip_);
    for (int y = c.y; y < c.y + c.h; ++y)
        for (int x = c.x; x < c.x + c.w; ++x)
            screen_.set(x, y, screen_.palette().inverse(screen_.at(x, y)));
}

void Painter::frame(Rect r, int thickness, int colour) {
    // Limits the band to the smaller side, so a thick frame on a small rectangle fills it without
    // spilling out.
    const int t = std::min<int>(thickness, std::min<int>(r.w, r.h));
    if (t <= 0) return;
    const auto s = [](int v) { return static_cast<int16_t>(v); };
    fill({r.x, r.y, r.w, s(t)}, colour);
    fill({r.x, s(r.y + r.h - t), r.w, s(t)}, colour);
    // The sides run only between the top and bottom bands: height 10 and t = 2 leave 6 rows. With
    // height 3 and t = 2 the result is -1, which fill() treats as empty.
    fill({r.x, s(r.y + t), s(t), s(r.h - 2 * t)}, colour);
    fill({s(r.x + r.w - t), s(r.y + t), s(t), s(r.h - 2 * t)}, colour);
}

void Painter::glyph(int x, int y, uint8_t code, int colour, int background) {
    const Rect cell = {static_cast<int16_t>(x), static_cast<int16_t>(y), GLYPH_WIDTH, GLYPH_HEIGHT};
    const Rect c = intersect(cell, clip_);
    const Glyph& g = system_glyph(code);
    for (int py = c.y; py < c.y + c.h; ++py)
        for (int px = c.x; px < c.x + c.w; ++px) {
            // The bit is chosen from the unclipped x and y, so a glyph cut at the left shows its
            // right part instead of shifting. Column 0 is bit 7, column 3 is bit 4.
            if ((g[py - y] >> (7 - (px - x))) & 1) {
                screen_.set(px, py, colour);
            } else if (background >= 0) {
                screen_.set(px, py, background);
            }
        }
}

void Painter::text(int x, int y, std::string_view text, int colour, int background) {
    for (const char ch : text) {
        // char may be signed; the cast keeps codes above 127 from turning negative.
        glyph(x, y, static_cast<uint8_t>(ch), colour, background);
        x += GLYPH_WIDTH;
    }
}

}  // namespace desktop

namespace desktop {

// No pixel may be inverted twice, or it would return to its old colour and leave a gap. The sides
// therefore skip the corner rows, and the second row or column is drawn only if it differs from
// the first: a height of 1 gives a single line.
void invert_outline(Screen& screen, Rect r) {
    Painter p(screen, SCREEN_RECT);
    const auto s = [](int v) { return static_cast<int16_t>(v); };
    p.invert({r.x, r.y, r.w, 1});
    if (r.h > 1) p.invert({r.x, s(r.y + r.h - 1), r.w, 1});
    if (r.h > 2) {
        p.invert({r.x, s(r.y + 1), 1, s(r.h - 2)});
        if (r.w > 1) p.invert({s(r.x + r.w - 1), s(r.y + 1), 1, s(r.h - 2)});
    }
}

}  // namespace desktop
