// What the page's script calls for the tray's page previews (page_preview.h): a job's bytes
// in, its pages out one at a time, and the sheet they are drawn on.
#include <emscripten/emscripten.h>

#include <array>

#include "frontends/web/page_preview.h"

namespace {

web::PagePreview& preview() {
    static web::PagePreview p;
    return p;
}

}  // namespace

extern "C" {

// The buffer for a job of `size` bytes, which the script fills before web_preview_next.
EMSCRIPTEN_KEEPALIVE uint8_t* web_preview_begin(int size) {
    return preview().begin(static_cast<std::size_t>(size < 0 ? 0 : size));
}
// The next page's glyph count (its records at web_preview_glyphs), or -1 after the last.
EMSCRIPTEN_KEEPALIVE int web_preview_next() {
    return preview().next();
}
EMSCRIPTEN_KEEPALIVE const web::PreviewGlyph* web_preview_glyphs() {
    return preview().glyphs().data();
}
// US Letter in points, as ten doubles: the sheet's width and height, the form's left and top
// edge, points per horizontal and vertical unit, the type's size, the baseline below a line's
// top, the underline below the baseline and its thickness.
EMSCRIPTEN_KEEPALIVE const double* web_preview_sheet() {
    using namespace host::pages;
    static const std::array<double, 10> sheet = [] {
        const Sheet s = sheet_of(Paper::letter);
        return std::array<double, 10>{
            s.width_pt, s.height_pt, s.form_left_pt, s.form_top_pt,      PT_PER_X,
            PT_PER_Y,   FONT_PT,     BASELINE_PT,    UNDERLINE_BELOW_PT, UNDERLINE_PT};
    }();
    return sheet.data();
}

}  // extern "C"
