// Builds without libpng (the web page): screenshots are refused with a reason, never faked.
#include "desktop/screen/png.h"

namespace desktop {

std::optional<std::string> write_png(const Screen&, const std::string& path, Rect) {
    return "cannot write " + path + ": this build writes no PNG files";
}

RgbImage read_png(const std::string& path) {
    RgbImage out;
    out.error = "cannot read " + path + ": this build reads no PNG files";
    return out;
}

}  // namespace desktop
