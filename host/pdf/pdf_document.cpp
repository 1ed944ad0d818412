/*
 * Turns laid-out pages into PDF bytes: start opens a cairo surface whose output comes back through
 * a callback to the caller's write function, draw puts one page on it, and finish closes it and
 * reports the result. All of them work on one heap-allocated State, whose address cairo keeps as
 * the callback's closure, so it must stay put while the surface lives. A failed write is
 * remembered there and stops later drawing. Nothing may be drawn after finish, which gives up the
 * drawing context.
 */
#include "host/pdf/pdf_document.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <array>
#include <vector>

#include "host/pdf/cairo_library.h"

namespace host::pdf {

namespace {

using pages::Glyph;

using pages::BASELINE_PT, pages::PT_PER_X, pages::PT_PER_Y;

// Bold and italic choose among the four faces of the font.
int face_of(uint8_t style) {
    // Bit 0 is bold and bit 1 italic, so bold italic is face 3. Underline is left out, which lets
    // underlined and plain characters share a run.
    return (style & pages::STYLE_BOLD ? 1 : 0) | (style & pages::STYLE_ITALIC ? 2 : 0);
}

// Handles code points up to U+FFFF, in one to three bytes. U+00E9 becomes C3 A9, and U+2500
// becomes E2 94 80.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

struct PdfDocument::State {
    Write write;
    pages::Sheet sheet;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    bool write_failed = false;
    uint32_t pages = 0;
    // Each face's glyph index for each byte, found once (-1: not yet).
    std::array<std::array<long, 256>, 4> index{};
    std::vector<cairo_glyph_t> run;

    // The context goes before the surface it draws on. Destroying an unfinished surface can still
    // call out(), which works here because the members outlive the destructor's body.
    ~State() {
        if (cr) cairo_destroy(cr);
        if (surface) cairo_surface_destroy(surface);
    }

    static cairo_status_t out(void* closure, const unsigned char* data, unsigned int length) {
        auto* s = static_cast<State*>(closure);
        // Once a write has failed, the function is not called again, so no later bytes can follow
        // a gap.
        if (s->write_failed || !s->write(data, length)) {
            s->write_failed = true;
            return CAIRO_STATUS_WRITE_ERROR;
        }
        return CAIRO_STATUS_SUCCESS;
    }

