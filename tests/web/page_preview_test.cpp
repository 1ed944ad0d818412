// The tray's page previews: a job's pages one at a time, as the page layout lays them out.
#include "frontends/web/page_preview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using web::PreviewGlyph;
using namespace host::pages;

std::vector<std::vector<PreviewGlyph>> pages_of(web::PagePreview& preview, const std::string& job) {
    preview.begin({reinterpret_cast<const uint8_t*>(job.data()), job.size()});
    std::vector<std::vector<PreviewGlyph>> pages;
    for (int count; (count = preview.next()) >= 0;) {
        EXPECT_EQ(static_cast<std::size_t>(count), preview.glyphs().size());
        pages.push_back(preview.glyphs());
    }
    EXPECT_EQ(preview.next(), -1);  // and stays at the end
    return pages;
}

TEST(PagePreview, GivesAJobsPagesOneAtATime) {
    web::PagePreview preview;
    using Pages = std::vector<std::vector<PreviewGlyph>>;
    EXPECT_EQ(pages_of(preview, ""), Pages{});
    EXPECT_EQ(pages_of(preview,
                       "\x1b"
                       "EA\f\f\x1b"
                       "F\xc4\b_"),
              (Pages{{{0, 0, 12, 'A', STYLE_BOLD}}, {}, {{0, 0, 12, 0x2500, STYLE_UNDERLINE}}}));
    // A second job starts from the printer's settings at power-on, on its own first page.
    EXPECT_EQ(pages_of(preview,
                       "\x0f"
                       "ab\r\nc"),
              (Pages{{{0, 0, 7, 'a', STYLE_CONDENSED},
                      {7, 0, 7, 'b', STYLE_CONDENSED},
                      {0, LINE_6LPI, 7, 'c', STYLE_CONDENSED}}}));
    EXPECT_EQ(pages_of(preview, "d"), (Pages{{{0, 0, 12, 'd', 0}}}));
}

TEST(PagePreview, AJobLeftHalfWayStartsAnew) {
    web::PagePreview preview;
    const std::string first =
        "\x1b"
        "-1one\fmore";
    preview.begin({reinterpret_cast<const uint8_t*>(first.data()), first.size()});
    ASSERT_EQ(preview.next(), 3);
    EXPECT_EQ(pages_of(preview, "x"),
              (std::vector<std::vector<PreviewGlyph>>{{{0, 0, 12, 'x', 0}}}));
}

}  // namespace
