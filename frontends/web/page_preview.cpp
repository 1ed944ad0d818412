/*
 * Feeds a print job's bytes to the page layout, whose callback stores each completed page as flat
 * glyph records, and stops after each page so that the caller can read it.
 */
#include "frontends/web/page_preview.h"

namespace web {

PagePreview::PagePreview()
    : layout_([this](const host::pages::Page& page) {
          page_.clear();
          for (const host::pages::Glyph& g : page.glyphs)
              page_.push_back({g.x, g.y, g.width,
                               static_cast<int32_t>(host::pages::unicode_of(g.byte)), g.style});
          have_page_ = true;
      }) {}

uint8_t* PagePreview::begin(std::size_t size) {
    // Finishing may still deliver a page of the previous job through the callback, so `page_` is
    // cleared only afterwards.
    layout_.finish();
    bytes_.assign(size, 0);
    at_ = 0;
    finished_ = false;
    page_.clear();
    return bytes_.data();
}

void PagePreview::begin(std::span<const uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), begin(bytes.size()));
}

int PagePreview::next() {
    have_page_ = false;
    while (!have_page_ && at_ < bytes_.size()) layout_.feed({&bytes_[at_++], 1});
    if (!have_page_ && !finished_) {
        finished_ = true;
        layout_.finish();
    }
    if (!have_page_) {
        page_.clear();
        return -1;
    }
    return static_cast<int>(page_.size());
}

}  // namespace web