    void select(int face, int width) {
        cairo_select_font_face(cr, "DejaVu Sans Mono",
                               face & 2 ? CAIRO_FONT_SLANT_OBLIQUE : CAIRO_FONT_SLANT_NORMAL,
                               face & 1 ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        // A 12-unit cell is 7.2 pt, the face's advance at 12 pt: the width in units is the
        // horizontal size that fills the cell.
        cairo_matrix_t m;
        cairo_matrix_init_scale(&m, width, pages::FONT_PT);
        cairo_set_font_matrix(cr, &m);
    }

    // The face must already be selected, because the lookup asks the context's current font. Width
    // is no part of the cache key: it scales a glyph but does not change its index.
    long glyph_index(int face, uint8_t byte) {
        long& i = index[face][byte];
        if (i >= 0) return i;
        std::string utf8;
        append_utf8(utf8, pages::unicode_of(byte));
        cairo_glyph_t* glyphs = nullptr;
        int count = 0;
        // Glyph 0, the font's missing-glyph shape, stays if the lookup fails. It also counts as
        // found, so a failing byte is looked up once.
        i = 0;
        if (cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(cr), 0, 0, utf8.data(),
                                             static_cast<int>(utf8.size()), &glyphs, &count,
                                             nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
            count > 0)
            i = static_cast<long>(glyphs[0].index);
        // The array was allocated by cairo, as glyphs went in null; freeing null is allowed.
        cairo_glyph_free(glyphs);
        return i;
    }

    void draw(const pages::Page& page) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        // One run of glyphs for each face and width on the page, in the order they came.
        std::vector<bool> done(page.glyphs.size(), false);
        // The first glyph not yet done leads a run and takes along every later one of its face and
        // width. With regular A, bold B and regular C of equal width, the first pass draws A and
        // C, the second B, and C is then skipped.
        for (std::size_t first = 0; first < page.glyphs.size(); ++first) {
            if (done[first]) continue;
            const Glyph& lead = page.glyphs[first];
            const int face = face_of(lead.style);
            select(face, lead.width);
            run.clear();
            for (std::size_t k = first; k < page.glyphs.size(); ++k) {
                const Glyph& g = page.glyphs[k];
                if (done[k] || face_of(g.style) != face || g.width != lead.width) continue;
                done[k] = true;
                if (g.byte == ' ') continue;  // an underlined space: only its rule is drawn
                run.push_back({static_cast<unsigned long>(glyph_index(face, g.byte)),
                               sheet.form_left_pt + g.x * PT_PER_X,
                               sheet.form_top_pt + g.y * PT_PER_Y + BASELINE_PT});
            }
            // A group of nothing but spaces leaves the run empty.
            if (!run.empty()) cairo_show_glyphs(cr, run.data(), static_cast<int>(run.size()));
        }
        bool rules = false;
        for (const Glyph& g : page.glyphs) {
            if (!(g.style & pages::STYLE_UNDERLINE)) continue;
            cairo_rectangle(
                cr, sheet.form_left_pt + g.x * PT_PER_X,
                sheet.form_top_pt + g.y * PT_PER_Y + BASELINE_PT + pages::UNDERLINE_BELOW_PT,
                g.width * PT_PER_X, pages::UNDERLINE_PT);
            rules = true;
        }
        // The rectangles gather in one path, so a single fill paints every rule on the page.
        if (rules) cairo_fill(cr);
        cairo_show_page(cr);
        ++pages;
    }
};

PdfDocument::Started PdfDocument::start(pages::Paper paper, Write write) {
    if (std::string missing = cairo_missing(); !missing.empty()) return {nullptr, missing};
    auto state = std::make_unique<State>();
    // Zero is a valid cached index, so the zero-initialised table must be set to -1 before any
    // lookup.
    for (auto& face : state->index) face.fill(-1);
    state->write = std::move(write);
    state->sheet = pages::sheet_of(paper);
    state->surface = cairo_pdf_surface_create_for_stream(
        &State::out, state.get(), state->sheet.width_pt, state->sheet.height_pt);
    if (const cairo_status_t s = cairo_surface_status(state->surface); s != CAIRO_STATUS_SUCCESS)
        return {nullptr, cairo_status_to_string(s)};
    cairo_pdf_surface_set_metadata(state->surface, CAIRO_PDF_METADATA_CREATOR, "zol");
    state->cr = cairo_create(state->surface);
    // The constructor is private, out of make_unique's reach.
    return {std::unique_ptr<PdfDocument>(new PdfDocument(std::move(state))), ""};
}

PdfDocument::PdfDocument(std::unique_ptr<State> state) : state_(std::move(state)) {}
PdfDocument::~PdfDocument() = default;

void PdfDocument::draw(const pages::Page& page) {
    if (!failed()) state_->draw(page);
}

bool PdfDocument::failed() const {
    if (state_->write_failed) return true;
    // After finish the context is null, and only the write flag counts.
    return state_->cr && cairo_status(state_->cr) != CAIRO_STATUS_SUCCESS;
}

std::string PdfDocument::finish() {
    if (state_->pages == 0 && !failed()) state_->draw(pages::Page{});
    cairo_destroy(state_->cr);
    state_->cr = nullptr;
    // Finishing sends out what cairo still holds, so the status and the write flag are read only
    // afterwards.
    cairo_surface_finish(state_->surface);
    const cairo_status_t s = cairo_surface_status(state_->surface);
    if (state_->write_failed) return "cannot be written";
    return s == CAIRO_STATUS_SUCCESS ? "" : cairo_status_to_string(s);
}

}  // namespace host::pdf
