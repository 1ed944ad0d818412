/*
 * Writes a rectangle of the indexed framebuffer as a PNG, and turns a PNG file or a rectangle of
 * the screen into RGB pixels of one common form. The two file functions reach libpng through a
 * table of function pointers filled at run time; its header supplies only types, constants and
 * macros. Both ask for that table before any other libpng work and give its reason as their error
 * when it could not be filled. Areas are cut to the screen before pixels are read.
 */
#include "desktop/screen/png.h"

#include <dlfcn.h>
#include <png.h>

#include <cstring>

namespace desktop {

namespace {

// The # operator does not expand its argument, so the second macro exists to pass the version
// macros on already expanded. Major 1, minor 6 and sonum 16 give libpng16.so.16.
#define ZOL_PNG_TEXT(x) #x
#define ZOL_PNG_NAME(major, minor, sonum) \
    "libpng" ZOL_PNG_TEXT(major) ZOL_PNG_TEXT(minor) ".so." ZOL_PNG_TEXT(sonum)

// libpng, opened at the first screenshot: a start that writes none (a headless script, `zol
// print`) maps neither it nor the compression and maths libraries it brings. The handle stays
// open for the rest of the process, as a linked library would.
struct PngLibrary {
    PngLibrary() {
        handle =
            ::dlopen(ZOL_PNG_NAME(PNG_LIBPNG_VER_MAJOR, PNG_LIBPNG_VER_MINOR, PNG_LIBPNG_VER_SONUM),
                     RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* error = ::dlerror();
            missing = std::string("libpng cannot be loaded: ") + (error ? error : "");
            return;
        }
        load(write_to_file, "png_image_write_to_file");
        load(begin_read_from_file, "png_image_begin_read_from_file");
        load(finish_read, "png_image_finish_read");
        load(image_free, "png_image_free");
    }
    template <class Function>
    void load(Function*& function, const char* name) {
        function = reinterpret_cast<Function*>(::dlsym(handle, name));
        // Keeps the first name that is not found. One missing function refuses both reading and
        // writing, so callers test `missing` once and then use the pointers without checks.
        if (!function && missing.empty()) missing = std::string("libpng has no ") + name;
    }

    void* handle = nullptr;
    std::string missing;  // why libpng cannot be used, or empty
    decltype(::png_image_write_to_file)* write_to_file = nullptr;
    decltype(::png_image_begin_read_from_file)* begin_read_from_file = nullptr;
    decltype(::png_image_finish_read)* finish_read = nullptr;
    decltype(::png_image_free)* image_free = nullptr;
};

const PngLibrary& libpng() {
    // Built once, at the first call, even with several threads; a failed load is kept too and not
    // tried again.
    static const PngLibrary library;
    return library;
}

}  // namespace

std::optional<std::string> write_png(const Screen& screen, const std::string& path, Rect area) {
    area = intersect(area, SCREEN_RECT);
    if (area.empty()) return "nothing of the screen to write to " + path;
    const PngLibrary& png = libpng();
    if (!png.missing.empty()) return "cannot write " + path + ": " + png.missing;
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
    // A row stride of 0 means rows without gaps, here one index byte a pixel, as the loop above
    // packed them.
    if (!png.write_to_file(&image, path.c_str(), 0, indexes.data(), 0, colour_map.data())) {
        std::string error = "cannot write " + path + ": " + image.message;
        png.image_free(&image);
        return error;
    }
    return std::nullopt;
}

RgbImage read_png(const std::string& path) {
    RgbImage out;
    const PngLibrary& png = libpng();
    if (!png.missing.empty()) {
        out.error = "cannot read " + path + ": " + png.missing;
        return out;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png.begin_read_from_file(&image, path.c_str())) {
        out.error = "cannot read " + path + ": " + image.message;
        return out;
    }
    // Set between the two calls: libpng then converts what the file holds to three 8-bit channels,
    // and PNG_IMAGE_SIZE depends on it. A 640x400 picture needs 768,000 bytes.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (!png.finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        out.error = "cannot decode " + path + ": " + image.message;
        png.image_free(&image);
        return out;
    }
    // Set only after a full decode, so a failed read leaves 0 by 0 and no pixels beside the error.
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
