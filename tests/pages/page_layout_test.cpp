// The page layout against what a printer does with the same bytes: where each character lands,
// in what style, on which page.
#include "host/pages/page_layout.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace host::pages;
using namespace std::string_literals;

// A glyph together with the number of its page, so that one comparison covers page, position,
// width, byte and style.
struct Placed {
    uint32_t page = 0;
    Glyph glyph;
    // Memberwise, so Glyph must be comparable too; the vector comparisons below rest on this.
    bool operator==(const Placed&) const = default;
};

// Lets gtest print a mismatch readably. The byte is cast to char to show the character itself, the
// style to int because a uint8_t would be streamed as a character.
std::ostream& operator<<(std::ostream& os, const Placed& p) {
    return os << "page " << p.page << " '" << static_cast<char>(p.glyph.byte) << "' at "
              << p.glyph.x << "," << p.glyph.y << " width " << p.glyph.width << " style "
              << int(p.glyph.style);
}

// Glyphs of all pages run on in one list. A blank page leaves no glyph, so it shows up only as a
// number in `pages`.
struct Laid {
    std::vector<Placed> glyphs;
    std::vector<uint32_t> pages;  // the numbers of the pages handed on, in order
};

// Fed whole, or one byte at a time: a sequence cut anywhere must lay out the same.
Laid lay_out(const std::string& bytes, bool byte_by_byte) {
    Laid laid;
    // The layout calls this for each page it hands on, during feed() or finish(). It writes into
    // `laid` by reference, so both calls must come before the return.
    PageLayout layout([&laid](const Page& page) {
        laid.pages.push_back(page.number);
        for (const Glyph& g : page.glyphs) laid.glyphs.push_back({page.number, g});
    });
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    if (byte_by_byte) {
        // A span of one byte per call means ESC, "-" and "1" arrive in three feeds, and the layout
        // has to carry a half-read sequence from one call to the next.
        for (std::size_t i = 0; i < bytes.size(); ++i) layout.feed({data + i, 1});
    } else {
        layout.feed({data, bytes.size()});
    }
    // The last page comes out here when no form feed closed it; without this call "AB" would give
    // no glyphs at all.
    layout.finish();
    return laid;
}

// Positions count 1/120 inch across and 1/216 inch down: 12 is a column at 10 cpi, 36 a line at 6
// to the inch. The width of the form is 80 * 12 = 960.
constexpr int COL = 12, LINE = 36;
// Defaults describe a plain 10 cpi character on page 1. The casts are needed because braces refuse
// narrowing, and they turn a char such as '\xc4', negative where char is signed, into byte 0xC4.
Placed at(char c, int x, int y, uint8_t style = 0, int width = COL, uint32_t page = 1) {
    return {page, {x, y, static_cast<uint16_t>(width), static_cast<uint8_t>(c), style}};
}

struct Case {
    const char* what;
    std::string bytes;
    std::vector<Placed> expected;
};

// A std::string, so that + joins it to the literals that follow.
const std::string ESC = "\x1b";
// Style bits, joined with |. The glyph's width is expected separately: 7 for condensed, 24 for
// double width, 14 for both.
constexpr uint8_t B = STYLE_BOLD, U = STYLE_UNDERLINE, I = STYLE_ITALIC, C = STYLE_CONDENSED,
                  D = STYLE_DOUBLE_WIDTH;

