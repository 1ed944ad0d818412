#include "desktop/screen/png.h"

#include <png.h>

#include <cstring>

namespace desktop {

std::optional<std::string> write_png(const Screen& screen, const std::string& path, Rect area) {
    area = intersect(area, SCREEN_RECT);
    if (area.empty()) return "nothing of the screen to write to " + path;
    std::vector<uint8_t> indexes;
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x) indexes.push_back(screen.at(x, y));
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(area.w);
    image.height = static_cast<png_uint_32>(area.h);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = 16;
    std::vector<uint8_t> colour_map;
    for (int i = 0; i < 16; ++i) {
        const Rgb c = screen.palette().rgb(static_cast<uint8_t>(i));
        colour_map.insert(colour_map.end(), {c.r, c.g, c.b});
    }
    if (!png_image_write_to_file(&image, path.c_str(), 0, indexes.data(), 0, colour_map.data())) {
        std::string error = "cannot write " + path + ": " + image.message;
        png_image_free(&image);
        return error;
    }
    return std::nullopt;
}

RgbImage read_png(const std::string& path) {
    RgbImage out;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        out.error = "cannot read " + path + ": " + image.message;
        return out;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        out.error = "cannot decode " + path + ": " + image.message;
        png_image_free(&image);
        return out;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    for (std::size_t i = 0; i + 2 < bytes.size(); i += 3)
        out.pixels.push_back({bytes[i], bytes[i + 1], bytes[i + 2]});
    return out;
}

RgbImage screen_image(const Screen& screen, Rect area) {
    area = intersect(area, SCREEN_RECT);
    RgbImage out{area.w, area.h, {}, {}};
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x)
            out.pixels.push_back(screen.palette().rgb(screen.at(x, y)));
    return out;
}

}  // namespace desktop
