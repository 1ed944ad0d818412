// libcairo, opened at its first use: a program starts without cairo and the libraries it
// brings (fontconfig, freetype, pixman, png), and only a pdf: sink opens it. Each cairo
// function the PDF code calls is defined here and forwards to cairo's own (a call not listed
// here fails to link); pdf_document.cpp asks cairo_loaded() before it calls any of them.
#include <cairo-pdf.h>
#include <cairo.h>

#include <string>

#include "host/late_library.h"
#include "host/pdf/cairo_library.h"

namespace {

// A function-local static is built when control first reaches it, and C++ makes that happen once
// even if two threads arrive together. Callers get a reference to that one object, so
// cairo_missing() and the forwards below ask the same library. A plain global would be built at
// program start instead.
const host::LateLibrary& library() {
    // The name carries the ABI number because the parameter lists below are written for that
    // interface, and because a plain libcairo.so usually comes only with the development package.
    static const host::LateLibrary cairo("libcairo.so.2");
    return cairo;
}

}  // namespace

namespace host::pdf {

// PdfDocument::start calls this before its first cairo function and hands a non-empty text on as
// its error. An empty string means success here, so a caller tests for emptiness and not for a
// message.
std::string cairo_missing() {
    return library().loaded() ? "" : "libcairo cannot be loaded: " + library().why();
}

}  // namespace host::pdf

// The library argument is filled in here, so each use names only the function. The macro is
// variadic because it passes a whole list through. It is used outside the namespaces, since the
// names it is given are cairo's global ones.
#define ZOL_CAIRO_FORWARD(...) ZOL_LATE_FORWARD(library(), __VA_ARGS__)

// Each use gives the return type, the name, the parameters with their types, the same parameters
// as call arguments, and a last value of the return type. Both lists keep their own parentheses so
// that the commas inside do not split the macro's arguments. The types must agree with cairo's
// headers, and the second list must keep the order of the first. The last value reads as a failure
// where the type allows it: nullptr for a pointer, CAIRO_STATUS_NULL_POINTER for a status, which a
// test against CAIRO_STATUS_SUCCESS turns down. A void function takes void().
ZOL_CAIRO_FORWARD(cairo_surface_t*, cairo_pdf_surface_create_for_stream,
                  (cairo_write_func_t write, void* closure, double width, double height),
                  (write, closure, width, height), nullptr)
ZOL_CAIRO_FORWARD(void, cairo_pdf_surface_set_metadata,
                  (cairo_surface_t * surface, cairo_pdf_metadata_t metadata, const char* utf8),
                  (surface, metadata, utf8), void())
ZOL_CAIRO_FORWARD(cairo_status_t, cairo_surface_status, (cairo_surface_t * surface), (surface),
                  CAIRO_STATUS_NULL_POINTER)
ZOL_CAIRO_FORWARD(void, cairo_surface_finish, (cairo_surface_t * surface), (surface), void())
ZOL_CAIRO_FORWARD(void, cairo_surface_destroy, (cairo_surface_t * surface), (surface), void())
ZOL_CAIRO_FORWARD(cairo_t*, cairo_create, (cairo_surface_t * target), (target), nullptr)
ZOL_CAIRO_FORWARD(void, cairo_destroy, (cairo_t * cr), (cr), void())
ZOL_CAIRO_FORWARD(cairo_status_t, cairo_status, (cairo_t * cr), (cr), CAIRO_STATUS_NULL_POINTER)
ZOL_CAIRO_FORWARD(const char*, cairo_status_to_string, (cairo_status_t status), (status),
                  "no cairo")
ZOL_CAIRO_FORWARD(void, cairo_show_page, (cairo_t * cr), (cr), void())
ZOL_CAIRO_FORWARD(void, cairo_select_font_face,
                  (cairo_t * cr, const char* family, cairo_font_slant_t slant,
                   cairo_font_weight_t weight),
                  (cr, family, slant, weight), void())
ZOL_CAIRO_FORWARD(void, cairo_set_font_matrix, (cairo_t * cr, const cairo_matrix_t* matrix),
                  (cr, matrix), void())
ZOL_CAIRO_FORWARD(void, cairo_matrix_init_scale, (cairo_matrix_t * matrix, double sx, double sy),
                  (matrix, sx, sy), void())
ZOL_CAIRO_FORWARD(cairo_scaled_font_t*, cairo_get_scaled_font, (cairo_t * cr), (cr), nullptr)
ZOL_CAIRO_FORWARD(cairo_status_t, cairo_scaled_font_text_to_glyphs,
                  (cairo_scaled_font_t * scaled_font, double x, double y, const char* utf8,
                   int utf8_len, cairo_glyph_t** glyphs, int* num_glyphs,
                   cairo_text_cluster_t** clusters, int* num_clusters,
                   cairo_text_cluster_flags_t* cluster_flags),
                  (scaled_font, x, y, utf8, utf8_len, glyphs, num_glyphs, clusters, num_clusters,
                   cluster_flags),
                  CAIRO_STATUS_NULL_POINTER)
ZOL_CAIRO_FORWARD(void, cairo_glyph_free, (cairo_glyph_t * glyphs), (glyphs), void())
ZOL_CAIRO_FORWARD(void, cairo_show_glyphs, (cairo_t * cr, const cairo_glyph_t* glyphs, int n),
                  (cr, glyphs, n), void())
ZOL_CAIRO_FORWARD(void, cairo_set_source_rgb, (cairo_t * cr, double r, double g, double b),
                  (cr, r, g, b), void())
ZOL_CAIRO_FORWARD(void, cairo_rectangle, (cairo_t * cr, double x, double y, double w, double h),
                  (cr, x, y, w, h), void())
ZOL_CAIRO_FORWARD(void, cairo_fill, (cairo_t * cr), (cr), void())