TEST(PageLayout, PlacesAndStylesCharacters) {
    // Literals are split after a hex escape because the escape would swallow following hex digits:
    // "\x0fab" is one escape, not SI and "ab". The suffix s keeps zero bytes, at which a plain
    // literal would end.
    const std::vector<Case> cases = {
        {"columns and lines", "AB\r\n C", {at('A', 0, 0), at('B', COL, 0), at('C', COL, LINE)}},
        {"a bare line feed also returns",
         "AB\nC",
         {at('A', 0, 0), at('B', COL, 0), at('C', 0, LINE)}},
        {"CR overprints from the start", "AB\rA", {at('A', 0, 0, B), at('B', COL, 0)}},
        {"underscore, backspace, character", "_\bA", {at('A', 0, 0, U)}},
        {"character, backspace, underscore", "A\b_", {at('A', 0, 0, U)}},
        {"struck twice is bold", "A\bA", {at('A', 0, 0, B)}},
        {"struck twice and underlined",
         "AB\rAB\r__",
         {at('A', 0, 0, B | U), at('B', COL, 0, B | U)}},
        {"two characters overprinted", "O\b/", {at('O', 0, 0), at('/', 0, 0)}},
        {"backspace stops at the margin", "\b\bA", {at('A', 0, 0)}},
        {"bold on and off", ESC + "Ex" + ESC + "Fy", {at('x', 0, 0, B), at('y', COL, 0)}},
        {"double strike prints bold", ESC + "Gx" + ESC + "Hy", {at('x', 0, 0, B), at('y', COL, 0)}},
        {"underline takes spaces along",
         ESC +
             "-\x01"
             "a b" +
             ESC + "-0c",
         {at('a', 0, 0, U), at(' ', COL, 0, U), at('b', 2 * COL, 0, U), at('c', 3 * COL, 0)}},
        {"underline with the digit 1", ESC + "-1a", {at('a', 0, 0, U)}},
        {"italic on and off", ESC + "4a" + ESC + "5b", {at('a', 0, 0, I), at('b', COL, 0)}},
        {"condensed by SI, back by DC2",
         "\x0f"
         "ab\x12"
         "c",
         {at('a', 0, 0, C, 7), at('b', 7, 0, C, 7), at('c', 14, 0)}},
        {"condensed by ESC SI",
         ESC + "\x0f"
               "a",
         {at('a', 0, 0, C, 7)}},
        {"elite is 12 cpi",
         ESC + "Mab" + ESC + "Pc",
         {at('a', 0, 0, 0, 10), at('b', 10, 0, 0, 10), at('c', 20, 0)}},
        {"SO is double width to the line's end",
         "\x0e"
         "a\r\nb",
         {at('a', 0, 0, D, 24), at('b', 0, LINE)}},
        {"DC4 ends SO",
         "\x0e"
         "a\x14"
         "b",
         {at('a', 0, 0, D, 24), at('b', 24, 0)}},
        {"ESC W holds across lines",
         ESC + "W1a\r\nb" + ESC +
             "W\x00"
             "c"s,
         {at('a', 0, 0, D, 24), at('b', 0, LINE, D, 24), at('c', 24, LINE)}},
        {"condensed double width",
         "\x0f" + ESC +
             "W\x01"
             "a",
         {at('a', 0, 0, C | D, 14)}},
        {"ESC ! sets everything at once",
         ESC +
             "!\x88"
             "a" +
             ESC +
             "!\x00"
             "b"s,
         {at('a', 0, 0, B | U), at('b', COL, 0)}},
        {"1/8 inch lines", ESC + "0a\r\nb", {at('a', 0, 0), at('b', 0, 27)}},
        {"n/216 inch lines, then 1/6 again",
         ESC +
             "3\x48"
             "a\r\nb" +
             ESC + "2\r\nc",
         {at('a', 0, 0), at('b', 0, 72), at('c', 0, 72 + LINE)}},
        {"n/72 inch lines",
         ESC + "A\x0c"
               "a\nb",
         {at('a', 0, 0), at('b', 0, 36)}},
        {"a fine feed keeps the column",
         "a" + ESC +
             "J\x12"
             "b",
         {at('a', 0, 0), at('b', COL, 18)}},
        {"ESC @ resets styles and spacing",
         ESC + "E" + ESC + "0" + ESC + "@a\nb",
         {at('a', 0, 0), at('b', 0, LINE)}},
        {"absolute and relative positions",
         ESC +
             "$\x3c\x00"
             "a"s +
             ESC +
             "\\\xf4\xff"
             "b",
         {at('a', 120, 0), at('b', 120, 0)}},
        {"a tab goes to the next eighth column",
         "A\tB\tC",
         {at('A', 0, 0), at('B', 8 * COL, 0), at('C', 16 * COL, 0)}},
        {"a tab in condensed", "\x0f\tA", {at('A', 56, 0, C, 7)}},
        {"no tab stop past the edge", std::string(75, ' ') + "\tA", {at('A', 75 * COL, 0)}},
        {"the 81st column starts a line", std::string(80, ' ') + "A", {at('A', 0, LINE)}},
        {"137 condensed columns fit",
         "\x0f" + std::string(136, ' ') + "AB",
         {at('A', 136 * 7, 0, C, 7), at('B', 0, LINE, C, 7)}},
        {"an unknown escape prints nothing", ESC + "zA", {at('A', 0, 0)}},
        {"control bytes print nothing", "\x00\x07\x11\x13\x18\x7f"s + "A", {at('A', 0, 0)}},
        {"bit-image data is skipped",
         ESC +
             "K\x03\x00"
             "xyzA"s +
             ESC +
             "*\x21\x02\x00"
             "123456B"s,
         {at('A', 0, 0), at('B', COL, 0)}},
        {"counted blocks and lists are skipped",
         ESC +
             "(t\x03\x00"
             "abcA"s +
             ESC + "D\x08\x10" + "\0B"s + ESC +
             "C\x00\x0b"
             "C"s,
         {at('A', 0, 0), at('B', COL, 0), at('C', 2 * COL, 0)}},
        {"bytes above 127 print", "\xc4\xb3", {at('\xc4', 0, 0), at('\xb3', COL, 0)}},
    };
    for (const Case& c : cases) {
        // Worked numbers: the 137th condensed column starts at 136 * 7 = 952 and ends at 959,
        // inside 960, while the next would end at 966 and wraps. The relative move 0xfff4 is -12,
        // so after 'a' at 120 the head goes from 132 back to 120.
        for (const bool byte_by_byte : {false, true}) {
            const Laid laid = lay_out(c.bytes, byte_by_byte);
            // Whole lists are compared, so an extra glyph or another order fails as well. That is
            // how overprinting is checked: "AB\rA" must give two glyphs, the first turned bold,
            // and not three.
            EXPECT_EQ(laid.glyphs, c.expected) << c.what << (byte_by_byte ? " (byte by byte)" : "");
        }
    }
}

