#pragma once
// A print job's pages one at a time, for the web page's previews: laid out by the same page
// layout as the pdf: sink's (host/pages), each page's glyphs as flat records that the page's
// script reads straight from memory. Only one page is held at a time, however long the job.
#include <cstdint>
#include <span>
#include <vector>

#include "host/pages/page_layout.h"

namespace web {

struct PreviewGlyph {
    int32_t x = 0, y = 0, width = 0;  // as host::pages::Glyph
    int32_t unicode = 0;              // the character it prints as
    int32_t style = 0;                // host::pages::STYLE_ bits
    bool operator==(const PreviewGlyph&) const = default;
};
static_assert(sizeof(PreviewGlyph) == 20);

class PagePreview {
  public:
    PagePreview();
    // A job of `size` bytes: the buffer to write them into before the first page.
    uint8_t* begin(std::size_t size);
    void begin(std::span<const uint8_t> bytes);
    // Lays out the next page: its glyphs' count, or -1 when the job has no page more.
    int next();
    const std::vector<PreviewGlyph>& glyphs() const { return page_; }

  private:
    std::vector<uint8_t> bytes_;
    std::size_t at_ = 0;
    bool finished_ = false, have_page_ = false;
    std::vector<PreviewGlyph> page_;
    host::pages::PageLayout layout_;
};

}  // namespace web
