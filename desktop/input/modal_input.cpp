// Input while a service waits modally. A dialog takes every click and key, even while its
// application holds the screen, since it is part of that application's work. A service that
// follows the mouse (box_watch, box_rubber) sees a press as the mouse going there (the button
// as the front end keeps it) and a drag as the mouse going to its end with the button up;
// keys wait for their turn as usual.
#include "desktop/input/input_router.h"

#include "desktop/desktop.h"

namespace desktop {

bool InputRouter::modal_active() {
    const Application* g = desktop_.guest();
    return g && g->wait.kind == PendingWait::Kind::modal;
}

void InputRouter::wake_modal() {
    if (modal_active()) desktop_.guest()->wait.modal_done = true;
}

InputEvent InputRouter::dialog_event(const UserInput& in) {
    InputEvent e;
    e.shift = in.shift;
    if (in.kind == UserInput::Kind::key) {
        e.kind = InputEvent::Kind::key;
        e.key = in.key;
        return e;
    }
    e.kind = InputEvent::Kind::button;
    e.x = in.x2, e.y = in.y2, e.buttons = in.buttons, e.clicks = in.clicks;
    mouse_x_ = in.x2, mouse_y_ = in.y2;
    if (in.kind == UserInput::Kind::drag) mouse_buttons_ = 0;
    return e;
}

bool InputRouter::modal_input(const UserInput& in) {
    if (!modal_active() || in.kind == UserInput::Kind::menu) return false;
    const bool dialog = desktop_.display().dialog != nullptr;
    if (!dialog && in.kind == UserInput::Kind::key) return false;
    Application& g = *desktop_.guest();
    const InputEvent e = dialog_event(in);  // a press or drag moves the mouse either way
    if (dialog) g.input.push_back(e);
    g.wait.modal_done = true;
    return true;
}

}  // namespace desktop
