#pragma once
// The framebuffer: 640x400 pixels of colour indexes, with the palette of its plane count, and
// a Painter that draws into it through one clip rectangle. Nothing is ever drawn outside the
// clip or the screen; every primitive is cut to both.
#include <cstdint>
#include <string_view>
#include <vector>

#include "desktop/geometry.h"
#include "desktop/screen/palette.h"
#include "desktop/screen/patterns.h"

namespace desktop {

Rect intersect(const Rect& a, const Rect& b);
inline constexpr Rect SCREEN_RECT = {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};

class Screen {
  public:
    explicit Screen(int planes = 4);
    int width() const { return SCREEN_WIDTH; }
    int height() const { return SCREEN_HEIGHT; }
    const Palette& palette() const { return palette_; }
    uint8_t at(int x, int y) const;
    // Sets a pixel inside the screen; the index is reduced to the palette first.
    void set(int x, int y, int colour);
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    // A copy of the pixels under a rectangle, put back later (the modal dialogs).
    struct Saved {
        Rect area;
        std::vector<uint8_t> pixels;
    };
    Saved save(Rect area) const;
    void restore(const Saved& saved);

  private:
    friend class Painter;  // fills whole rows at once
    uint8_t* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * SCREEN_WIDTH; }

    Palette palette_;
    std::vector<uint8_t> pixels_;
};

// A one-pixel outline drawn by inverting: drawing it again wipes it (rubber boxes, drags).
void invert_outline(Screen& screen, Rect r);

class Painter {
  public:
    Painter(Screen& screen, Rect clip) : screen_(screen), clip_(intersect(clip, SCREEN_RECT)) {}
    const Rect& clip() const { return clip_; }
    Screen& screen() { return screen_; }

    void fill(Rect r, int colour);
    // Pattern bits in `colour`; the other pixels in `background`, or untouched if it is < 0.
    void pattern(Rect r, const Pattern& p, int colour, int background);
    void invert(Rect r);
    // A band `thickness` pixels wide just inside `r`.
    void frame(Rect r, int thickness, int colour);
    // One glyph with its top left at x, y; its blank pixels in `background` unless < 0.
    void glyph(int x, int y, uint8_t code, int colour, int background = -1);
    void text(int x, int y, std::string_view text, int colour, int background = -1);

  private:
    Screen& screen_;
    Rect clip_;
};

}  // namespace desktop
