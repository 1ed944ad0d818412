// What a key, a press or a drag means, and the messages the desktop sends for its own parts
// of the screen (the Desk menu, window closers and movers, topping), and the desktop's own
// alert.
#include "desktop/input/input_router.h"

#include <algorithm>
#include <memory>

#include "desktop/desktop.h"
#include "desktop/dialogs/alert.h"

namespace desktop {

namespace {
constexpr uint16_t LEFT_BUTTON = 1;
constexpr uint8_t ESCAPE = 0x1B;
// A dragged window keeps its title bar below the menu bar and part of it on the screen.
constexpr int16_t KEEP_ON_SCREEN = 16;

// Holds the window's corner within limits, size unchanged: a window 200 wide at x 100 dragged by
// -400 would land at -300 but stops at -184, which leaves 16 columns in view.
Rect dragged(Rect outer, int dx, int dy) {
    const int x = std::clamp(outer.x + dx, KEEP_ON_SCREEN - outer.w, SCREEN_WIDTH - KEEP_ON_SCREEN);
    const int y = std::clamp(outer.y + dy, int{WORK_AREA.y}, SCREEN_HEIGHT - KEEP_ON_SCREEN);
    return {static_cast<int16_t>(x), static_cast<int16_t>(y), outer.w, outer.h};
}
}  // namespace

MenuBar& InputRouter::menu() {
    return desktop_.menu_bar();
}
WindowManager& InputRouter::windows() {
    return desktop_.windows();
}
DesktopPainter* InputRouter::painter() {
    return desktop_.painter();
}
Display& InputRouter::display() {
    return desktop_.display();
}

void InputRouter::press_key(uint16_t key, uint16_t shift) {
    UserInput in;
    in.kind = UserInput::Kind::key;
    in.key = key, in.shift = shift;
    take_input(in);
}

void InputRouter::press_button(int16_t x, int16_t y, uint16_t shift, int16_t clicks,
                               uint16_t buttons) {
    UserInput in;
    in.kind = UserInput::Kind::press;
    // Both points are the same, as routing tests the first for what was hit and moves the mouse to
    // the second.
    in.x1 = in.x2 = x, in.y1 = in.y2 = y;
    in.shift = shift, in.clicks = clicks, in.buttons = buttons;
    take_input(in);
}

void InputRouter::drag(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t shift) {
    UserInput in;
    in.kind = UserInput::Kind::drag;
    in.x1 = x1, in.y1 = y1, in.x2 = x2, in.y2 = y2, in.shift = shift;
    take_input(in);
}

void InputRouter::move_mouse(int16_t x, int16_t y) {
    mouse_x_ = x, mouse_y_ = y;
    wake_modal();
    if (menu().hover(x, y) && painter()) painter()->repaint({menu().drop_down()});
    // While the left button holds a mover, the outline follows the mouse. The old one goes before
    // the new one is drawn, and back at the starting point none is shown.
    if (mover_drag_.handle != 0 && (mouse_buttons_ & LEFT_BUTTON) && painter()) {
        const Window* w = windows().find(mover_drag_.handle);
        // The window may have gone since the press.
        if (!w) return;
        painter()->hide_drag_outline();
        if (x != mover_drag_.x || y != mover_drag_.y)
            painter()->show_drag_outline(dragged(w->outer, x - mover_drag_.x, y - mover_drag_.y));
    }
}

// The order matters: the desktop's own alert comes first, then a modal dialog, and both get their
// input even while the screen is held. Only what neither takes is kept for later or routed.
void InputRouter::take_input(const UserInput& in) {
    if (own_dialog_input(in)) return;
    if (modal_input(in)) return;
    if (desktop_.screen_held()) {
        held_input_.push_back(in);
        return;
    }
    switch (in.kind) {
        case UserInput::Kind::key:
            route_key(in);
            break;
        case UserInput::Kind::press:
            route_press(in);
            break;
        case UserInput::Kind::drag:
            route_drag(in);
            break;
        case UserInput::Kind::menu:
            choose_menu_entry(in.x1);
            break;
    }
}

void InputRouter::route_key(const UserInput& in) {
    if (menu().is_open()) {
        if ((in.key & 0xff) == ESCAPE) close_menu();
        return;  // the open menu takes the keys
    }
    // Keys go to the owner of the top window, or to the guest when no window is open; without a
    // receiver they are dropped.
    const Window* top = windows().find(windows().top());
    Application* app = top ? desktop_.applications().find(top->owner) : desktop_.guest();
    if (!app) return;
    InputEvent e;
    e.kind = InputEvent::Kind::key;
    e.key = in.key;
    e.shift = in.shift;
    app->input.push_back(e);
}

void InputRouter::deliver_press(Application& app, const UserInput& in) {
    InputEvent e;
    e.kind = InputEvent::Kind::button;
    e.x = in.x1, e.y = in.y1, e.shift = in.shift, e.buttons = in.buttons, e.clicks = in.clicks;
    app.input.push_back(e);
}

// The handle travels in word 3 and the rectangle in words 4 to 7. A handle that names no window
// sends nothing.
void InputRouter::send_window_message(int16_t code, int16_t handle, Rect r) {
    const Window* w = windows().find(handle);
    if (!w) return;
    Message m;
    m.words = {code, 0, 0, handle, r.x, r.y, r.w, r.h};
    desktop_.send(0, w->owner, m);
}

void InputRouter::release_button(int16_t x, int16_t y) {
    move_mouse(x, y);
    set_mouse_buttons(0);
    // Copied and cleared before the drag is routed, so the finished drag cannot be taken up again
    // by a later mouse move.
    const MoverDrag started = mover_drag_;
    mover_drag_ = {};
    if (started.handle != 0 && painter()) painter()->hide_drag_outline();
    if (started.handle == 0 || (started.x == x && started.y == y)) return;
    UserInput in;
    in.kind = UserInput::Kind::drag;
    in.x1 = started.x, in.y1 = started.y, in.x2 = x, in.y2 = y;
    // The press was already routed when the button went down; this keeps route_drag from
    // delivering it a second time.
    in.pressed_before = true;
    take_input(in);
}

void InputRouter::route_press(const UserInput& in) {
    // A new press ends a drag whose release never came.
    mover_drag_ = {};
    if (painter()) painter()->hide_drag_outline();
    move_mouse(in.x2, in.y2);
    if (menu().is_open() || menu().bar().contains(in.x1, in.y1)) {
        if (in.buttons == LEFT_BUTTON) menu_click(in.x1, in.y1);
        return;
    }
    const WindowHit hit = windows().hit(in.x1, in.y1);
    if (hit.handle == 0) return;  // the background
    if (hit.part == WindowPart::mover && in.buttons == LEFT_BUTTON)
        mover_drag_ = {hit.handle, in.x1, in.y1};  // a front end's release may make it a drag
    // A press on a window behind others asks its owner to top it and goes no further: the
    // application does not see the click. A mover remembered just above can still become a drag on
    // release.
    if (hit.handle != windows().top()) {
        if (in.buttons == LEFT_BUTTON) send_window_message(MSG_TOPPED, hit.handle);
        return;
    }
    if (hit.part == WindowPart::work) {
        if (Application* owner = desktop_.applications().find(windows().find(hit.handle)->owner))
            deliver_press(*owner, in);
        return;
    }
    if (hit.part == WindowPart::closer && in.buttons == LEFT_BUTTON)
        send_window_message(MSG_CLOSED, hit.handle);
}

void InputRouter::route_drag(const UserInput& in) {
    const WindowHit hit = windows().hit(in.x1, in.y1);
    const bool moves = in.x1 != in.x2 || in.y1 != in.y2;
    // Only a drag that starts on a mover and ends elsewhere moves a window; the window itself
    // stays put here, and its owner is sent the new place.
    if (menu().is_open() || hit.part != WindowPart::mover || !moves) {
        move_mouse(in.x2, in.y2);
        if (in.pressed_before) return;
        // A drag that is not a move: the press where it began, the mouse where it ended.
        UserInput press = in;
        press.kind = UserInput::Kind::press;
        route_press(press);
        move_mouse(in.x2, in.y2);
        return;
    }
    const Rect to = dragged(windows().find(hit.handle)->outer, in.x2 - in.x1, in.y2 - in.y1);
    if (painter()) {
        painter()->show_drag_outline(to);
        painter()->hide_drag_outline();
    }
    move_mouse(in.x2, in.y2);
    send_window_message(MSG_MOVED, hit.handle, to);
}

void InputRouter::menu_click(int x, int y) {
    const bool was_open = menu().is_open();
    const MenuBar::Choice choice = menu().click(x, y);
    if (was_open) {
        // The click may have closed the menu already, and close_menu does nothing for a closed
        // one. Opening it again lets close_menu uncover what lay below, before the choice is acted
        // on.
        menu().open();  // closed below, with what it covered given back
        close_menu();
    } else if (menu().is_open() && painter()) {
        painter()->repaint({menu().bar(), menu().drop_down()});
    }
    if (choice.kind == MenuBar::Choice::Kind::about) show_about();
    if (choice.kind == MenuBar::Choice::Kind::entry) choose_menu_entry(choice.id);
}

void InputRouter::close_menu() {
    if (!menu().is_open()) return;
    menu().close();
    desktop_.uncover(menu().drop_down());
    if (painter()) painter()->repaint({menu().desk_title()});  // the title is plain again
}

void InputRouter::show_about() {
    AlertText text;
    text.icon = 1;
    text.lines = {"ZOL desktop " ZOL_VERSION, "with its desk accessory: Calculator,",
                  "Clock and Print Spooler.", "System font: SIL Open Font Licence 1.1,",
                  "see LICENCE-terminus.txt."};
    text.buttons = {"OK"};
    std::string line = "desktop: about:";
    for (const auto& l : text.lines) line += " " + l;
    desktop_.say(line);
    auto alert = std::make_unique<Alert>(std::move(text), 1);
    // Saved before the alert is drawn, or the alert itself would be put back when it closes.
    display().under_dialog = display().screen().save(alert->area());
    alert->draw(display().screen());
    display().dialog = std::move(alert);
    own_dialog_ = true;
}

bool InputRouter::own_dialog_input(const UserInput& in) {
    // A menu choice is no dialog event: while the alert is up it is swallowed, otherwise it passes
    // on.
    if (!own_dialog_ || in.kind == UserInput::Kind::menu) return own_dialog_;
    Dialog& dialog = *display().dialog;
    // False means the alert is still waiting, so it is drawn again in its new state; true ends it.
    if (!dialog.handle(dialog_event(in))) {
        dialog.draw(display().screen());
        return true;
    }
    if (display().under_dialog) display().screen().restore(*display().under_dialog);
    display().under_dialog.reset();
    display().dialog.reset();
    own_dialog_ = false;
    desktop_.say("desktop: about answered");
    return true;
}

bool InputRouter::choose_menu_entry(int16_t menu_id) {
    const MenuEntry* entry = menu().find(menu_id);
    if (!entry) return false;
    // The choice is queued by its id and looked up again when replayed, so an entry gone by then
    // sends nothing. True here means accepted, not yet sent.
    if (desktop_.screen_held()) {
        UserInput in;
        in.kind = UserInput::Kind::menu;
        in.x1 = menu_id;
        held_input_.push_back(in);
        return true;
    }
    Message m;
    m.words = {MSG_ACC_OPEN, 0, 0, 0, menu_id, 0, 0, 0};
    return desktop_.send(0, entry->app, m);
}

void InputRouter::take_held_input() {
    // In order; an input may take the screen again itself.
    std::vector<UserInput> waiting;
    // Emptied first, since replayed input can be held anew and would otherwise change the list
    // being walked.
    waiting.swap(held_input_);
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        if (desktop_.screen_held()) {
            // If the first of three inputs takes the screen, the second and third go back, behind
            // anything held meanwhile, and wait for the next call.
            held_input_.insert(held_input_.end(), waiting.begin() + i, waiting.end());
            return;
        }
        take_input(waiting[i]);
    }
}

}  // namespace desktop
