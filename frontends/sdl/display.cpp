/*
 * The screen's colour indexes are turned into a 32-bit frame of the same size, which is then
 * scaled into the middle of the window's surface. Drawing and mouse positions both go through
 * placement(), so a click lands on the pixel shown there, whatever the window's size. Opening
 * takes the video subsystem, the window and the frame in that order; a failure gives back what was
 * taken, and the destructor releases all three in reverse.
 */
#include "frontends/sdl/display.h"

#include <algorithm>

namespace sdl_frontend {

namespace {

int fitting_scale() {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    // A tenth is left free for the window's frame and the like. A usable 1920x1080 gives 1728/640
    // = 2 and 972/400 = 2, so scale 2; a host screen too small for one whole factor still gets 1.
    return std::max(1, std::min(usable.w * 9 / 10 / desktop::SCREEN_WIDTH,
                                usable.h * 9 / 10 / desktop::SCREEN_HEIGHT));
}

}  // namespace

std::unique_ptr<Display> Display::open(const DisplayOptions& options, std::string& error) {
    // A software window through a plain surface: much cheaper than a GL texture without a GPU.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    const int scale = options.scale > 0 ? options.scale : fitting_scale();
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, desktop::SCREEN_WIDTH * scale,
                                          desktop::SCREEN_HEIGHT * scale, flags);
    if (!window) {
        // The reason is copied before anything is undone, as later SDL calls may replace it.
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, desktop::SCREEN_WIDTH,
                                                        desktop::SCREEN_HEIGHT, 32,
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (!frame) {
        error = SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::unique_ptr<Display>(new Display(window, frame, scale));
}

Display::Display(SDL_Window* window, SDL_Surface* frame, int scale)
    : window_(window), frame_(frame), scale_(scale), title_(SDL_GetWindowTitle(window)) {}

void Display::show_status(const std::string& status) {
    // The title kept from the start is the base each time, so one status replaces another instead
    // of being added to it.
    SDL_SetWindowTitle(window_, (status.empty() ? title_ : title_ + " - " + status).c_str());
}

Display::~Display() {
    SDL_FreeSurface(frame_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

SDL_Rect Display::placement() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // Worked out from the window's present size, not from `scale_`. A 1920x1080 window gives
    // min(3, 2) = 2, hence a 1280x800 image at (320, 140). A window smaller than the screen keeps
    // factor 1, and the origin turns negative: the image is centred and its edges are cut off.
    const int s = std::max(1, std::min(w / desktop::SCREEN_WIDTH, h / desktop::SCREEN_HEIGHT));
    const int pw = desktop::SCREEN_WIDTH * s, ph = desktop::SCREEN_HEIGHT * s;
    return {(w - pw) / 2, (h - ph) / 2, pw, ph};
}

void Display::present(const desktop::Screen& screen) {
    uint32_t colours[16];
    for (uint8_t i = 0; i < 16; ++i) {
        const auto c = screen.palette().rgb(i);
        // Opaque alpha, then red, green and blue, as the frame's ARGB8888 format lays them out.
        colours[i] = 0xff000000u | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
    }
    SDL_LockSurface(frame_);
    const auto& pixels = screen.pixels();
    for (int y = 0; y < desktop::SCREEN_HEIGHT; ++y) {
        // The pitch is in bytes and may exceed the pixels of a row, so each row's start is
        // computed from it.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(frame_->pixels) +
                                                y * frame_->pitch);
        const uint8_t* from = pixels.data() + y * desktop::SCREEN_WIDTH;
        // The mask keeps the index within the 16 colours.
        for (int x = 0; x < desktop::SCREEN_WIDTH; ++x) row[x] = colours[from[x] & 15];
    }
    SDL_UnlockSurface(frame_);
    // Fetched anew for each picture, because SDL invalidates the window's surface when the window
    // is resized.
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (!target) return;
    // Blackens the borders around the image, which could otherwise keep old contents.
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    // A copy that SDL may change: the blit writes the clipped rectangle back into it.
    SDL_Rect where = placement();
    SDL_BlitScaled(frame_, nullptr, target, &where);
    SDL_UpdateWindowSurface(window_);
}

void Display::toggle_fullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

std::optional<std::pair<int16_t, int16_t>> Display::to_screen(int wx, int wy) const {
    const SDL_Rect where = placement();
    const int s = where.w / desktop::SCREEN_WIDTH;
    // The right and bottom edges are outside, so results stay within 0 to 639 and 0 to 399. With
    // the image at (320, 140) and factor 2, the position (330, 150) is pixel (5, 5).
    if (wx < where.x || wy < where.y || wx >= where.x + where.w || wy >= where.y + where.h)
        return std::nullopt;
    return std::pair{static_cast<int16_t>((wx - where.x) / s),
                     static_cast<int16_t>((wy - where.y) / s)};
}

Display::Picture Display::read_back() const {
    Picture picture;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return picture;
    // The window's own format is up to the host, so it is converted to a known one first. On
    // failure the picture stays empty, with width 0.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB888, 0);
    if (!rgb) return picture;
    picture.width = rgb->w;
    picture.height = rgb->h;
    picture.rgb.resize(static_cast<std::size_t>(rgb->w) * rgb->h);
    SDL_LockSurface(rgb);
    for (int y = 0; y < rgb->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(rgb->pixels) + y * rgb->pitch);
        for (int x = 0; x < rgb->w; ++x)
            picture.rgb[static_cast<std::size_t>(y) * rgb->w + x] = row[x] & 0xffffff;
    }
    SDL_UnlockSurface(rgb);
    SDL_FreeSurface(rgb);
    return picture;
}

}  // namespace sdl_frontend
