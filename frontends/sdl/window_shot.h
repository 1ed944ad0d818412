#pragma once
// What the host window shows, written as a PNG: the proof, in tests under a real X server,
// that the desktop reaches the screen as it is drawn.
#include <optional>
#include <string>

#include "frontends/sdl/presenter.h"

namespace sdl {

// The error, or nothing when the file was written.
std::optional<std::string> write_window_shot(const Presenter& display, const std::string& path);

}  // namespace sdl
