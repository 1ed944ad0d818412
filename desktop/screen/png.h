#pragma once
// Screenshots: the framebuffer written as a PNG file through libpng (16-entry colour map), and
// a PNG read back as RGB pixels, for comparisons with golden images.
#include <optional>
#include <string>
#include <vector>

#include "desktop/screen/screen.h"

namespace desktop {

// Writes the screen, or the part of it inside `area`, to `path`; gives the error, or nothing
// on success.
std::optional<std::string> write_png(const Screen& screen, const std::string& path,
                                     Rect area = SCREEN_RECT);

struct RgbImage {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;  // row by row
    std::string error;        // set when the file could not be read
};
RgbImage read_png(const std::string& path);
// The screen, or the part inside `area`, as it looks, pixel by pixel.
RgbImage screen_image(const Screen& screen, Rect area = SCREEN_RECT);

}  // namespace desktop
