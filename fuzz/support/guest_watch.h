#pragma once
// Driving the running accessory from a fuzz target: it gets its turns until it waits again,
// a modal wait (an alert, the file selector, a box following the mouse) is answered the way a
// user would, and a guest that ended or stopped anywhere but in a wait is reported.
#include "desktop/desktop.h"
#include "desktop/dialogs/dialog.h"
#include "frontends/session/scheduler.h"
#include "fuzz/support/fuzz_target.h"

namespace fuzz {

// Runs the guest until it waits for something other than the user's answer to a dialog.
inline void serve_until_waiting(session::Scheduler& turns) {
    desktop::Desktop& desk = turns.desktop();
    for (int answer = 0; answer < 8; ++answer) {
        turns.service_guest();
        if (!desk.input().modal_active()) break;
        if (answer % 2 == 0)
            desk.input().press_key(desktop::KEY_ESCAPE);
        else
            desk.input().press_button(desk.input().mouse_x(), desk.input().mouse_y());
    }
    auto& machine = desk.machine();
    if (machine.guest_finished()) fuzz_fail("the accessory ended");
    if (machine.guest_running()) fuzz_fail("the accessory did not give control back");
    const desktop::Application* guest = desk.guest();
    if (!guest || !guest->wait.active()) fuzz_fail("the accessory is not waiting");
    if (desk.input().modal_active()) fuzz_fail("a modal wait was never answered");
}

}  // namespace fuzz
