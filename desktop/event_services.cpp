// The timer wait and the multi-event wait. A wait that can be answered now is answered
// without a switch; otherwise the guest is suspended until its wait can be answered. A timer
// of 0 answers at once; a guest polling that way costs a little virtual time per wait and
// gives the host a turn every few polls, so that time and input move on while it prints.
#include <cstdio>
#include <string>

#include "desktop/desktop.h"
#include "desktop/event_wait.h"
#include "desktop/poll_answer.h"

namespace desktop {

namespace {

using machine::Completion;

uint32_t milliseconds(const ServiceCall& call, int low) {
    return static_cast<uint16_t>(call.in(low)) |
           (static_cast<uint32_t>(static_cast<uint16_t>(call.in(low + 1))) << 16);
}

Completion wait_timer(Desktop& d, ServiceCall& call, Application& app) {
    const uint64_t now = d.machine().time().now_us();
    PendingWait& w = app.wait;
    if (!w.active()) {
        const uint32_t ms = milliseconds(call, 0);
        if (ms == 0) {
            call.out(0, 1);
            return Completion::done;
        }
        w = {};
        w.kind = PendingWait::Kind::timer;
        w.has_deadline = true;
        w.deadline_us = now + uint64_t{ms} * 1000;
    }
    if (now < w.deadline_us) return Completion::wait;
    w = {};
    call.out(0, 1);
    return Completion::done;
}

std::string describe(const WaitAnswer& a, const Application& app) {
    std::string line = app.name + " sees";
    char part[96];
    if (a.events & EV_MESSAGE) {
        std::snprintf(part, sizeof part, " message %d", a.message->words[0]);
        line += part;
    }
    if (a.events & EV_KEY) {
        std::snprintf(part, sizeof part, " key 0x%04X", static_cast<uint16_t>(a.key));
        line += part;
    }
    if (a.events & EV_BUTTON) {
        std::snprintf(part, sizeof part, " click %d,%d", a.x, a.y);
        line += part;
    }
    if (a.events & (EV_MOUSE1 | EV_MOUSE2)) line += " mouse";
    if (a.events & EV_TIMER) line += " timer";
    return line;
}

[[gnu::noinline]] Completion answer_events(Desktop& d, ServiceCall& call, Application& app,
                                           bool timer_due, bool poll);

Completion wait_events(Desktop& d, ServiceCall& call, Application& app) {
    d.event_wait_begins();
    auto& time = d.machine().time();
    const uint64_t now = time.now_us();
    PendingWait& w = app.wait;
    if (w.kind != PendingWait::Kind::events) {
        // A wait repeated from the same decoding (a guest that polls) asks what it asked.
        if (w.request_decoding != call.decoding()) {
            w = {};
            w.request = read_wait_request(call);
            w.request_decoding = call.decoding();
        }
        w.kind = PendingWait::Kind::events;
        w.mask = w.request.mask;
        w.has_deadline = (w.request.mask & EV_TIMER) != 0;
        w.deadline_us = now + uint64_t{w.request.timer_ms} * 1000;
        w.modal_done = false;
    }
    w.yielded = false;
    const WaitRequest& request = w.request;
    const bool timer_due = w.has_deadline && now >= w.deadline_us;
    // The common poll, told apart without looking through the queues: its timer of 0 is due,
    // nothing waits for the application and the mouse is in no asked rectangle.
    const InputState input = d.input().state();
    if (timer_due && request.timer_ms == 0 && app.input.empty() && app.messages.empty() &&
        mouse_events(request, input) == 0) {
        if (poll_yields(d, app)) return Completion::wait;
        answer_poll(call, input);
        w.kind = PendingWait::Kind::none;
        d.remember_poll(call.decoding(), input);
        return Completion::done;
    }
    const int16_t ready = events_ready(request, app, input, timer_due);
    if (ready == 0) return Completion::wait;

    // A poll that leaves what is queued and not asked for where it is.
    const bool poll = request.timer_ms == 0 && ready == EV_TIMER;
    if (poll && poll_yields(d, app)) return Completion::wait;
    return answer_events(d, call, app, timer_due, poll);
}

// The answer that takes what the wait reports (a message, a key, a press), kept apart from
// the polls answered above.
Completion answer_events(Desktop& d, ServiceCall& call, Application& app, bool timer_due,
                         bool poll) {
    PendingWait& w = app.wait;
    const WaitAnswer a = take_events(w.request, app, d.input().state(), timer_due);
    if (a.message) {
        for (int i = 0; i < 8; ++i)
            d.memory().write_word(call.addr(0).plus(static_cast<uint16_t>(2 * i)),
                                  static_cast<uint16_t>(a.message->words[i]), "message buffer");
    }
    if (!poll) d.say(describe(a, app));
    w = {};
    call.out(0, a.events);
    call.out(1, a.x);
    call.out(2, a.y);
    call.out(3, a.buttons);
    call.out(4, a.shift);
    call.out(5, a.key);
    call.out(6, a.clicks);
    return Completion::done;
}

}  // namespace

void install_event_services(Desktop& d) {
    d.install(OP_WAIT_TIMER, wait_timer);
    d.install(OP_WAIT_EVENTS, wait_events);
}

}  // namespace desktop
