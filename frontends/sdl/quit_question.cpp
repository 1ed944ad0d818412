/*
 * Words, draws and answers the question put before closing with print jobs queued. A non-empty
 * text is the only state: it means the question is up, and it sets the width of the box. The box
 * and button rectangles are worked out afresh from it for both drawing and clicks, so what is
 * drawn and what answers a click agree. key() and click() only report an answer; the caller must
 * act on it and call dismiss().
 */
#include "frontends/sdl/quit_question.h"

#include <algorithm>

#include "desktop/font/system_font.h"
#include "desktop/screen/screen.h"

namespace sdl {

namespace {

constexpr char WAITS[] = "Or wait: the window closes when printing is done.";
constexpr char QUIT[] = "Quit now", CANCEL[] = "Cancel";
constexpr int PAD = 16, BORDER = 2, BUTTON_W = 96, BUTTON_H = 24, GAP = 12;
constexpr uint32_t PAPER = 0xffffffffu, INK = 0xff000000u;

int text_width(std::string_view text) {
    return static_cast<int>(text.size()) * desktop::GLYPH_WIDTH;
}

// Clips to the screen, so a rectangle partly or wholly outside it writes nothing out of bounds.
// The right and bottom edges are exclusive.
void fill(uint32_t* pixels, int pitch, desktop::Rect r, uint32_t colour) {
    for (int y = std::max(0, int{r.y}); y < std::min(int{desktop::SCREEN_HEIGHT}, r.y + r.h); ++y)
        for (int x = std::max(0, int{r.x}); x < std::min(int{desktop::SCREEN_WIDTH}, r.x + r.w);
             ++x)
            pixels[y * pitch + x] = colour;
}

// A frame `thickness` pixels wide inside `r`.
void frame(uint32_t* pixels, int pitch, desktop::Rect r, int thickness, uint32_t colour) {
    // The rectangle's fields are 16-bit while sums are computed as int, and braces refuse the
    // narrowing, hence the casts. The four bars overlap at the corners, which does no harm with
    // one opaque colour.
    const auto t = static_cast<int16_t>(thickness);
    fill(pixels, pitch, {r.x, r.y, r.w, t}, colour);
    fill(pixels, pitch, {r.x, static_cast<int16_t>(r.y + r.h - t), r.w, t}, colour);
    fill(pixels, pitch, {r.x, r.y, t, r.h}, colour);
    fill(pixels, pitch, {static_cast<int16_t>(r.x + r.w - t), r.y, t, r.h}, colour);
}

// Sets only the glyphs' own pixels, leaving the background as it is. Unlike fill() it does not
// clip, so the whole text must lie inside the picture.
void text(uint32_t* pixels, int pitch, int left, int top, std::string_view s, uint32_t colour) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto& glyph = desktop::system_glyph(static_cast<uint8_t>(s[i]));
        const int x0 = left + static_cast<int>(i) * desktop::GLYPH_WIDTH;
        for (int row = 0; row < desktop::GLYPH_HEIGHT; ++row)
            for (int col = 0; col < desktop::GLYPH_WIDTH; ++col)
                if (glyph[row] & (0x80 >> col)) pixels[(top + row) * pitch + x0 + col] = colour;
    }
}

void button(uint32_t* pixels, int pitch, desktop::Rect r, std::string_view label, bool chosen) {
    frame(pixels, pitch, r, chosen ? 3 : 1, INK);
    text(pixels, pitch, r.x + (r.w - text_width(label)) / 2,
         r.y + (r.h - desktop::GLYPH_HEIGHT) / 2, label, INK);
}

}  // namespace

std::string quit_question(int jobs) {
    // An empty text also counts as "not showing" if it is passed to ask().
    if (jobs <= 0) return "";
    if (jobs == 1) return "1 print job is still queued. Quit now keeps it for the next start.";
    return std::to_string(jobs) +
           " print jobs are still queued. Quit now keeps them for the next start.";
}

QuitQuestion::Answer QuitQuestion::key(SDL_Keycode key) const {
    if (!showing()) return Answer::none;
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_y:
            return Answer::quit;
        case SDLK_ESCAPE:
        case SDLK_n:
            return Answer::cancel;
        default:
            return Answer::none;
    }
}

QuitQuestion::Answer QuitQuestion::click(int16_t x, int16_t y) const {
    if (!showing()) return Answer::none;
    if (quit_button().contains(x, y)) return Answer::quit;
    if (cancel_button().contains(x, y)) return Answer::cancel;
    return Answer::none;
}

desktop::Rect QuitQuestion::box() const {
    // The wider of the two lines sets the width, so a longer question widens the box and moves the
    // buttons with its right edge.
    const int w = std::max(text_width(question_), text_width(WAITS)) + 2 * PAD;
    const int h = PAD + 2 * desktop::GLYPH_HEIGHT + PAD + BUTTON_H + PAD;
    return {static_cast<int16_t>((desktop::SCREEN_WIDTH - w) / 2),
            static_cast<int16_t>((desktop::SCREEN_HEIGHT - h) / 2), static_cast<int16_t>(w),
            static_cast<int16_t>(h)};
}

desktop::Rect QuitQuestion::cancel_button() const {
    const desktop::Rect b = box();
    // Placed from the box's bottom right corner: with the right edge at 500, Cancel starts at 500
    // - 16 - 96 = 388 and Quit now at 388 - 12 - 96 = 280.
    return {static_cast<int16_t>(b.x + b.w - PAD - BUTTON_W),
            static_cast<int16_t>(b.y + b.h - PAD - BUTTON_H), BUTTON_W, BUTTON_H};
}

desktop::Rect QuitQuestion::quit_button() const {
    desktop::Rect r = cancel_button();
    r.x = static_cast<int16_t>(r.x - GAP - BUTTON_W);
    return r;
}

void QuitQuestion::draw(uint32_t* pixels, int pitch) const {
    if (!showing()) return;
    const desktop::Rect b = box();
    // The paper goes first, since it covers everything under the box and the rest is drawn on it.
    fill(pixels, pitch, b, PAPER);
    frame(pixels, pitch, b, BORDER, INK);
    text(pixels, pitch, b.x + PAD, b.y + PAD, question_, INK);
    text(pixels, pitch, b.x + PAD, b.y + PAD + desktop::GLYPH_HEIGHT, WAITS, INK);
    button(pixels, pitch, quit_button(), QUIT, true);  // Enter's
    button(pixels, pitch, cancel_button(), CANCEL, false);
}

}  // namespace sdl
