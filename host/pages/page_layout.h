#pragma once
// Where a printer puts what it is sent: each character's place, style and page, as a
// dot-matrix printer on continuous paper lays them out. The form is 8 x 11 inches (66 lines
// at 6 lines an inch, 80 columns at 10 characters an inch), centred on US Letter or A4. The
// layout obeys the common dot-matrix command set: CR, LF, VT, FF, BS, HT (stops every eight
// columns), ESC E/F and ESC G/H (bold), ESC - n (underline), ESC 4/5 (italic), SI, ESC SI and
// DC2 (condensed), ESC M/P (elite, pica), SO, ESC SO, DC4 and ESC W n (double width), ESC ! n,
// ESC 0/2/3 n/A n (line spacing), ESC J n (a fine feed), ESC $ and ESC \ (positions), ESC @
// (reset). Every other escape is skipped by its known length and never printed. Overstriking
// works as on paper: `_` and a character in one place underline it, a character struck twice
// there is bold. A line feed also returns the carriage, so text with bare line feeds reads as
// it does on screen; a character past the right edge starts a new line.
//
// It streams: bytes come in any pieces, and each page is handed on as soon as it is complete
// (a form feed, or a line past the form's end), so a job of any length needs one page of
// memory. A blank page is handed on only when something asked for it (a form feed, or line
// feeds down an empty page); the page a job ends on is handed on only if something is on it.
#include <cstdint>
#include <functional>
#include <span>
#include <unordered_map>
#include <vector>

namespace host::pages {

// Horizontal positions in 1/120 inch (a 10 cpi column is 12, a condensed one 7), vertical in
// 1/216 inch (a line at 6 lpi is 36).
inline constexpr int X_PER_INCH = 120;
inline constexpr int Y_PER_INCH = 216;
inline constexpr int FORM_WIDTH = 8 * X_PER_INCH;
inline constexpr int FORM_LENGTH = 11 * Y_PER_INCH;
inline constexpr int LINE_6LPI = Y_PER_INCH / 6;

// A glyph's style bits.
inline constexpr uint8_t STYLE_BOLD = 1;
inline constexpr uint8_t STYLE_UNDERLINE = 2;
inline constexpr uint8_t STYLE_ITALIC = 4;
inline constexpr uint8_t STYLE_CONDENSED = 8;
inline constexpr uint8_t STYLE_DOUBLE_WIDTH = 16;

struct Glyph {
    int32_t x = 0;       // the left edge of its cell
    int32_t y = 0;       // the top of its line (a line is LINE_6LPI high, whatever the spacing)
    uint16_t width = 0;  // its cell's width
    uint8_t byte = 0;    // as sent (code page 437; a space only when it is underlined)
    uint8_t style = 0;   // STYLE_ bits
    bool operator==(const Glyph&) const = default;
};
static_assert(sizeof(Glyph) == 12);

struct Page {
    uint32_t number = 0;  // 1, 2, ... within the job
    std::vector<Glyph> glyphs;
};

// The character a byte prints as, in code page 437 (control bytes as spaces).
char32_t unicode_of(uint8_t byte);

enum class Paper { letter, a4 };

// How a page is drawn, the same in the PDF and in the web page's previews: 12 pt type (10 cpi
// is its advance, narrowed or widened to the glyph's width), on a baseline 9.5 pt below the
// top of its line, underlines as rules 0.6 pt thick 1.6 pt below the baseline.
inline constexpr double FONT_PT = 12.0;
inline constexpr double BASELINE_PT = 9.5;
inline constexpr double UNDERLINE_BELOW_PT = 1.6;
inline constexpr double UNDERLINE_PT = 0.6;
inline constexpr double PT_PER_X = 72.0 / X_PER_INCH;
inline constexpr double PT_PER_Y = 72.0 / Y_PER_INCH;

// The sheet in points, and where the form's top left corner lies on it.
struct Sheet {
    double width_pt = 0, height_pt = 0;
    double form_left_pt = 0, form_top_pt = 0;
};
Sheet sheet_of(Paper paper);

class PageLayout {
  public:
    using PageDone = std::function<void(const Page&)>;
    explicit PageLayout(PageDone done);

    void feed(std::span<const uint8_t> bytes);
    // The end of the job: the last page if anything is on it. The layout starts anew after.
    void finish();

  private:
    struct Settings {
        uint8_t style = 0;   // bold, underline, italic, condensed and double width by ESC W
        bool elite = false;  // 12 cpi
        bool double_strike = false;
        bool line_double = false;  // SO: double width until the line ends
        int line_spacing = LINE_6LPI;
    };

    void take(uint8_t byte);
    void control(uint8_t byte);
    void command(uint8_t code, const uint8_t* parameters);
    void print(uint8_t byte);
    void overstrike(Glyph& under, uint8_t byte, uint8_t style, int width);
    void line_feed(int distance);
    void end_page(bool by_overflow);
    uint8_t style_now() const;
    int column_width() const;

    PageDone done_;
    Page page_;
    Settings settings_;
    int32_t x_ = 0, y_ = 0;
    bool page_marked_ = false;  // something on the page, or the paper moved on it
    bool entered_by_overflow_ = false;
    std::unordered_map<uint64_t, uint32_t> at_;  // a place on the page -> its last glyph

    // An escape sequence being read: its command byte, the parameters it takes, and what is
    // still to be skipped (graphics data, a counted block, a list up to NUL).
    enum class Reading { text, command, parameters, skip_count, skip_to_nul };
    Reading reading_ = Reading::text;
    uint8_t code_ = 0;
    uint8_t parameters_[4] = {};
    int have_ = 0, want_ = 0;
    uint32_t skip_ = 0;
};

}  // namespace host::pages
