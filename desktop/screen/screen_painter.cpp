/*
 * Repaints each damaged area from back to front, taking the current windows, menu and dialog from
 * the Desktop every time. Its only state of its own is the drag outline, which is drawn by
 * inversion and has to be removed by the matching call while the pixels beneath are unchanged.
 */
#include "desktop/screen/screen_painter.h"

#include "desktop/screen/chrome.h"
#include "desktop/screen/png.h"

namespace desktop {

namespace {
constexpr uint32_t MOST_TITLE = 80;
}  // namespace

void ScreenPainter::repaint(const RectList& areas) {
    for (const Rect& a : areas) repaint_area(a);
}

void ScreenPainter::repaint_area(Rect area) {
    Screen& screen = desktop_.display().screen();
    const WindowManager& windows = desktop_.windows();
    {
        Painter p(screen, area);
        draw_menu_bar(p, desktop_.menu_bar());
    }
    for (const Rect& r : windows.uncovered(area)) {
        Painter p(screen, r);
        draw_background(p, r);
    }
    for (const WindowView& w : windows.stacking()) {
        std::string title;
        // A null title address gives an empty title; the text is read from machine memory anew on
        // each repaint.
        if (!w.title.is_null())
            title = desktop_.memory().read_text(w.title, MOST_TITLE, "window title").text;
        // The whole frame is drawn once per visible piece, and the clip keeps only that piece.
        for (const Rect& r : windows.visible_outer(w.handle)) {
            Painter p(screen, intersect(r, area));
            draw_window_frame(p, w, title);
        }
    }
    Painter top(screen, area);
    draw_open_menu(top, desktop_.menu_bar());
    // The dialog gets the whole screen, not the area, and comes last so that nothing covers it.
    if (desktop_.display().dialog) desktop_.display().dialog->draw(screen);
}

void ScreenPainter::show_drag_outline(Rect outline) {
    outline_ = outline;
    invert_outline(desktop_.display().screen(), outline_);
}

void ScreenPainter::hide_drag_outline() {
    // An empty outline means none is showing; without this check and the reset below, a second
    // call would draw the outline again.
    if (outline_.empty()) return;
    invert_outline(desktop_.display().screen(), outline_);
    outline_ = {};
}

bool ScreenPainter::screenshot(const std::string& path, std::string& error) {
    // write_png() returns a value only on failure, so error stays untouched on success.
    if (const auto failed = write_png(desktop_.display().screen(), path)) {
        error = *failed;
        return false;
    }
    return true;
}

}  // namespace desktop
