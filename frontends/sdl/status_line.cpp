#include "frontends/sdl/status_line.h"

#include <algorithm>

#include "desktop/font/system_font.h"
#include "desktop/screen/screen.h"

namespace sdl {

namespace {

// Amber, for trouble that waits on the user or the printer, on the border's grey; the
// banner turns it round, so it stands out from any desktop pattern under it.
constexpr uint32_t AMBER = 0xffffc850u, BORDER_GREY = 0xff282828u, INK = 0xff101010u;
constexpr int MARGIN = 4;  // pixels around the text in the banner

}  // namespace

StatusLine::~StatusLine() {
    if (image_) SDL_FreeSurface(image_);
}

bool StatusLine::set(std::vector<std::string> lines) {
    if (lines == lines_) return false;
    lines_ = std::move(lines);
    if (image_) SDL_FreeSurface(image_);
    image_ = nullptr;
    image_place_ = Place::none;
    return true;
}

StatusLine::Place StatusLine::place(int window_h, const SDL_Rect& picture) const {
    if (lines_.empty()) return Place::none;
    const int below = window_h - (picture.y + picture.h);
    const int needed = static_cast<int>(lines_.size()) * desktop::GLYPH_HEIGHT;
    return below >= needed ? Place::border : Place::banner;
}

SDL_Surface* StatusLine::rendered(Place place) {
    if (image_ && image_place_ == place) return image_;
    if (image_) SDL_FreeSurface(image_);
    std::size_t longest = 0;
    for (const auto& line : lines_) longest = std::max(longest, line.size());
    const int pad = place == Place::banner ? MARGIN : 0;
    const int w = static_cast<int>(longest) * desktop::GLYPH_WIDTH + 2 * pad;
    const int h = static_cast<int>(lines_.size()) * desktop::GLYPH_HEIGHT + 2 * pad;
    image_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), h, 32, SDL_PIXELFORMAT_ARGB8888);
    image_place_ = place;
    if (!image_) return nullptr;
    const uint32_t paper = place == Place::banner ? AMBER : BORDER_GREY;
    const uint32_t ink = place == Place::banner ? INK : AMBER;
    SDL_FillRect(image_, nullptr, paper);
    SDL_LockSurface(image_);
    for (std::size_t l = 0; l < lines_.size(); ++l) {
        const std::string& line = lines_[l];
        // Each line centred in the block, so the block can be centred under the picture.
        const int x0 = pad + static_cast<int>(longest - line.size()) * desktop::GLYPH_WIDTH / 2;
        for (std::size_t c = 0; c < line.size(); ++c) {
            const auto& glyph = desktop::system_glyph(static_cast<uint8_t>(line[c]));
            for (int row = 0; row < desktop::GLYPH_HEIGHT; ++row) {
                const int y = pad + static_cast<int>(l) * desktop::GLYPH_HEIGHT + row;
                auto* pixels = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(image_->pixels) +
                                                           y * image_->pitch);
                for (int bit = 0; bit < desktop::GLYPH_WIDTH; ++bit)
                    if (glyph[row] & (0x80 >> bit))
                        pixels[x0 + static_cast<int>(c) * desktop::GLYPH_WIDTH + bit] = ink;
            }
        }
    }
    SDL_UnlockSurface(image_);
    return image_;
}

StatusLine::Place StatusLine::draw(SDL_Surface* target, const SDL_Rect& picture) {
    const Place where = place(target->h, picture);
    if (where == Place::none) return where;
    SDL_Surface* image = rendered(where);
    if (!image) return Place::none;
    if (where == Place::border) {
        // Centred below the picture and close to it, as large as the border and the
        // picture's scale allow.
        const int below = target->h - (picture.y + picture.h);
        const int scale =
            std::max(1, std::min(picture.w / desktop::SCREEN_WIDTH,
                                 std::min(below / image->h, target->w / std::max(image->w, 1))));
        const int gap = std::min((below - image->h * scale) / 2, desktop::GLYPH_HEIGHT * scale);
        SDL_Rect to = {(target->w - image->w * scale) / 2, picture.y + picture.h + gap,
                       image->w * scale, image->h * scale};
        SDL_BlitScaled(image, nullptr, target, &to);
    } else {
        // Over the top edge at the picture's scale, to the right; a line wider than the
        // picture loses its end.
        const int scale = std::max(1, picture.w / desktop::SCREEN_WIDTH);
        const int w = std::min(image->w * scale, picture.w);
        SDL_Rect from = {0, 0, w / scale, image->h};
        SDL_Rect to = {picture.x + picture.w - w, picture.y, w, image->h * scale};
        SDL_BlitScaled(image, &from, target, &to);
    }
    return where;
}

}  // namespace sdl
