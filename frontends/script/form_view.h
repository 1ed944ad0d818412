#pragma once
// What the runner shows and checks of the desktop: windows found by their title (trimmed, so
// "Calculator" names the window titled " Calculator "), and the form shown in a window, read
// from machine memory: the object tree its owner handed to the desktop whose root lies on the
// window's work area.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/desktop.h"
#include "desktop/objects/tree.h"

namespace script {

struct WindowInfo {
    int16_t handle = 0;
    std::string title;  // trimmed
    bool open = false;
    desktop::Rect outer{}, work{};
    std::optional<machine::FarAddress> tree;
};

struct ObjectView {
    int number = 0;
    uint16_t type = 0, flags = 0, state = 0;
    desktop::Rect rect{};  // on the screen
    std::string text;      // of a text, string, button or character object; else empty
};

// Windows in use (open or closed) with a title, by trimmed title.
std::optional<WindowInfo> find_window(desktop::Desktop& desk, std::string_view title);
std::vector<WindowInfo> titled_windows(desktop::Desktop& desk);
std::vector<ObjectView> form_objects(machine::Memory& memory, machine::FarAddress tree);
// One line per object: number, type, state, flags, rectangle and text.
std::string describe(const WindowInfo& window, const std::vector<ObjectView>& objects);

}  // namespace script
