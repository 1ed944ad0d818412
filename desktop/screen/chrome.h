#pragma once
// The desktop's own look, drawn through a Painter's clip: the patterned background, the menu
// bar with its Desk title and open menu, and window frames (border, title bar with the title
// centred, closer at the left; the window on top has a lined title bar, the others a plain
// one). A frame never touches its window's work area.
#include <string>

#include "desktop/menu/menu_bar.h"
#include "desktop/screen/screen.h"
#include "desktop/windows/window_manager.h"

namespace desktop {

void draw_background(Painter& p, Rect area);
void draw_menu_bar(Painter& p, const MenuBar& menu);
void draw_open_menu(Painter& p, const MenuBar& menu);
void draw_window_frame(Painter& p, const WindowView& window, const std::string& title);

}  // namespace desktop
