#pragma once
// SDL's video, started on a driver that shows the user a window. Unless the user names a
// driver (SDL_VIDEODRIVER), the drivers that draw nowhere (offscreen, dummy) are never chosen:
// SDL would fall back to them by itself when the display cannot be reached, and the desktop
// would run for ever with no window to see. Each Video holds the subsystem once; SDL counts.
#include <memory>
#include <string>

namespace sdl {

class Video {
  public:
    // The video started, or null with the reason in `error`: "on display :99: no X server
    // answers there", ready to follow "cannot open a window".
    static std::unique_ptr<Video> start(std::string& error);
    ~Video();
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;

  private:
    Video() = default;
};

}  // namespace sdl
