/*
 * Shows a fixed-size picture of colour indexes in a resizable host window. open() starts video,
 * then makes the window and a 32-bit frame; present() converts the colours into that frame and
 * lets an overlay paint on it, and show_again() scales it to the window and adds the news. Drawing
 * and to_screen() share placement(), so a mouse position maps to the pixel drawn there. The
 * pointer's form and visibility are remembered, and the host is called only when they change.
 */
#include "frontends/sdl/presenter.h"

#include <algorithm>

namespace sdl {

namespace {

// Around the screen when the window is larger than a whole scale of it.
constexpr SDL_Colour BORDER = {40, 40, 40, 255};

// Takes nine tenths of the first display's usable area and rounds down to a whole factor:
// 1920x1080 gives min(1728 / 640, 972 / 400) = 2. The answer is at least 1, also when SDL cannot
// tell the bounds.
int fitting_scale() {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    return std::max(1, std::min(usable.w * 9 / 10 / desktop::SCREEN_WIDTH,
                                usable.h * 9 / 10 / desktop::SCREEN_HEIGHT));
}

}  // namespace

std::unique_ptr<Presenter> Presenter::open(const PresenterOptions& options, std::string& error) {
    // A software window through a plain surface: much cheaper than a GL texture without a GPU.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Closing the window is a question for the front-end (print jobs may be queued); SDL_QUIT
    // then comes only from a signal.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    auto video = Video::start(error);
    if (!video) return nullptr;
    const int scale = options.scale > 0 ? options.scale : fitting_scale();
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         desktop::SCREEN_WIDTH * scale, desktop::SCREEN_HEIGHT * scale, flags);
    if (!window) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, desktop::SCREEN_WIDTH, desktop::SCREEN_HEIGHT);
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(
        0, desktop::SCREEN_WIDTH, desktop::SCREEN_HEIGHT, 32, SDL_PIXELFORMAT_ARGB8888);
    // No Presenter owns the window yet, so it is destroyed by hand here, before `video` goes out
    // of scope.
    if (!frame) {
        error = SDL_GetError();
        SDL_DestroyWindow(window);
        return nullptr;
    }
    // Opaque black, so that a repaint before the first present() has a defined picture to show.
    SDL_FillRect(frame, nullptr, 0xff000000u);
    return std::unique_ptr<Presenter>(new Presenter(std::move(video), window, frame));
}

// The opening title is kept because show_status() builds each new title from it; adding to the
// current title would pile up old statuses.
Presenter::Presenter(std::unique_ptr<Video> video, SDL_Window* window, SDL_Surface* frame)
    : video_(std::move(video)),
      window_(window),
      frame_(frame),
      title_(SDL_GetWindowTitle(window)) {}

void Presenter::show_status(const std::string& status) {
    SDL_SetWindowTitle(window_, (status.empty() ? title_ : title_ + " - " + status).c_str());
}

// Unchanged lines cause no repaint, so this may be called every turn with the same news.
void Presenter::show_news(std::vector<std::string> lines) {
    if (news_.set(std::move(lines))) show_again();
}

// The body runs before the members are destroyed, so `video_` still holds SDL's video while the
// cursors, frame and window are freed.
Presenter::~Presenter() {
    for (SDL_Cursor* c : cursors_)
        if (c) SDL_FreeCursor(c);
    SDL_FreeSurface(frame_);
    SDL_DestroyWindow(window_);
}

SDL_Rect Presenter::placement() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // The smaller of the two whole factors keeps both sides inside the window: 1500x900 gives
    // min(2, 2) = 2, so a 1280x800 picture at (110, 50). In a window smaller than the screen the
    // factor stays 1 and the offsets turn negative, which crops the picture about evenly on both
    // sides.
    const int s = std::max(1, std::min(w / desktop::SCREEN_WIDTH, h / desktop::SCREEN_HEIGHT));
    const int pw = desktop::SCREEN_WIDTH * s, ph = desktop::SCREEN_HEIGHT * s;
    return {(w - pw) / 2, (h - ph) / 2, pw, ph};
}

int Presenter::scale() const {
    return placement().w / desktop::SCREEN_WIDTH;
}

