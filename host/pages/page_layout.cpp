/*
 * Turns a printer's byte stream into pages of placed glyphs. feed() gives each byte to take(), a
 * state machine that sends characters to print(), control codes to control() and finished escape
 * sequences to command(); its state lives in members, so a sequence may be split between two
 * feeds. Between them these move x_ and y_ and change settings_, from which column_width() and
 * style_now() work out each new glyph. Full pages and form feeds go through end_page() to the
 * callback. finish() must follow the last byte, or the last page is not handed on.
 */
#include "host/pages/page_layout.h"

#include <algorithm>
#include <array>
#include <utility>

namespace host::pages {

namespace {

constexpr uint8_t BS = 8, HT = 9, LF = 10, VT = 11, FF = 12, CR = 13, SO = 14, SI = 15, DC2 = 18,
                  DC4 = 20, ESC = 27;

// Entry i belongs to byte 0x80 + i, so the order must not change.
constexpr std::array<char16_t, 128> CP437_HIGH = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// How many parameter bytes follow ESC and a command byte; the rest of a sequence (graphics
// data, a counted block, a list) is worked out from them in PageLayout::command.
constexpr std::array<uint8_t, 128> PARAMETERS = [] {
    // Commands not listed keep 0 and run as soon as their command byte is read. A count added here
    // must fit in parameters_, which holds four.
    std::array<uint8_t, 128> n{};
    for (const char c : {'-', 'W', '3', 'A', 'J', 'j', '!', 'l', 'Q', 'N', 'C',   'x',
                         'k', 'p', 'S', 't', 'R', 'U', 's', 'a', 'q', 'w', 'I',   'i',
                         'm', 'r', '%', '+', '/', 'u', ' ', 'y', 'b', 'h', '\x19'})
        n[static_cast<uint8_t>(c)] = 1;
    for (const char c : {'$', '\\', '?', 'e', 'f', 'K', 'L', 'Y', 'Z'})
        n[static_cast<uint8_t>(c)] = 2;
    for (const char c : {'*', '^', ':', '('}) n[static_cast<uint8_t>(c)] = 3;
    return n;
}();

uint64_t place(int32_t x, int32_t y) {
    // y fills the high half and x the low half; going through uint32_t keeps a sign from spreading
    // into the other half.
    return (static_cast<uint64_t>(static_cast<uint32_t>(y)) << 32) | static_cast<uint32_t>(x);
}

}  // namespace

char32_t unicode_of(uint8_t byte) {
    if (byte >= 0x80) return CP437_HIGH[byte - 0x80];
    if (byte < 0x20 || byte == 0x7F) return U' ';
    return byte;
}

Sheet sheet_of(Paper paper) {
    Sheet s;
    s.width_pt = paper == Paper::a4 ? 595.28 : 612.0;
    s.height_pt = paper == Paper::a4 ? 841.89 : 792.0;
    // Centred, to a whole column of 10 cpi: 0.3 inch on US Letter, 0.1 inch on A4.
    constexpr double COLUMN_PT = 72.0 / 10;
    const double margin = (s.width_pt - 72.0 * FORM_WIDTH / X_PER_INCH) / 2;
    s.form_left_pt = COLUMN_PT * static_cast<int>(margin / COLUMN_PT + 0.5);
    // Letter is exactly as long as the form, so this is 0; on A4 it is (841.89 - 792) / 2, about
    // 24.9 pt.
    s.form_top_pt = (s.height_pt - 72.0 * FORM_LENGTH / Y_PER_INCH) / 2;
    return s;
}

PageLayout::PageLayout(PageDone done) : done_(std::move(done)) {
    page_.number = 1;
}

void PageLayout::feed(std::span<const uint8_t> bytes) {
    for (const uint8_t b : bytes) take(b);
}

void PageLayout::take(uint8_t byte) {
    switch (reading_) {
        case Reading::text:
            if (byte == ESC) {
                reading_ = Reading::command;
            } else if (byte < 0x20 || byte == 0x7F) {
                control(byte);
            } else {
                print(byte);
            }
            return;
        case Reading::command:
            code_ = byte;
            have_ = 0;
            // The table has 128 entries, so higher bytes must not index it. With nothing wanted,
            // the test after the switch runs the command on this same byte.
            want_ = byte < 0x80 ? PARAMETERS[byte] : 0;
            reading_ = Reading::parameters;
            break;
        case Reading::parameters:
            parameters_[have_++] = byte;
            // ESC C NUL n: a page length in inches has one parameter more.
            if (code_ == 'C' && have_ == 1 && byte == 0) want_ = 2;
            break;
        case Reading::skip_count:
            // skip_ is at least 1 here, because command() enters this state only for a count above
            // 0; from 0 the unsigned counter would wrap.
            if (--skip_ == 0) reading_ = Reading::text;
            return;
        case Reading::skip_to_nul:
            if (byte == 0) reading_ = Reading::text;
            return;
    }
    if (have_ < want_) return;
    // Set before the call, since command() may itself change the state to skip what follows.
    reading_ = Reading::text;
    command(code_, parameters_);
}

void PageLayout::control(uint8_t byte) {
    switch (byte) {
        case CR:
            x_ = 0;
            break;
        case LF:
        case VT:
            x_ = 0;
            settings_.line_double = false;
            line_feed(settings_.line_spacing);
            break;
        case FF:
            // At the top of a page the last line began, with nothing on it, the paper is
            // where a form feed would bring it; a second form feed ejects that page.
            if (page_marked_ || !entered_by_overflow_) end_page(false);
            // Needed when the form feed was absorbed and end_page() did not run: the next one must
            // then eject the page.
            entered_by_overflow_ = false;
            x_ = 0;
            y_ = 0;
            settings_.line_double = false;
            break;
        case BS:
            // Steps back by the present column width, which need not be the width of the last
            // character printed.
            x_ = std::max(0, x_ - column_width());
            break;
        case HT: {
            // Stops scale with the present width. In pica they lie 96 units apart: from 100 the
            // next is (100 / 96 + 1) * 96 = 192, and from 96 it is 192 too. A stop at or past the
            // right edge moves nothing.
            const int stop = 8 * column_width();
            const int next = (x_ / stop + 1) * stop;
            if (next < FORM_WIDTH) x_ = next;
            break;
        }
        case SI:
            settings_.style |= STYLE_CONDENSED;
            break;
        case DC2:
            settings_.style &= ~STYLE_CONDENSED;
            break;
        case SO:
            // Kept apart from the ESC W bit, so DC4 or the end of the line does not cancel a
            // lasting double width.
            settings_.line_double = true;
            break;
        case DC4:
            settings_.line_double = false;
            break;
        default:
            break;  // NUL, BEL, DC1, DC3, CAN and the rest move nothing and print nothing
    }
}

void PageLayout::command(uint8_t code, const uint8_t* p) {
    const auto set = [this](uint8_t bit, bool on) {
        settings_.style = on ? settings_.style | bit : settings_.style & ~bit;
    };
    // The last two parameters, low byte first: 64 and 1 give 320. Where a mode byte comes first,
    // as in ESC *, it is thus left out.
    const uint32_t count = want_ >= 2 ? p[want_ - 2] + 256u * p[want_ - 1] : 0;
    const auto skip = [this](uint32_t n) {
        skip_ = n;
        if (n > 0) reading_ = Reading::skip_count;
    };
    switch (code) {
        case '@':
            // Only the settings go back; the position and what is already on the page stay.
            settings_ = {};
            break;
        case 'E':
        case 'F':
            set(STYLE_BOLD, code == 'E');
            break;
        case 'G':
        case 'H':
            // A flag of its own, so that ESC F does not end a double strike nor ESC H a bold;
            // style_now() shows both as bold.
            settings_.double_strike = code == 'G';
            break;
        case '-':
            set(STYLE_UNDERLINE, p[0] & 1);  // 1 or '1' on, 0 or '0' off
            break;
        case '4':
        case '5':
            set(STYLE_ITALIC, code == '4');
            break;
        case SI:
            set(STYLE_CONDENSED, true);
            break;
        case SO:
            settings_.line_double = true;
            break;
        case 'W':
            set(STYLE_DOUBLE_WIDTH, p[0] & 1);
            break;
        case 'M':
        case 'P':
            settings_.elite = code == 'M';
            break;
        case '!':
            // One byte replaces the whole style, so each bit not set turns its attribute off. 9 is
            // 8 + 1: bold and elite.
            settings_.style = 0;
            set(STYLE_CONDENSED, p[0] & 4);
            set(STYLE_BOLD, p[0] & 8);
            set(STYLE_DOUBLE_WIDTH, p[0] & 32);
            set(STYLE_ITALIC, p[0] & 64);
            set(STYLE_UNDERLINE, p[0] & 128);
            settings_.elite = p[0] & 1;
            settings_.double_strike = p[0] & 16;
            break;
        case '0':
            settings_.line_spacing = Y_PER_INCH / 8;
            break;
        case '1':
            settings_.line_spacing = Y_PER_INCH * 7 / 72;
            break;
        case '2':
            settings_.line_spacing = LINE_6LPI;
            break;
        case '3':
            settings_.line_spacing = p[0];
            break;
        case 'A':
            settings_.line_spacing = p[0] * Y_PER_INCH / 72;
            break;
        case 'J':
            line_feed(p[0]);
            break;
        case '$':
            // Sixtieths of an inch from the left edge: 300 gives x 600. The limit keeps x_ inside
            // the form.
            x_ = std::min<int32_t>(FORM_WIDTH - 1, static_cast<int32_t>(count) * X_PER_INCH / 60);
            break;
        case '\\':
            // A signed distance in the units of x_: bytes 244 and 255 make 65524, which as 16 bits
            // is -12, one pica column back.
            x_ = std::clamp<int32_t>(x_ + static_cast<int16_t>(count), 0, FORM_WIDTH - 1);
            break;
        case 'K':
        case 'L':
        case 'Y':
        case 'Z':
        case '(':
            skip(count);
            break;
        case '*': {
            const uint8_t mode = p[0];
            // Bytes per column of dots depend on the mode: mode 33 with 320 columns skips 960
            // bytes. Too few would print the rest of the graphics as text.
            skip(count * (mode >= 64 ? 6 : mode >= 32 ? 3 : 1));
            break;
        }
        case '^':
            skip(count * 2);
            break;
        case 'D':
        case 'B':
        case 'b':
            // The list is read past and not stored, so tab stops set here leave HT at every eight
            // columns.
            reading_ = Reading::skip_to_nul;
            break;
        default:
            break;  // known to take only its parameters, or unknown: nothing printed
    }
}

int PageLayout::column_width() const {
    const bool condensed = settings_.style & STYLE_CONDENSED;
    // In 1/120 inch: elite 10 or 6 condensed, pica 12 or 7. SO and ESC W together still double
    // only once.
    int w = settings_.elite ? (condensed ? 6 : 10) : (condensed ? 7 : 12);
    if (settings_.line_double || (settings_.style & STYLE_DOUBLE_WIDTH)) w *= 2;
    return w;
}

uint8_t PageLayout::style_now() const {
    uint8_t s = settings_.style;
    if (settings_.double_strike) s |= STYLE_BOLD;
    if (settings_.line_double) s |= STYLE_DOUBLE_WIDTH;
    return s;
}

void PageLayout::print(uint8_t byte) {
    const int width = column_width();
    // In pica the 80th character starts at 948 and ends at 960, which fits; the 81st would end at
    // 972 and starts a new line.
    if (x_ + width > FORM_WIDTH) {
        x_ = 0;
        line_feed(settings_.line_spacing);
    }
    const uint8_t style = style_now();
    const int32_t x = x_;
    x_ += width;
    // A plain space only moves the carriage: it leaves no glyph and does not mark the page.
    if (byte == ' ' && !(style & STYLE_UNDERLINE)) return;
    page_marked_ = true;
    const uint64_t key = place(x, y_);
    if (const auto found = at_.find(key); found != at_.end()) {
        overstrike(page_.glyphs[found->second], byte, style, width);
        return;
    }
    at_[key] = static_cast<uint32_t>(page_.glyphs.size());
    page_.glyphs.push_back({x, y_, static_cast<uint16_t>(width), byte, style});
}

// A second character in a glyph's place: `_` underlines what is there (or what comes), the
// same character again is bold, anything else is printed over it.
void PageLayout::overstrike(Glyph& under, uint8_t byte, uint8_t style, int width) {
    // A space reaches this point only when underlined, since print() returns early for a plain
    // one.
    const bool under_blank = under.byte == '_' || under.byte == ' ';
    if (byte == '_' || byte == ' ') {
        under.style |= byte == '_' ? STYLE_UNDERLINE : style & STYLE_UNDERLINE;
    } else if (under_blank) {
        // The character takes over the blank's glyph, so `_` then `A` ends as one underlined A,
        // the same as `A` then `_`.
        under.style = style | (under.byte == '_' ? STYLE_UNDERLINE : under.style);
        under.byte = byte;
        under.width = static_cast<uint16_t>(width);
    } else if (under.byte == byte) {
        under.style |= style | STYLE_BOLD;
    } else {
        // Copied before push_back, which may move the glyphs and leave `under` dangling. The map
        // then points to the newer glyph, so a third strike is compared with that one.
        const Glyph over{under.x, under.y, static_cast<uint16_t>(width), byte, style};
        at_[place(over.x, over.y)] = static_cast<uint32_t>(page_.glyphs.size());
        page_.glyphs.push_back(over);
    }
}

void PageLayout::line_feed(int distance) {
    y_ += distance;
    // Moving the paper counts as use, so a page of blank lines is handed on too.
    page_marked_ = true;
    if (y_ < FORM_LENGTH) return;
    // What runs over goes on down the next page: 2360 + 36 is 2396, so y_ becomes 20. The longest
    // feed is 765 (ESC A 255), so one feed crosses at most one page end.
    const int32_t carried = y_ - FORM_LENGTH;
    end_page(true);
    y_ = carried;
    // Landing exactly on the top leaves the page unmarked, which lets control() absorb a form feed
    // that follows.
    page_marked_ = carried > 0;
}

void PageLayout::end_page(bool by_overflow) {
    // The callback gets a reference to a page that is cleared right after, so it must copy what it
    // keeps. The position is left for the caller to set.
    done_(page_);
    ++page_.number;
    page_.glyphs.clear();
    at_.clear();
    page_marked_ = false;
    entered_by_overflow_ = by_overflow;
}

void PageLayout::finish() {
    // Tested first, because the resets below clear the mark. Numbering restarts at 1 for the next
    // job.
    if (page_marked_) done_(page_);
    page_.number = 1;
    page_.glyphs.clear();
    at_.clear();
    settings_ = {};
    x_ = y_ = 0;
    page_marked_ = entered_by_overflow_ = false;
    // An escape sequence cut off by the end of the job is dropped, so it cannot swallow the next
    // job's first bytes.
    reading_ = Reading::text;
}

}  // namespace host::pages
