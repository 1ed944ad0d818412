#include "frontends/sdl/video.h"

#include <SDL2/SDL.h>

#include <array>
#include <cstdlib>
#include <string_view>

namespace sdl {

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The display the user meant, as the user would name it.
std::string display_name() {
    if (const auto x11 = environment("DISPLAY"); !x11.empty()) return x11;
    if (const auto wayland = environment("WAYLAND_DISPLAY"); !wayland.empty()) return wayland;
    return "(none)";
}

// A failed driver in words: SDL says only "x11 not available" when no X server answers.
std::string why_not(const std::string& driver, const std::string& sdl_error) {
    if (driver == "x11" && sdl_error.find("not available") != std::string::npos)
        return "no X server answers there";
    if (driver == "wayland" && sdl_error.find("not available") != std::string::npos)
        return "no Wayland compositor answers there";
    return driver + ": " + sdl_error;
}

// Whether a driver shows a window to the user (SDL's offscreen and dummy drivers do not).
bool shows_a_window(const std::string& driver) {
    // evdev is the dummy driver with the console's input devices.
    constexpr std::array<std::string_view, 3> nowhere = {"offscreen", "dummy", "evdev"};
    for (const auto name : nowhere)
        if (SDL_strcasecmp(driver.c_str(), std::string(name).c_str()) == 0) return false;
    return true;
}

// Whether SDL may choose the driver by itself: it shows a window, on the display the user
// named. The console's own screen (KMSDRM) is taken only when named: from a terminal with a
// stale DISPLAY it would be a screen the user may not sit at.
bool may_choose(const std::string& driver) {
    if (!shows_a_window(driver) || driver == "KMSDRM") return false;
    if (driver == "x11") return !environment("DISPLAY").empty();
    // Without WAYLAND_DISPLAY no compositor is meant; trying one only prints warnings.
    if (driver == "wayland") return !environment("WAYLAND_DISPLAY").empty();
    return true;
}

}  // namespace

std::unique_ptr<Video> Video::start(std::string& error) {
    if (!environment("SDL_VIDEODRIVER").empty()) {  // the user's choice, whatever it is
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return std::unique_ptr<Video>(new Video);
        error = "on driver " + environment("SDL_VIDEODRIVER") + ": " + SDL_GetError();
        return nullptr;
    }
    // Video that runs already was chosen before: SDL only counts one more holder.
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
        return std::unique_ptr<Video>(new Video);
    std::string reasons;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string driver = SDL_GetVideoDriver(i);
        if (!may_choose(driver)) continue;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return std::unique_ptr<Video>(new Video);
        // The first reason is the one about the display the user named.
        if (reasons.empty()) reasons = why_not(driver, SDL_GetError());
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
    error = "on display " + display_name() + ": " +
            (reasons.empty() ? std::string("no video driver that shows a window") : reasons);
    return nullptr;
}

Video::~Video() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace sdl
