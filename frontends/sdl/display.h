#pragma once
// The desktop's 640x400 screen in a window of the host, scaled by a whole factor. Colour
// indexes become RGB on the CPU (SDL has no palettised textures) into a window surface,
// which keeps a software window cheap. Mouse positions map back to screen pixels.
#include <SDL2/SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/screen/screen.h"

namespace sdl_frontend {

struct DisplayOptions {
    int scale = 0;  // 0: the largest whole factor that fits the host's screen
    bool fullscreen = false;
    std::string title = "ZOL desktop";
};

class Display {
public:
    // Opens the window; on failure, the reason in `error` and null.
    static std::unique_ptr<Display> open(const DisplayOptions& options, std::string& error);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    void present(const desktop::Screen& screen);
    // A line of news after the window's title (a printer off line and why); "" clears it.
    void show_status(const std::string& status);
    void toggle_fullscreen();
    int scale() const { return scale_; }
    // A window position in screen pixels, or none when it lies outside the screen's image.
    std::optional<std::pair<int16_t, int16_t>> to_screen(int window_x, int window_y) const;

    // What the window shows now, as rows of 0xRRGGBB pixels.
    struct Picture {
        int width = 0, height = 0;
        std::vector<uint32_t> rgb;
    };
    Picture read_back() const;

private:
    Display(SDL_Window* window, SDL_Surface* frame, int scale);
    SDL_Rect placement() const;

    SDL_Window* window_;
    SDL_Surface* frame_;  // 640x400, 32-bit
    int scale_;
    std::string title_;
};

}  // namespace sdl_frontend
