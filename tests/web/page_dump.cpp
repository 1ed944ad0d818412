// The native page layout of a print job, for the browser test to hold the page's previews
// against: the file's pages as JSON, each a list of glyphs [x, y, width, unicode, style].
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "host/pages/page_layout.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: page_dump FILE\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    const char* separator = "";
    std::cout << "[";
    host::pages::PageLayout layout([&separator](const host::pages::Page& page) {
        std::cout << separator << "[";
        separator = ",";
        const char* comma = "";
        for (const host::pages::Glyph& g : page.glyphs) {
            std::cout << comma << "[" << g.x << "," << g.y << "," << g.width << ","
                      << static_cast<uint32_t>(host::pages::unicode_of(g.byte)) << ","
                      << int(g.style) << "]";
            comma = ",";
        }
        std::cout << "]";
    });
    layout.feed({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    layout.finish();
    std::cout << "]\n";
    return 0;
}