void Presenter::present(const desktop::Screen& screen, bool inverted, const Overlay& overlay) {
    uint32_t colours[16];
    for (uint8_t i = 0; i < 16; ++i) {
        const auto c = screen.palette().rgb(i);
        colours[i] = 0xff000000u | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
        // Flips red, green and blue and leaves alpha opaque.
        if (inverted) colours[i] ^= 0xffffffu;
    }
    SDL_LockSurface(frame_);
    const auto& pixels = screen.pixels();
    for (int y = 0; y < desktop::SCREEN_HEIGHT; ++y) {
        auto* row =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(frame_->pixels) + y * frame_->pitch);
        const uint8_t* from = pixels.data() + y * desktop::SCREEN_WIDTH;
        // The mask keeps the index inside the 16 entries of `colours`, whatever the pixel byte
        // holds.
        for (int x = 0; x < desktop::SCREEN_WIDTH; ++x) row[x] = colours[from[x] & 15];
    }
    // Called while the frame is still locked and after the inversion, so the overlay's colours are
    // not inverted. The surface's pitch is in bytes; the overlay counts in pixels of four bytes.
    if (overlay) overlay(static_cast<uint32_t*>(frame_->pixels), frame_->pitch / 4);
    SDL_UnlockSurface(frame_);
    show_again();
}

void Presenter::show_again() {
    // The window surface is made anew after a change of size; this one fits the window now.
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (!target) return;
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, BORDER.r, BORDER.g, BORDER.b));
    SDL_Rect where = placement();
    SDL_BlitScaled(frame_, nullptr, target, &where);
    // Drawn last because a banner lies over the picture; the border fill above has already wiped
    // any earlier lines.
    news_.draw(target, where);
    SDL_UpdateWindowSurface(window_);
}

void Presenter::toggle_fullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    show_again();
}

bool Presenter::in_view() const {
    const Uint32 flags = SDL_GetWindowFlags(window_);
    return (flags & SDL_WINDOW_INPUT_FOCUS) &&
           !(flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN));
}

void Presenter::flash() {
    SDL_FlashWindow(window_, SDL_FLASH_BRIEFLY);
}

void Presenter::show_pointer(const desktop::Pointer& pointer) {
    using Form = desktop::Pointer::Form;
    // clang-format off
    constexpr std::pair<Form, SDL_SystemCursor> CURSORS[] = {
        {Form::arrow, SDL_SYSTEM_CURSOR_ARROW},         {Form::text, SDL_SYSTEM_CURSOR_IBEAM},
        {Form::busy, SDL_SYSTEM_CURSOR_WAIT},           {Form::pointing_hand, SDL_SYSTEM_CURSOR_HAND},
        {Form::flat_hand, SDL_SYSTEM_CURSOR_SIZEALL},   {Form::thin_cross, SDL_SYSTEM_CURSOR_CROSSHAIR},
        {Form::thick_cross, SDL_SYSTEM_CURSOR_CROSSHAIR}, {Form::outline_cross, SDL_SYSTEM_CURSOR_CROSSHAIR},
    };
    // clang-format on
    SDL_SystemCursor wanted = SDL_SYSTEM_CURSOR_ARROW;  // a form of the caller's own, too
    for (const auto& [form, cursor] : CURSORS)
        if (form == pointer.form) wanted = cursor;
    if (wanted != cursor_) {
        cursors_.resize(SDL_NUM_SYSTEM_CURSORS, nullptr);
        SDL_Cursor*& made = cursors_[wanted];
        if (!made) made = SDL_CreateSystemCursor(wanted);
        if (made) SDL_SetCursor(made);  // a host without that cursor keeps the one it shows
        // Recorded even when no cursor could be made, so the host is not asked again until another
        // form is wanted.
        cursor_ = wanted;
    }
    if (pointer.visible() != cursor_visible_) {
        SDL_ShowCursor(pointer.visible() ? SDL_ENABLE : SDL_DISABLE);
        cursor_visible_ = pointer.visible();
    }
}

std::optional<std::pair<int16_t, int16_t>> Presenter::to_screen(int wx, int wy) const {
    const SDL_Rect where = placement();
    const int s = std::max(1, where.w / desktop::SCREEN_WIDTH);
    // Checked before the division, which rounds toward zero and would turn a point just left of
    // the picture into column 0. With the picture at (110, 50) and scale 2, window position (113,
    // 55) becomes (1, 2).
    if (wx < where.x || wy < where.y || wx >= where.x + where.w || wy >= where.y + where.h)
        return std::nullopt;
    return std::pair{static_cast<int16_t>((wx - where.x) / s),
                     static_cast<int16_t>((wy - where.y) / s)};
}

Presenter::Picture Presenter::read_back() const {
    Picture picture;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return picture;
    // The window's surface belongs to SDL and is not freed here; only this converted copy is. If
    // either is missing, the caller gets an empty Picture.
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

}  // namespace sdl
