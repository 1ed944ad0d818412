#pragma once
// The desktop in a window of the host, on real time: host input becomes the desktop's mouse
// and keyboard, the screen is shown whenever it may have changed, and the bell sounds. While
// nothing happens it waits for input or the accessory's next timer; it never spins.
#include <cstdint>
#include <functional>

#include "desktop/screen/screen.h"
#include "frontends/sdl/display.h"
#include "frontends/session/session.h"

namespace sdl_frontend {

struct InteractiveHooks {
    // The screen to show.
    std::function<const desktop::Screen&()> screen;
    // Bell rings since the start; the loop sounds the new ones.
    std::function<uint64_t()> bell_rings;
    // The host time (machine microseconds) at which a busy printer takes characters again,
    // or 0 when none is busy; the loop sleeps until then instead of polling.
    std::function<uint64_t()> printer_ready_us;
};

// Runs until the window is closed; returns the process's exit code.
int run_interactive(session::Session& session, const DisplayOptions& display,
                    const InteractiveHooks& hooks);

}  // namespace sdl_frontend
