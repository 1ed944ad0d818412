#pragma once
// What the desktop asks of the part that draws its own pieces of the screen: the background,
// the menu bar and its open menu, window frames, the outline of a window being dragged, and
// screenshots. The desktop works without one (headless runs without drawing); then
// screenshots are not available.
#include <string>

#include "desktop/windows/region.h"

namespace desktop {

class DesktopPainter {
  public:
    virtual ~DesktopPainter() = default;
    // The desktop's own drawing changed inside these areas: repaint the background, the menu
    // bar and the frames of the open windows (Desktop::windows().stacking(), visible_outer())
    // there, leaving every window's work area alone: its owner redraws it on the redraw
    // message the desktop sends.
    virtual void repaint(const RectList& areas) = 0;
    // The outline that follows the mouse while a window's mover is dragged.
    virtual void show_drag_outline(Rect) {}
    virtual void hide_drag_outline() {}
    // Writes the screen as a PNG file; false with a reason when it cannot.
    virtual bool screenshot(const std::string& path, std::string& error) = 0;
};

}  // namespace desktop
