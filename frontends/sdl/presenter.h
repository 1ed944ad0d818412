#pragma once
// The desktop's 640x400 screen in a window of the host that the user may resize, maximise or
// make full screen: the screen is drawn at the largest whole scale that fits, centred, with a
// plain border around it. Colour indexes become RGB on the CPU (SDL has no palettised
// textures) into a window surface, which keeps a software window cheap. The last frame is
// kept, so that the window can be shown again whenever the host asks (exposed, resized).
// Lines of news go in the border. Mouse positions map back to screen pixels; the desktop's pointer
// forms become host cursors.
#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/screen/display.h"
#include "desktop/screen/screen.h"
#include "frontends/sdl/status_line.h"
#include "frontends/sdl/video.h"

namespace sdl {

struct PresenterOptions {
    int scale = 0;  // 0: the largest whole factor that fits the host's screen
    bool fullscreen = false;
    std::string title = "ZOL desktop";
};

class Presenter {
  public:
    // Opens the window; on failure, the reason in `error` and null.
    static std::unique_ptr<Presenter> open(const PresenterOptions& options, std::string& error);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // What the window draws over the desktop's picture: 640x400 pixels of 0xAARRGGBB,
    // `pitch` pixels a row.
    using Overlay = std::function<void(uint32_t* pixels, int pitch)>;
    // Shows the screen; `inverted`: each colour as its opposite (the visual bell); `overlay`
    // over it.
    void present(const desktop::Screen& screen, bool inverted = false, const Overlay& overlay = {});
    // Shows the last frame again, at the placement the window's size gives now.
    void show_again();
    // A line of news after the window's title (a printer off line and why); "" clears it.
    void show_status(const std::string& status);
    // Lines of news in the border below the screen, or over its top edge when the border has
    // no room (see StatusLine); none: the border is plain again.
    void show_news(std::vector<std::string> lines);
    const StatusLine& news() const { return news_; }
    void toggle_fullscreen();
    // The window is shown, not minimised, and has the keyboard's focus.
    bool in_view() const;
    // Draws the user's attention to the window (the host's taskbar or title flashes).
    void flash();
    // The host cursor for the desktop's pointer: its form, hidden while the desktop hides it.
    void show_pointer(const desktop::Pointer& pointer);
    SDL_SystemCursor cursor() const { return cursor_; }
    bool cursor_visible() const { return cursor_visible_; }
    // The whole scale the screen is drawn at in the window's present size.
    int scale() const;
    SDL_Window* window() const { return window_; }
    // A window position in screen pixels, or none when it lies outside the screen's image.
    std::optional<std::pair<int16_t, int16_t>> to_screen(int window_x, int window_y) const;

    // What the window shows now, as rows of 0xRRGGBB pixels.
    struct Picture {
        int width = 0, height = 0;
        std::vector<uint32_t> rgb;
    };
    Picture read_back() const;

  private:
    Presenter(std::unique_ptr<Video> video, SDL_Window* window, SDL_Surface* frame);
    SDL_Rect placement() const;

    std::unique_ptr<Video> video_;  // released after the window
    SDL_Window* window_;
    SDL_Surface* frame_;  // 640x400, 32-bit: the last frame shown
    SDL_SystemCursor cursor_ = SDL_SYSTEM_CURSOR_ARROW;
    bool cursor_visible_ = true;
    std::vector<SDL_Cursor*> cursors_;  // by SDL_SystemCursor, made when first used
    std::string title_;
    StatusLine news_;
};

}  // namespace sdl
