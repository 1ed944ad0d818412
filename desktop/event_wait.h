#pragma once
// The multi-event wait's rules, apart from the calling and the suspending: which of the asked
// events can be reported now, and what the answer takes from the application's queues. Keys
// and presses wait in the application's input queue; a press answers a button wait when its
// buttons under the mask equal the asked state, and presses that do not are dropped by the
// wait that passes them. The mouse rectangles are tested against the mouse as it is now.
#include <cstdint>
#include <optional>

#include "desktop/applications.h"
#include "desktop/service_call.h"
#include "desktop/wait_request.h"

namespace desktop {

// The mouse and keyboard as they are now.
struct InputState {
    int16_t x = 0, y = 0;
    uint16_t buttons = 0;
    uint16_t shift = 0;
    friend bool operator==(const InputState&, const InputState&) = default;
};

// The asked mouse rectangles the mouse meets now.
inline int16_t mouse_events(const WaitRequest& r, const InputState& now) {
    int16_t events = 0;
    if ((r.mask & EV_MOUSE1) && r.rectangles[0].met(now.x, now.y)) events |= EV_MOUSE1;
    if ((r.mask & EV_MOUSE2) && r.rectangles[1].met(now.x, now.y)) events |= EV_MOUSE2;
    return events;
}

// i0 to i15 of the call.
WaitRequest read_wait_request(const ServiceCall& call);

bool press_matches(const WaitRequest& request, const InputEvent& press);

// The asked events that could be reported now; nothing is taken.
int16_t events_ready(const WaitRequest& request, const Application& app, const InputState& now,
                     bool timer_due);

// o0 to o6, and the message the answer delivers.
struct WaitAnswer {
    int16_t events = 0;
    int16_t x = 0, y = 0;
    int16_t buttons = 0;
    int16_t shift = 0;
    int16_t key = 0;
    int16_t clicks = 0;
    std::optional<Message> message;
    InputEvent key_event, press;  // what was taken, for the transcript
};

// Takes at most one message, one key and one press, each only if asked for.
WaitAnswer take_events(const WaitRequest& request, Application& app, const InputState& now,
                       bool timer_due);

}  // namespace desktop