struct PagesCase {
    const char* what;
    std::string bytes;
    std::vector<uint32_t> pages;
    // Left out, the glyphs are not compared; an empty vector is different and demands that nothing
    // was printed.
    std::optional<std::vector<Placed>> expected = {};
};

// Each line ends with its own line feed, so after n lines the head already stands on the line
// below the last x.
std::string lines(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "x\r\n";
    return s;
}

// A page is 11 * 216 = 2376 units high, which is 66 lines of 36 or 88 lines of 27. After 66 lines
// the head is exactly at the end, and a form feed there closes page 1 without ejecting an empty
// page 2; a second one does eject it.
TEST(PageLayout, BreaksPages) {
    const std::vector<PagesCase> cases = {
        {"nothing printed, no page", "", {}, std::vector<Placed>{}},
        {"settings alone are no page", ESC + "@" + ESC + "E", {}, std::vector<Placed>{}},
        {"a form feed starts a page",
         "A\fB",
         {1, 2},
         std::vector{at('A', 0, 0), at('B', 0, 0, 0, COL, 2)}},
        {"a job's closing form feed adds no page", "A\f", {1}, std::vector{at('A', 0, 0)}},
        {"a form feed returns the carriage",
         "AB\fC",
         {1, 2},
         std::vector{at('A', 0, 0), at('B', COL, 0), at('C', 0, 0, 0, COL, 2)}},
        {"form feeds in a row give blank pages", "\f\f", {1, 2}},
        {"line feeds alone are a blank page", "\r\n\r\n", {1}},
        {"66 lines fill a page", lines(66) + "\f", {1}},
        {"a second form feed there ejects a blank page", lines(66) + "\f\f", {1, 2}},
        {"the 67th line starts a page", lines(66) + "y", {1, 2}},
        {"eight lines an inch: 88 a page", ESC + "0" + lines(88) + "y", {1, 2}},
    };
    for (const PagesCase& c : cases) {
        const Laid laid = lay_out(c.bytes, false);
        EXPECT_EQ(laid.pages, c.pages) << c.what;
        if (c.expected) {
            EXPECT_EQ(laid.glyphs, *c.expected) << c.what;
        }
    }
    // Index 65 is the 66th x, at 65 * 36 = 2340, the last line that fits. The y after it must be
    // at the top of page 2.
    const Laid laid = lay_out(lines(66) + "y", false);
    EXPECT_EQ(laid.glyphs[65], at('x', 0, 65 * LINE));
    EXPECT_EQ(laid.glyphs.back(), at('y', 0, 0, 0, COL, 2));
}

