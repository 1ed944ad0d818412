#pragma once
// A few lines of news for the user drawn around the desktop's picture in the window (a printer
// off line, what the ports hold): below the picture when the border there has room for them,
// which it has whenever the window is not exactly a whole scale of the screen and in full
// screen; otherwise as a banner over the picture's top edge, at the picture's scale, to the
// right so that the menu bar's first titles stay visible. The desktop's own screen is never
// drawn on: the lines live in the window only. Text is the desktop's system font.
#include <SDL2/SDL.h>

#include <string>
#include <vector>

namespace sdl {

class StatusLine {
  public:
    StatusLine() = default;
    ~StatusLine();
    StatusLine(const StatusLine&) = delete;
    StatusLine& operator=(const StatusLine&) = delete;

    // The lines to show; none: nothing is drawn. Answers whether they changed.
    bool set(std::vector<std::string> lines);
    const std::vector<std::string>& lines() const { return lines_; }

    enum class Place { none, border, banner };
    // Where the lines go in a `window_w` x `window_h` window whose picture lies at `picture`.
    Place place(int window_h, const SDL_Rect& picture) const;
    // Draws the lines onto the window's surface around (or over) the picture; the place used.
    Place draw(SDL_Surface* target, const SDL_Rect& picture);

  private:
    // The lines as pixels, made again when the lines or the place change.
    SDL_Surface* rendered(Place place);

    std::vector<std::string> lines_;
    SDL_Surface* image_ = nullptr;
    Place image_place_ = Place::none;
};

}  // namespace sdl
