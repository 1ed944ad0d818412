/*
 * Reads the presenter's picture back and encodes it through libpng as an 8-bit RGB file, row by
 * row.
 */
#include "frontends/sdl/window_shot.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace sdl {

std::optional<std::string> write_window_shot(const Presenter& display, const std::string& path) {
    // Read before the file is opened, because opening with "wb" empties it: a failed read leaves
    // an existing file as it was.
    const Presenter::Picture picture = display.read_back();
    if (picture.width == 0) return "cannot read the window back";
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) return "cannot write " + path;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        // png may itself be null here, when the first create call failed; libpng then has nothing
        // to free.
        png_destroy_write_struct(&png, nullptr);
        return "libpng could not start";
    }
    std::vector<png_byte> row(static_cast<std::size_t>(picture.width) * 3);
    // libpng reports an error by jumping back here. The file and the row buffer are made before
    // this point, so the jump skips no destructor and both are released on return.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return "libpng failed writing " + path;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
                 static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // The colour sits in the low 24 bits, red highest: 0x123456 gives the bytes 0x12,
            // 0x34, 0x56.
            const uint32_t p = picture.rgb[static_cast<std::size_t>(y) * picture.width + x];
            row[3 * x] = static_cast<png_byte>(p >> 16);
            row[3 * x + 1] = static_cast<png_byte>(p >> 8);
            row[3 * x + 2] = static_cast<png_byte>(p);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::nullopt;
}

}  // namespace sdl
