#pragma once
// The three tools as the shell drives them: one constant record each, outside the data
// segment, pointing at the tool's records there (tree, window, title, menu entry) and at its
// entry points. The event loop and the dispatcher walk this table; nothing in the shell asks
// which tool it holds.
#include <array>
#include <cstdint>

#include "accessory/forms/object_tree.h"
#include "accessory/platform/far.h"

struct ShellTool {
    FarAddr* tree;
    int16_t* window;  // 0 while closed
    char* title;
    char* menu_text;
    int16_t* menu_id;
    FarAddr (*init_form)();
    // Where the work area lies when the window first opens; the desk area's origin is not added.
    void (*place)(FormObject& root);
    // Objects -1 to background_last are background: a click on them is not tracked. A click on
    // one from 0 up goes to background_click, when the tool has one.
    int16_t background_last;
    void (*background_click)(int16_t x, int16_t y, int16_t button, int16_t shift) = nullptr;
    // Keys and clicks tick the Clock first when a minute has just begun.
    bool ticks_first = false;
    // A typed character; answers the object to flash and press, 0 for none. Null: keys dropped.
    int16_t (*key)(int16_t character) = nullptr;
    void (*press)(int16_t object);  // a selectable object released inside
    // Each of these may be null.
    void (*released_outside)(int16_t object) = nullptr;
    void (*opened)() = nullptr;      // its window was opened from the menu
    void (*closed)() = nullptr;      // its window was closed
    void (*acc_closed)() = nullptr;  // the accessory closed while this tool's entry was chosen
    void (*redrawn)() = nullptr;     // a redraw message drew its window
};

inline constexpr int SHELL_TOOLS = 3;
extern const std::array<ShellTool, SHELL_TOOLS> shell_tools;

// The tool whose window is `handle`; null for 0 and for any other window.
const ShellTool* shell_tool_of_window(int16_t handle);