// One layout takes two jobs, and finish() must clear everything between them: styles, line
// spacing, page number and a sequence still waiting for data.
TEST(PageLayout, StartsAnewAfterEachJob) {
    std::vector<Page> pages;
    PageLayout layout([&pages](const Page& p) { pages.push_back(p); });
    // Leaves bold on, the spacing at 16, and a bit image that announces five bytes but brings two.
    // If the three owed bytes were carried over, they would eat "c\r\n" of the next job.
    const std::string first = ESC + "E" + ESC +
                              "3\x10"
                              "a\r\nb" +
                              ESC +
                              "K\x05\x00"
                              "12"s;
    layout.feed({reinterpret_cast<const uint8_t*>(first.data()), first.size()});
    layout.finish();
    const std::string second = "c\r\nd";
    layout.feed({reinterpret_cast<const uint8_t*>(second.data()), second.size()});
    layout.finish();
    // Stops the test here if a page is missing, since pages[1] is read next.
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1].number, 1u);
    // Style 0 and a step of LINE, not 16, show that neither bold nor the spacing survived.
    EXPECT_EQ(pages[1].glyphs, (std::vector<Glyph>{{0, 0, COL, 'c', 0}, {0, LINE, COL, 'd', 0}}));
}

TEST(PageLayout, CodePage437AndSheets) {
    EXPECT_EQ(unicode_of('A'), U'A');
    EXPECT_EQ(unicode_of(0x09), U' ');
    EXPECT_EQ(unicode_of(0x80), U'Ç');
    EXPECT_EQ(unicode_of(0xB3), U'│');
    EXPECT_EQ(unicode_of(0xC4), U'─');
    EXPECT_EQ(unicode_of(0xE1), U'ß');
    EXPECT_EQ(unicode_of(0xFE), U'■');
    // In points, 80 columns take 576. Letter's 612 leaves 18 a side, 2.5 columns of 7.2, which
    // becomes 3 or 21.6; A4's 595.28 leaves 9.64, about 1.3 columns, which becomes 1. A4's height
    // of 841.89 less 792, halved, is the top margin.
    const Sheet letter = sheet_of(Paper::letter), a4 = sheet_of(Paper::a4);
    EXPECT_DOUBLE_EQ(letter.form_left_pt, 21.6);  // 80 columns on 8.5 inches, a whole column in
    EXPECT_DOUBLE_EQ(letter.form_top_pt, 0.0);    // 66 lines fill 11 inches
    EXPECT_DOUBLE_EQ(a4.form_left_pt, 7.2);
    EXPECT_NEAR(a4.form_top_pt, 24.945, 0.01);
}

}  // namespace
