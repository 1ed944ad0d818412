#pragma once
// The user's input and where it goes. A press on the menu bar, a window frame or the
// background is the desktop's own (menus, topping, closing, moving) and reaches no
// application; a press in the work area of the window on top goes to its owner as a button
// event. Keys go to the owner of the window on top, or to the guest while no window is open.
// While an application holds the screen, input waits until it gives the screen back; a
// service waiting modally (a dialog, a box following the mouse) takes it first.
#include <cstdint>
#include <vector>

#include "desktop/event_wait.h"
#include "desktop/geometry.h"

namespace desktop {

class Desktop;
class DesktopPainter;
class MenuBar;
class WindowManager;
class Display;

class InputRouter {
  public:
    explicit InputRouter(Desktop& desktop) : desktop_(desktop) {}
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    void press_key(uint16_t key, uint16_t shift = 0);
    // A press at (x, y): `buttons` is the button that went down (1 the left one, 2 the right
    // one). The button state is left as the caller keeps it: 0 (up again) unless a front end
    // with real buttons sets it down before the press and up at release_button. A press on a
    // window's mover starts a drag that release_button ends.
    void press_button(int16_t x, int16_t y, uint16_t shift = 0, int16_t clicks = 1,
                      uint16_t buttons = 1);
    void release_button(int16_t x, int16_t y);
    // Press at (x1, y1), move to (x2, y2) with the button down, release there.
    void drag(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t shift = 0);
    // Sends MSG_ACC_OPEN for the Desk menu entry; false if there is no such entry.
    bool choose_menu_entry(int16_t menu_id);

    // The mouse and the keyboard's shift keys as they are now.
    int16_t mouse_x() const { return mouse_x_; }
    int16_t mouse_y() const { return mouse_y_; }
    uint16_t mouse_buttons() const { return mouse_buttons_; }
    uint16_t shift_state() const { return shift_state_; }
    InputState state() const { return {mouse_x_, mouse_y_, mouse_buttons_, shift_state_}; }
    // The pointer moves with the buttons as they are: the open menu highlights the line under
    // it, and while the left button holds a window's mover, the window's outline follows.
    void move_mouse(int16_t x, int16_t y);
    void set_mouse_buttons(uint16_t buttons) { mouse_buttons_ = buttons, wake_modal(); }
    void set_shift_state(uint16_t shift) { shift_state_ = shift; }

    // A service that follows the mouse or shows a dialog waits modally; input and mouse
    // changes go to it (modal_input.cpp).
    bool modal_active();
    void wake_modal();
    // The desktop's own alert ("About this desktop..."), answered like any alert; while it is
    // up it takes all input and the guest waits.
    bool own_dialog_open() const { return own_dialog_; }

    // For the desktop, once the screen is given back: what the user did meanwhile, in order.
    void take_held_input();

  private:
    struct UserInput {
        enum class Kind { key, press, drag, menu } kind = Kind::key;
        uint16_t key = 0, shift = 0, buttons = 1;
        int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, clicks = 1;
        bool pressed_before = false;  // a drag whose press was taken already
    };
    void take_input(const UserInput& input);
    bool modal_input(const UserInput& input);
    void route_key(const UserInput& input);
    void route_press(const UserInput& input);
    void route_drag(const UserInput& input);
    void menu_click(int x, int y);
    void close_menu();
    void show_about();
    bool own_dialog_input(const UserInput& input);
    // A key or click as a dialog takes it; the mouse goes where the click was.
    InputEvent dialog_event(const UserInput& input);
    void deliver_press(Application& app, const UserInput& input);
    void send_window_message(int16_t code, int16_t handle, Rect rect = {});
    // The desktop's parts the routing works on.
    MenuBar& menu();
    WindowManager& windows();
    DesktopPainter* painter();
    Display& display();

    Desktop& desktop_;
    std::vector<UserInput> held_input_;
    struct MoverDrag {
        int16_t handle = 0;  // 0: no drag
        int16_t x = 0, y = 0;
    } mover_drag_;
    bool own_dialog_ = false;
    int16_t mouse_x_ = 320, mouse_y_ = 200;
    uint16_t mouse_buttons_ = 0;
    uint16_t shift_state_ = 0;
};

}  // namespace desktop
