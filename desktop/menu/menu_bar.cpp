/*
 * Keeps the menu's entries and works out from their texts and the cell size where each line lies;
 * hover and click test the pointer against those same rectangles. Two fixed lines come first, so
 * entry n is line n + 2 throughout. Geometry is computed anew at each call, so an added entry
 * changes the menu's size at once.
 */
#include "desktop/menu/menu_bar.h"

#include <algorithm>

namespace desktop {

namespace {
constexpr int16_t TITLE_X = CELL_WIDTH;
}  // namespace

// Only spaces count as blanks. The result is a view into the caller's text and must not outlive
// it.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    // A text that is empty or all blanks has no first character to start from.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

int16_t MenuBar::add(int16_t app, std::string text) {
    const int16_t id = next_id_++;
    entries_.push_back({id, app, std::move(text)});
    return id;
}

// The pointer leads into the vector, so a later add may invalidate it.
const MenuEntry* MenuBar::find(int16_t id) const {
    for (const auto& e : entries_)
        if (e.id == id) return &e;
    return nullptr;
}

const MenuEntry* MenuBar::find_text(std::string_view text) const {
    const std::string_view wanted = trimmed(text);
    for (const auto& e : entries_)
        if (trimmed(e.text) == wanted) return &e;
    return nullptr;
}

Rect MenuBar::desk_title() const {
    return {TITLE_X, 0, static_cast<int16_t>(DESK_TITLE.size() * CELL_WIDTH), MENU_BAR_HEIGHT};
}

std::vector<std::string> MenuBar::lines() const {
    std::vector<std::string> all{std::string(ABOUT_TEXT), std::string(SEPARATOR)};
    for (const auto& e : entries_) all.push_back(e.text);
    return all;
}

Rect MenuBar::drop_down() const {
    std::size_t widest = 0;
    const auto all = lines();
    for (const auto& l : all) widest = std::max(widest, l.size());
    // One cell more than the longest text, which leaves room at the right edge.
    return {TITLE_X, MENU_BAR_HEIGHT, static_cast<int16_t>((widest + 1) * CELL_WIDTH),
            static_cast<int16_t>(all.size() * CELL_HEIGHT)};
}

Rect MenuBar::line(std::size_t i) const {
    const Rect menu = drop_down();
    return {menu.x, static_cast<int16_t>(menu.y + i * CELL_HEIGHT), menu.w, CELL_HEIGHT};
}

bool MenuBar::hover(int x, int y) {
    int under = -1;
    if (open_) {
        const std::size_t count = entries_.size() + 2;
        for (std::size_t i = 0; i < count; ++i)
            if (i != 1 && line(i).contains(x, y)) under = static_cast<int>(i);  // 1: the separator
    }
    // True only on a change, so moving within one line asks for no redraw. A closed menu counts as
    // no line.
    if (under == highlighted_) return false;
    highlighted_ = under;
    return true;
}

MenuBar::Choice MenuBar::click(int x, int y) {
    if (!open_) {
        if (desk_title().contains(x, y)) open_ = true;
        hover(x, y);
        return {};
    }
    // A click closes the open menu wherever it falls. The line rectangles do not depend on open_,
    // so they can still be tested below.
    close();
    const auto all = lines();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (!line(i).contains(x, y)) continue;
        if (i == 0) return {Choice::Kind::about, 0};
        if (i == 1) return {};
        return {Choice::Kind::entry, entries_[i - 2].id};
    }
    return {};
}

}  // namespace desktop
