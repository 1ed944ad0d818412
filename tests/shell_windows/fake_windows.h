#pragma once
// A window manager of the test's own behind the desktop's window services: handles the test
// chooses, a frame of fixed size, one visible-rectangle list the test sets for every window,
// and the titles read back from the accessory's memory. With it the dispatcher can be checked
// call by call, apart from the desktop's real stacking.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "desktop/desktop.h"

namespace windows_test {

// The frame around a work area: outer = work widened by these.
inline constexpr int16_t FRAME_LEFT = 1, FRAME_TOP = 20, FRAME_RIGHT = 1, FRAME_BOTTOM = 1;

struct FakeWindow {
    bool open = false;
    desktop::Rect outer{};
    std::string title;
};

struct FakeDesk {
    int16_t next_handle = 9;  // what win_create answers next (then one more); -1: none free
    int16_t top = 0;          // win_get(0, WIN_TOP)
    std::map<int16_t, FakeWindow> windows;
    std::vector<desktop::Rect> visible;  // every window's list of visible rectangles
    std::size_t next_rect = 0;
};

FakeDesk& fake_desk();
// Forgets every window and installs the fake services into the desktop.
void install_fake_windows(desktop::Desktop& desk);

desktop::Rect outer_of_work(desktop::Rect work);

// The calls logged from `first` on, one line each: the operation's name and its input words;
// a window title as its text.
std::vector<std::string> call_lines(desktop::Desktop& desk, std::size_t first = 0);
// The lines of the dispatcher's work within one loop pass: those between the pass's two
// readings of the top window.
std::vector<std::string> dispatch_lines(desktop::Desktop& desk);

}  // namespace windows_test
