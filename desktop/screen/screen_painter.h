#pragma once
// The painter of the desktop's own parts of the screen: the background, the menu bar and its
// open menu, the window frames in stacking order, each cut to what is visible of it, and the
// modal dialog on top. Work areas are left to their owners. It also writes screenshots.
#include <string>

#include "desktop/desktop.h"
#include "desktop/desktop_hooks.h"

namespace desktop {

class ScreenPainter : public DesktopPainter {
  public:
    explicit ScreenPainter(Desktop& desktop) : desktop_(desktop) {}
    void repaint(const RectList& areas) override;
    void show_drag_outline(Rect outline) override;
    void hide_drag_outline() override;
    bool screenshot(const std::string& path, std::string& error) override;
    // Everything: the first picture of the desktop.
    void repaint_all() { repaint({SCREEN_RECT}); }

  private:
    void repaint_area(Rect area);

    Desktop& desktop_;
    Rect outline_{};
};

}  // namespace desktop
