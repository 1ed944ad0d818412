/*
 * Draws the desktop's fixed parts as layers of Painter calls, where each later call covers or
 * inverts what the earlier ones left, so the order within a function matters. The functions keep
 * no state: positions come from MenuBar and WindowView, and clipping from the Painter passed in.
 * Arithmetic on coordinates is done in int and narrowed by s16() for Rect.
 */
#include "desktop/screen/chrome.h"

#include "desktop/font/system_font.h"

namespace desktop {

namespace {

int16_t s16(int v) {
    return static_cast<int16_t>(v);
}

// Horizontal lines every other row: the title bar of the window on top.
constexpr Pattern ACTIVE_BAR = {0xff, 0x00, 0xff, 0x00, 0xff, 0x00, 0xff, 0x00};

// Text too long for the rectangle is cut at the end to whole glyphs before it is centred, so the
// start of a long title stays readable.
void centred_text(Painter& p, Rect r, const std::string& text, int colour, int background) {
    const int max_chars = r.w / GLYPH_WIDTH;
    const std::string shown =
        static_cast<int>(text.size()) > max_chars ? text.substr(0, max_chars) : text;
    const int x = r.x + (r.w - static_cast<int>(shown.size()) * GLYPH_WIDTH) / 2;
    p.text(x, r.y + (r.h - GLYPH_HEIGHT) / 2, shown, colour, background);
}

}  // namespace

void draw_background(Painter& p, Rect area) {
    const int colours = p.screen().palette().colours();
    // A two-colour screen has no GREEN: reduce() would turn it into black, and the pattern would
    // vanish into a black area.
    p.pattern(area, desktop_pattern(), BLACK, colours >= 4 ? GREEN : WHITE);
}

void draw_menu_bar(Painter& p, const MenuBar& menu) {
    const Rect bar = menu.bar();
    p.fill(bar, WHITE);
    p.fill({bar.x, s16(bar.y + bar.h - 1), bar.w, 1}, BLACK);
    const Rect title = menu.desk_title();
    const Rect title_text = {title.x, 1, title.w, GLYPH_HEIGHT};
    p.text(title_text.x, title_text.y, MenuBar::DESK_TITLE, BLACK);
    // Inverting comes after the text, so the title and its background swap together.
    if (menu.is_open()) p.invert(title_text);
}

void draw_open_menu(Painter& p, const MenuBar& menu) {
    if (!menu.is_open()) return;
    const Rect box = menu.drop_down();
    p.fill(box, WHITE);
    // The frame's sides and bottom lie just outside the box, while its top covers the box's first
    // row. With box.x = 10 and box.w = 100 the sides are columns 9 and 110, and the shadow takes
    // columns 111 and 112.
    p.frame({s16(box.x - 1), box.y, s16(box.w + 2), s16(box.h + 1)}, 1, BLACK);
    p.fill({s16(box.x + box.w + 1), s16(box.y + 2), 2, s16(box.h)}, BLACK);  // shadow
    p.fill({s16(box.x + 1), s16(box.y + box.h + 1), s16(box.w + 2), 2}, BLACK);
    const auto lines = menu.lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Rect r = menu.line(i);
        p.text(r.x, r.y, lines[i], BLACK);
        // White checkerboard pixels over the finished text thin it out; the background of -1
        // leaves the pixels between them alone.
        if (i == 1) p.pattern(r, dim_pattern(), WHITE, -1);
        if (static_cast<int>(i) == menu.highlighted()) p.invert(r);
    }
}

void draw_window_frame(Painter& p, const WindowView& w, const std::string& title) {
    p.frame(w.outer, FRAME_BORDER, BLACK);
    const Rect bar = title_bar_of(w.kind, w.outer);
    if (bar.empty()) return;
    p.fill({bar.x, s16(bar.y + bar.h), bar.w, TITLE_BAR_LINE}, BLACK);
    if (w.on_top) {
        p.pattern(bar, ACTIVE_BAR, BLACK, WHITE);
    } else {
        p.fill(bar, WHITE);
    }
    const Rect closer = closer_of(w.kind, w.outer);
    Rect text_area = bar;
    if (!closer.empty()) {
        p.fill(closer, WHITE);
        // The closer's last column is the line that separates it from the title.
        p.fill({s16(closer.x + closer.w - 1), closer.y, 1, closer.h}, BLACK);
        // The width loses 11, not 10, because of that separator. For a closer 20 wide, the box
        // covers columns 5 to 13, leaving five free on each side before the separator in column
        // 19.
        if (w.on_top)
            p.frame({s16(closer.x + 5), s16(closer.y + 5), s16(closer.w - 11), s16(closer.h - 10)},
                    1, BLACK);
        text_area = {s16(closer.x + closer.w), bar.y, s16(bar.w - closer.w), bar.h};
    }
    const int width = static_cast<int>(title.size()) * GLYPH_WIDTH;
    if (!title.empty()) {
        // Blanks the bar's lines behind the title over its full height. A title wider than
        // text_area would start left of it, so the rectangle is cut to keep the closer intact.
        const Rect behind = {s16(text_area.x + (text_area.w - width) / 2), bar.y, s16(width),
                             bar.h};
        p.fill(intersect(behind, text_area), WHITE);
        Painter inside(p.screen(), intersect(p.clip(), text_area));
        centred_text(inside, text_area, title, BLACK, WHITE);
    }
}

}  // namespace desktop
