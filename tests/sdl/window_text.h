#pragma once
// Reads a line of text off a picture of the window, as a person would read the words: the
// pixels of one colour are matched cell by cell against the desktop's system font, at any
// whole scale and position. Tests use it to check what the border or a banner says.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

#include "desktop/font/system_font.h"
#include "frontends/sdl/presenter.h"

namespace sdl_test {

// The text drawn in `ink` inside the rows [top, bottom) of the picture, or "" when what is
// there does not read as text of the font.
inline std::string read_text(const sdl::Presenter::Picture& p, uint32_t ink, int top, int bottom) {
    int x0 = p.width, x1 = -1, y0 = bottom, y1 = -1;
    for (int y = std::max(top, 0); y < std::min(bottom, p.height); ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.rgb[static_cast<std::size_t>(y) * p.width + x] == ink)
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y),
                y1 = std::max(y1, y);
    if (x1 < 0) return "";
    std::map<desktop::Glyph, char> glyphs;
    for (int c = 126; c >= 32; --c)
        glyphs[desktop::system_glyph(static_cast<uint8_t>(c))] = char(c);
    const auto inked = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < p.width && y < p.height &&
               p.rgb[static_cast<std::size_t>(y) * p.width + x] == ink;
    };
    for (int s = 1; s <= 4; ++s) {
        const int cell = desktop::GLYPH_WIDTH * s;
        for (int oy = y0 - (desktop::GLYPH_HEIGHT - 1) * s; oy <= y0; ++oy) {
            for (int ox = x0 - cell + 1; ox <= x0; ++ox) {
                std::string text;
                bool reads = true;
                for (int cx = ox; reads && cx <= x1; cx += cell) {
                    desktop::Glyph g{};
                    for (int row = 0; row < desktop::GLYPH_HEIGHT; ++row)
                        for (int bit = 0; bit < desktop::GLYPH_WIDTH; ++bit)
                            if (inked(cx + bit * s, oy + row * s))
                                g[row] = static_cast<uint8_t>(g[row] | (0x80 >> bit));
                    const auto found = glyphs.find(g);
                    reads = found != glyphs.end();
                    if (reads) text += found->second;
                }
                if (reads && oy + desktop::GLYPH_HEIGHT * s > y1) return text;
            }
        }
    }
    return "";
}

}  // namespace sdl_test
