#pragma once
// The menu bar along the top of the screen, with one menu, "Desk": an "About" line of the
// desktop's own, a separator, then the accessory entries in the order they were registered.
// It is a model: it knows where its titles and lines are, which line is under the pointer and
// what a click means; the desktop acts on the choice and the painter draws it (the title
// inverted while the menu is open, the open menu, the line under the pointer inverted).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/geometry.h"

namespace desktop {

// A text without its leading and trailing blanks: menu lines and window titles are found by
// their text so.
std::string_view trimmed(std::string_view text);

struct MenuEntry {
    int16_t id = 0;
    int16_t app = 0;
    std::string text;
};

class MenuBar {
  public:
    static constexpr std::string_view DESK_TITLE = " Desk ";
    static constexpr std::string_view ABOUT_TEXT = "  About this desktop...";
    static constexpr std::string_view SEPARATOR = "------------------------";

    int16_t add(int16_t app, std::string text);  // the new entry's menu id
    const std::vector<MenuEntry>& entries() const { return entries_; }
    const MenuEntry* find(int16_t id) const;
    // The entry whose text, without its leading and trailing blanks, is `text`.
    const MenuEntry* find_text(std::string_view text) const;

    // Geometry, in screen pixels.
    Rect bar() const { return {0, 0, SCREEN_WIDTH, MENU_BAR_HEIGHT}; }
    Rect desk_title() const;
    Rect drop_down() const;                  // the open menu: one line per text below
    std::vector<std::string> lines() const;  // About, separator, then the entries
    Rect line(std::size_t i) const;

    bool is_open() const { return open_; }
    void open() { open_ = true; }
    void close() { open_ = false, highlighted_ = -1; }
    // The line under the pointer while the menu is open, if it can be chosen (-1: none).
    int highlighted() const { return highlighted_; }
    // The pointer is at (x, y): true when that changed which line is highlighted.
    bool hover(int x, int y);

    // What a click at (x, y) means; it opens, closes or chooses.
    struct Choice {
        enum class Kind { none, about, entry } kind = Kind::none;
        int16_t id = 0;
    };
    Choice click(int x, int y);

  private:
    std::vector<MenuEntry> entries_;
    int16_t next_id_ = 1;
    bool open_ = false;
    int highlighted_ = -1;
};

}  // namespace desktop
