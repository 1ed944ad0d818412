#pragma once
// What a change of the windows exposes. Taken before and after each change, it collects for
// every open window the parts of its work area that became visible (its owner is asked to
// redraw them), and the screen areas where the desktop's own drawing changed (background,
// frames, which frame is on top). The desktop sends and paints what is pending when nobody
// holds the screen, one redraw per window with the bounds of all its exposed parts.
#include <cstdint>
#include <map>
#include <vector>

#include "desktop/windows/window_manager.h"

namespace desktop {

struct Redraw {
    int16_t handle = 0;
    int16_t owner = 0;
    Rect area{};
    friend bool operator==(const Redraw&, const Redraw&) = default;
};

class Exposure {
  public:
    void before(const WindowManager& windows);
    // `whole`: a window whose contents appeared or moved, so all of its visible work area is
    // to be redrawn (0: none).
    void after(const WindowManager& windows, int16_t whole = 0);
    // Screen areas that something else (a menu, an outline) covered and gave back.
    void uncover(const WindowManager& windows, Rect area);

    bool pending() const { return !redraws_.empty() || !damage_.empty(); }
    // Pending redraws in stacking order, bottom first, one per window.
    std::vector<Redraw> take_redraws(const WindowManager& windows);
    RectList take_damage();

  private:
    struct Seen {
        RectList visible;
        Rect outer{};
        machine::FarAddress title{};
        bool on_top = false;
    };
    std::map<int16_t, Seen> seen_;
    std::map<int16_t, RectList> redraws_;  // by handle
    RectList damage_;
};

}  // namespace desktop
