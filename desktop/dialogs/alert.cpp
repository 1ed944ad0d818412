/*
 * Turns an alert's bracketed text into an icon, lines and buttons, then sizes, draws and answers
 * the box that shows them. parse_alert repairs what it can and lists the problems, and its result
 * goes to the constructor, which fixes the box and the common button width once. Drawing, click
 * testing and the controls offered to hosts take their rectangles from button_rect, so what is
 * seen and what is clicked agree. Buttons count from 1 in default_button_ and chosen_, where 0
 * means unanswered, but from 0 in button_rect.
 */
#include "desktop/dialogs/alert.h"

#include <algorithm>
#include <cctype>

#include "desktop/font/system_font.h"

namespace desktop {

namespace {

constexpr int PAD = 16, ICON = 32, LINE = GLYPH_HEIGHT, BUTTON_H = 22, GAP = 16;

// Brace initialisation refuses an implicit narrowing of a computed int, so coordinates are cut
// explicitly; the value must fit 16 bits.
int16_t s16(int v) {
    return static_cast<int16_t>(v);
}

// The fields between brackets, in order; a field left open runs to the end of the text.
std::vector<std::string> bracketed_fields(const std::string& text, bool& malformed) {
    std::vector<std::string> fields;
    std::size_t at = 0;
    // Text outside the brackets is skipped and a fourth field is not looked at. "[1][Hi][OK" still
    // gives "1", "Hi" and "OK", but is marked malformed because the last field stays open.
    while (fields.size() < 3) {
        const auto open = text.find('[', at);
        if (open == std::string::npos) break;
        const auto close = text.find(']', open + 1);
        if (close == std::string::npos) {
            malformed = true;
            fields.push_back(text.substr(open + 1));
            break;
        }
        fields.push_back(text.substr(open + 1, close - open - 1));
        at = close + 1;
    }
    if (fields.size() < 3) malformed = true;
    return fields;
}

// Splits at each bar and keeps empty parts: "A||B" gives "A", "" and "B", and an empty field gives
// one empty part. `cut` is only ever set here, not cleared, so one flag can gather the result of
// several calls.
std::vector<std::string> split_bar(const std::string& field, std::size_t most_parts,
                                   std::size_t most_chars, bool& cut) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    // The test includes field.size() so that a trailing bar still yields its empty last part; the
    // step past the final part lands on size() + 1 and ends the loop.
    while (at <= field.size()) {
        const auto bar = std::min(field.find('|', at), field.size());
        // Tested before adding, so exactly `most_parts` parts are no cut; only a further one is.
        if (parts.size() == most_parts) {
            cut = true;
            break;
        }
        std::string part = field.substr(at, bar - at);
        if (part.size() > most_chars) {
            part.resize(most_chars);
            cut = true;
        }
        parts.push_back(part);
        at = bar + 1;
    }
    return parts;
}

// Our own icons: a glyph drawn twice its size inside a frame.
void draw_icon(Painter& p, int x, int y, int icon) {
    // Indexed by the icon number, which must be 0 to 3; parse_alert lets no other through.
    static constexpr char MARKS[] = {' ', '!', '?', 'X'};
    const uint8_t mark = static_cast<uint8_t>(MARKS[icon]);
    p.frame({s16(x), s16(y), ICON, ICON}, 2, BLACK);
    if (icon == 3) p.fill({s16(x + 2), s16(y + 2), ICON - 4, ICON - 4}, RED);
    const Glyph& g = system_glyph(mark);
    // Bit 7 is the leftmost column. Glyph rows 1 to 14, doubled, take 28 pixels, which just fills
    // the 32-pixel icon between its 2-pixel borders.
    for (int row = 0; row < 14; ++row)
        for (int col = 0; col < GLYPH_WIDTH; ++col)
            if ((g[row + 1] >> (7 - col)) & 1)
                p.fill({s16(x + 8 + 2 * col), s16(y + 2 + 2 * row), 2, 2},
                       icon == 3 ? WHITE : BLACK);
}

}  // namespace

AlertText parse_alert(const std::string& text) {
    AlertText out;
    bool malformed = false, cut = false;
    const auto fields = bracketed_fields(text, malformed);
    if (!fields.empty()) {
        const std::string& f = fields[0];
        // The field must be exactly one digit, so " 1" or "01" is reported and the icon stays 0.
        if (f.size() == 1 && f[0] >= '0' && f[0] <= '3') {
            out.icon = f[0] - '0';
        } else {
            out.problems.push_back("alert icon \"" + f + "\" is not 0 to 3");
        }
    }
    if (fields.size() > 1) out.lines = split_bar(fields[1], ALERT_MAX_LINES, ALERT_MAX_LINE, cut);
    if (fields.size() > 2)
        out.buttons = split_bar(fields[2], ALERT_MAX_BUTTONS, ALERT_MAX_BUTTON, cut);
    // Empty labels go before the check for no buttons below, so "[0][Hi][]", whose last field
    // splits into one empty label, ends up with "OK".
    out.buttons.erase(std::remove(out.buttons.begin(), out.buttons.end(), std::string()),
                      out.buttons.end());
    if (malformed) out.problems.push_back("alert text lacks its three bracketed fields");
    if (cut) out.problems.push_back("alert text has too many or too long lines or buttons");
    if (out.buttons.empty()) {
        out.problems.push_back("alert has no button");
        out.buttons.push_back("OK");
    }
    return out;
}

