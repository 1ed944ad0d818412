// The mouse pointer's form and visibility, and the mouse's state. Hiding nests: each hide
// needs its show before the pointer appears again; a show too many is ignored.
#include <string>

#include "desktop/desktop.h"

namespace desktop {

namespace {

using machine::Completion;
constexpr int16_t MOUSE_OUTLINE_CROSS = 7, MOUSE_HIDE = 256, MOUSE_SHOW = 257;

Completion mouse_form(Desktop& d, ServiceCall& call, Application&) {
    Pointer& pointer = d.display().pointer;
    const int16_t form = call.in(0);
    switch (form) {
        case MOUSE_HIDE:
            ++pointer.hide_count;
            break;
        case MOUSE_SHOW:
            if (pointer.hide_count > 0) --pointer.hide_count;
            break;
        default:
            pointer.form = form >= 0 && form <= MOUSE_OUTLINE_CROSS
                               ? static_cast<Pointer::Form>(form)
                               : Pointer::Form::other;
            break;
    }
    call.out(0, 1);
    return Completion::done;
}

Completion mouse_state(Desktop& d, ServiceCall& call, Application&) {
    call.out(0, 1);
    call.out(1, d.input().mouse_x());
    call.out(2, d.input().mouse_y());
    call.out(3, static_cast<int16_t>(d.input().mouse_buttons()));
    call.out(4, static_cast<int16_t>(d.input().shift_state()));
    return Completion::done;
}

}  // namespace

void install_mouse_services(Desktop& d) {
    d.install(OP_MOUSE_FORM, mouse_form);
    d.install(OP_MOUSE_STATE, mouse_state);
}

}  // namespace desktop
