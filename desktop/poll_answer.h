#pragma once
// The answer to a multi-event wait whose timer of 0 finds nothing else to report: the wait
// gives it, and the desktop's door gives it again, without the wait's bookkeeping, to the same
// call repeated while nothing changed (a guest printing polls thousands of times a second).
#include "desktop/desktop.h"

namespace desktop {

// A wait whose timer of 0 is due costs a little virtual time, and every few such answers the
// host gets a turn: true when this one must wait for it (it is answered at the next resume).
inline bool poll_yields(Desktop& d, Application& app) {
    d.machine().time().advance_by_us(d.config().poll_cost_us);
    if (++app.immediate_answers <= d.config().polls_per_turn) return false;
    app.wait.yielded = true;
    return true;
}

// The mouse and the keyboard as they are, with the timer.
inline void answer_poll(ServiceCall& call, const InputState& now) {
    call.out(0, EV_TIMER);
    call.out(1, now.x);
    call.out(2, now.y);
    call.out(3, static_cast<int16_t>(now.buttons));
    call.out(4, static_cast<int16_t>(now.shift));
}

// The poll made again from the decoding the wait answered (see Desktop::remember_poll), while
// what it found still holds: nothing waits for the application, the mouse and keyboard are as
// they were (so the mouse is still in no asked rectangle), and the host's turn is not due.
// Answered as the wait would; false (and nothing done) when the whole wait must look.
inline bool answer_repeated_poll(Desktop& d, ServiceCall& call, Application& app,
                                 const InputState& polled) {
    const PendingWait& w = app.wait;
    const InputState input = d.input().state();
    if (w.kind != PendingWait::Kind::none || w.request_decoding != call.decoding() ||
        !app.input.empty() || !app.messages.empty() || !(input == polled) ||
        app.immediate_answers >= d.config().polls_per_turn)
        return false;
    poll_yields(d, app);
    call.clear_results();
    answer_poll(call, input);
    call.write_results(d.memory());
    return true;
}

}  // namespace desktop