Alert::Alert(AlertText text, int default_button)
    : text_(std::move(text)), default_button_(default_button) {
    std::size_t widest_line = 0, widest_button = 0;
    for (const auto& l : text_.lines) widest_line = std::max(widest_line, l.size());
    for (const auto& b : text_.buttons) widest_button = std::max(widest_button, b.size());
    // All buttons share the width of the longest label plus one character of room on each side:
    // "OK" and "Cancel" both get 6 + 2 = 8 characters.
    button_width_ = static_cast<int>(widest_button + 2) * GLYPH_WIDTH;
    const int buttons = static_cast<int>(text_.buttons.size());
    const int text_w = static_cast<int>(widest_line) * GLYPH_WIDTH + (text_.icon ? ICON + PAD : 0);
    const int row_w = buttons * button_width_ + (buttons - 1) * GAP;
    // The box fits the wider of the text, with its icon, and the button row.
    const int w = std::max(text_w, row_w) + 2 * PAD;
    const int lines_h =
        std::max<int>(static_cast<int>(text_.lines.size()) * LINE, text_.icon ? ICON : 0);
    // The text area is at least as high as the icon. At 32 pixels the box is 16 + 32 + 16 + 22 +
    // 16 = 102 high.
    const int h = PAD + lines_h + PAD + BUTTON_H + PAD;
    area_ = {s16((SCREEN_WIDTH - w) / 2), s16((SCREEN_HEIGHT - h) / 2), s16(w), s16(h)};
}

Rect Alert::button_rect(int index) const {
    const int buttons = static_cast<int>(text_.buttons.size());
    // Must stay the same sum as in the constructor. The row is set against the right margin, so
    // the last button ends PAD pixels inside the box.
    const int row_w = buttons * button_width_ + (buttons - 1) * GAP;
    const int x = area_.x + area_.w - PAD - row_w + index * (button_width_ + GAP);
    return {s16(x), s16(area_.y + area_.h - PAD - BUTTON_H), s16(button_width_), BUTTON_H};
}

void Alert::draw(Screen& screen) const {
    Painter p(screen, area_);
    p.fill(area_, WHITE);
    p.frame(area_, 1, BLACK);
    p.frame({s16(area_.x + 3), s16(area_.y + 3), s16(area_.w - 6), s16(area_.h - 6)}, 2, BLACK);
    int x = area_.x + PAD;
    if (text_.icon) {
        draw_icon(p, x, area_.y + PAD, text_.icon);
        x += ICON + PAD;
    }
    for (std::size_t i = 0; i < text_.lines.size(); ++i)
        p.text(x, area_.y + PAD + static_cast<int>(i) * LINE, text_.lines[i], BLACK);
    for (int i = 0; i < static_cast<int>(text_.buttons.size()); ++i) {
        const Rect r = button_rect(i);
        p.fill(r, WHITE);
        p.frame(r, i + 1 == default_button_ ? 3 : 1, BLACK);
        const auto& label = text_.buttons[i];
        p.text(r.x + (r.w - static_cast<int>(label.size()) * GLYPH_WIDTH) / 2,
               r.y + (r.h - GLYPH_HEIGHT) / 2, label, BLACK);
    }
}

bool Alert::handle(const InputEvent& event) {
    const int buttons = static_cast<int>(text_.buttons.size());
    if (event.kind == InputEvent::Kind::key) {
        // The low byte of the key word holds the character; the rest is ignored. A default button
        // outside 1 to `buttons` leaves Return without effect.
        const uint8_t c = static_cast<uint8_t>(event.key & 0xff);
        if (c == KEY_RETURN && default_button_ >= 1 && default_button_ <= buttons)
            chosen_ = default_button_;
        // cancel_button may answer 0, which keeps the alert open.
        if (c == KEY_ESCAPE) chosen_ = cancel_button();
        return chosen_ != 0;
    }
    for (int i = 0; i < buttons; ++i)
        if (button_rect(i).contains(event.x, event.y)) chosen_ = i + 1;
    return chosen_ != 0;
}

int Alert::cancel_button() const {
    const int buttons = static_cast<int>(text_.buttons.size());
    // A single button is chosen by Escape whatever its label says.
    if (buttons == 1) return 1;
    for (int i = 0; i < buttons; ++i) {
        std::string label;
        // Spaces and case are dropped before comparing, so a label padded to " Cancel " still
        // matches.
        for (const char c : text_.buttons[i])
            if (c != ' ') label += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (label == "cancel") return i + 1;
    }
    return 0;
}

std::vector<DialogControl> Alert::controls() const {
    std::vector<DialogControl> out;
    for (int i = 0; i < static_cast<int>(text_.buttons.size()); ++i)
        out.push_back({text_.buttons[i], button_rect(i)});
    return out;
}

}  // namespace desktop
