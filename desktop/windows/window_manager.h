#pragma once
// The desktop's windows: a fixed number of slots, handles 1..WINDOW_SLOTS (never 0, which is
// the desktop itself; create answers -1 when every slot is taken), the stacking order of the
// open windows, and each window's list of visible rectangles: the parts of its work area that
// no window above it covers, clipped to the desktop's area below the menu bar. It is a model
// only: it draws nothing and sends no message (see exposure.h for what a change exposes).
//
// Read-only queries for drawing: stacking() gives the open windows bottom first with
// everything a frame needs (outer rectangle, work area, kind, title address, on top or not);
// visible_work() and visible_outer() give the clip lists; uncovered() the background's.
#include <array>
#include <cstdint>
#include <vector>

#include "desktop/geometry.h"
#include "desktop/windows/region.h"
#include "desktop/windows/window_frame.h"
#include "machine/far_address.h"

namespace desktop {

inline constexpr int WINDOW_SLOTS = 8;

struct Window {
    int16_t handle = 0;  // 0: the slot is free
    int16_t owner = 0;   // application id
    int16_t kind = 0;
    Rect largest{};               // the largest outer rectangle, as created
    Rect outer{};                 // as last opened or set, kept while closed
    machine::FarAddress title{};  // the owner's text, read when the frame is drawn
    bool open = false;
    Rect work() const { return work_from_outer(kind, outer); }
};

// One open window as drawing needs it.
struct WindowView {
    int16_t handle = 0;
    int16_t owner = 0;
    int16_t kind = 0;
    Rect outer{};
    Rect work{};
    machine::FarAddress title{};
    bool on_top = false;
};

// What lies under a screen point.
struct WindowHit {
    int16_t handle = 0;  // 0: no window (the menu bar or the background)
    WindowPart part = WindowPart::none;
};

class WindowManager {
  public:
    // The area windows are shown in and clipped to.
    static constexpr Rect DESK = WORK_AREA;

    // Changes. Each answers false (and changes nothing) for a handle that is not in use.
    int16_t create(int16_t owner, int16_t kind, Rect largest);  // a handle, or -1
    bool open(int16_t handle, Rect outer);                      // shown on top
    bool close(int16_t handle);                                 // taken off the screen, slot kept
    bool remove(int16_t handle);  // closed if open, and the slot freed
    bool set_outer(int16_t handle, Rect outer);
    bool set_title(int16_t handle, machine::FarAddress title);
    bool bring_to_top(int16_t handle);  // an open window only

    // Queries.
    const Window* find(int16_t handle) const;
    bool is_open(int16_t handle) const;
    int16_t top() const;                                   // the open window on top, 0 if none
    std::vector<WindowView> stacking() const;              // open windows, bottom first
    std::vector<int16_t> handles_of(int16_t owner) const;  // windows in use, open or not
    // The work area's (or the whole window's) parts no window above covers, clipped to DESK;
    // empty for a closed window. Handle 0: the background, the parts of DESK under no window.
    RectList visible_work(int16_t handle) const;
    RectList visible_outer(int16_t handle) const;
    RectList uncovered(Rect area) const;  // parts of `area` inside DESK under no window
    WindowHit hit(int x, int y) const;

    // The first/next walk of the visible list: first_rect takes the list as it is now; after
    // the last rectangle (and for a handle not in use) both answer an empty rectangle.
    Rect first_rect(int16_t handle);
    Rect next_rect(int16_t handle);

  private:
    Window* slot(int16_t handle);
    RectList visible(int16_t handle, Rect area) const;
    RectList covering(int16_t handle) const;  // outer rectangles of the windows above

    std::array<Window, WINDOW_SLOTS> slots_{};
    std::vector<int16_t> order_;  // open windows, bottom first
    struct Walk {
        RectList list;
        std::size_t next = 0;
    };
    std::array<Walk, WINDOW_SLOTS + 1> walks_{};  // index = handle; 0 the desktop
};

}  // namespace desktop
