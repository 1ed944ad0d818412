/*
 * Works on a wait in two steps: one looks at the mouse and the queues and changes nothing, the
 * other takes out what the answer reports. Both judge by the same request, mouse state and timer
 * flag, so what was found ready is still there to take if the queues are untouched in between.
 */
#include "desktop/event_wait.h"

#include <algorithm>

namespace desktop {

namespace {

bool is_key(const InputEvent& e) {
    return e.kind == InputEvent::Kind::key;
}
bool is_press(const InputEvent& e) {
    return e.kind == InputEvent::Kind::button;
}

}  // namespace

WaitRequest read_wait_request(const ServiceCall& call) {
    WaitRequest r;
    r.mask = call.in(0);
    r.clicks = call.in(1);
    r.button_mask = call.in(2);
    r.button_state = call.in(3);
    for (int i = 0; i < 2; ++i) {
        // The rectangles take five words each, from 4 and from 9.
        const int at = 4 + 5 * i;
        r.rectangles[i] = {call.in(at),
                           {call.in(at + 1), call.in(at + 2), call.in(at + 3), call.in(at + 4)}};
    }
    // Low word first; the casts keep a low word of 0x8000 or more from spreading its sign: 0x86A0
    // and 1 make 100000.
    r.timer_ms = static_cast<uint16_t>(call.in(14)) |
                 (static_cast<uint32_t>(static_cast<uint16_t>(call.in(15))) << 16);
    return r;
}

bool press_matches(const WaitRequest& r, const InputEvent& press) {
    // Buttons outside the mask do not count: with mask 1 and state 1, a press with buttons 3
    // matches.
    return (press.buttons & r.button_mask) ==
           (static_cast<uint16_t>(r.button_state) & r.button_mask);
}

int16_t events_ready(const WaitRequest& r, const Application& app, const InputState& now,
                     bool timer_due) {
    int16_t events = mouse_events(r, now);
    if ((r.mask & EV_MESSAGE) && !app.messages.empty()) events |= EV_MESSAGE;
    for (const InputEvent& e : app.input) {
        if ((r.mask & EV_KEY) && is_key(e)) events |= EV_KEY;
        if ((r.mask & EV_BUTTON) && is_press(e) && press_matches(r, e)) events |= EV_BUTTON;
    }
    if ((r.mask & EV_TIMER) && timer_due) events |= EV_TIMER;
    return events;
}

WaitAnswer take_events(const WaitRequest& r, Application& app, const InputState& now,
                       bool timer_due) {
    WaitAnswer a;
    a.events = mouse_events(r, now);
    // The mouse as it is now, unless a press taken below puts its own place and buttons here.
    a.x = now.x, a.y = now.y;
    a.buttons = static_cast<int16_t>(now.buttons);
    a.shift = static_cast<int16_t>(now.shift);
    if ((r.mask & EV_MESSAGE) && !app.messages.empty()) {
        a.message = app.messages.front();
        app.messages.pop_front();
        a.events |= EV_MESSAGE;
    }
    if (r.mask & EV_KEY) {
        const auto it = std::find_if(app.input.begin(), app.input.end(), is_key);
        if (it != app.input.end()) {
            a.key_event = *it;
            a.events |= EV_KEY;
            a.key = static_cast<int16_t>(it->key);
            a.shift = static_cast<int16_t>(it->shift);
            app.input.erase(it);
        }
    }
    if (r.mask & EV_BUTTON) {
        // Keys are stepped over and stay queued; the search ends at the first matching press, so
        // later presses stay too.
        for (auto it = app.input.begin(); it != app.input.end();) {
            if (!is_press(*it)) {
                ++it;
                continue;
            }
            if (!press_matches(r, *it)) {
                it = app.input.erase(it);  // a press nobody waits for
                continue;
            }
            a.press = *it;
            a.events |= EV_BUTTON;
            a.x = it->x, a.y = it->y;
            a.buttons = static_cast<int16_t>(it->buttons);
            a.shift = static_cast<int16_t>(it->shift);
            // Never more clicks than asked for, and asking for 0 counts as 1: a triple click
            // answers a wait for 2 with 2.
            a.clicks = std::min<int16_t>(it->clicks, std::max<int16_t>(r.clicks, 1));
            app.input.erase(it);
            break;
        }
    }
    if ((r.mask & EV_TIMER) && timer_due) a.events |= EV_TIMER;
    return a;
}

}  // namespace desktop
