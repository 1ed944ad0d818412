// The timer wait and the multi-event wait. A wait that can be answered now is answered
// without a switch; otherwise the guest is suspended until its wait can be answered. A timer
// of 0 answers at once; a guest polling that way costs a little virtual time per wait and
// gives the host a turn every few polls, so that time and input move on while it prints.
#include <cstdio>
#include <string>

#include "desktop/desktop.h"

namespace desktop {

namespace {

using machine::Completion;
constexpr int16_t EV_KEY = 0x01, EV_BUTTON = 0x02, EV_MESSAGE = 0x10, EV_TIMER = 0x20;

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

// Takes the first queued input event of the kinds the mask asks for.
bool take_input(Application& app, int16_t mask, InputEvent& event) {
    for (auto it = app.input.begin(); it != app.input.end(); ++it) {
        const bool wanted = (it->kind == InputEvent::Kind::key && (mask & EV_KEY)) ||
                            (it->kind == InputEvent::Kind::button && (mask & EV_BUTTON));
        if (!wanted) continue;
        event = *it;
        app.input.erase(it);
        return true;
    }
    return false;
}

std::string describe(int16_t events, const InputEvent& key, const InputEvent& click,
                     const Application& app) {
    std::string line = app.name + " sees";
    char part[64];
    if (events & EV_MESSAGE) line += " message";
    if (events & EV_KEY) {
        std::snprintf(part, sizeof part, " key 0x%04X", key.key);
        line += part;
    }
    if (events & EV_BUTTON) {
        std::snprintf(part, sizeof part, " click %d,%d", click.x, click.y);
        line += part;
    }
    if (events & EV_TIMER) line += " timer";
    return line;
}

Completion wait_events(Desktop& d, ServiceCall& call, Application& app) {
    auto& time = d.machine().time();
    const uint64_t now = time.now_us();
    const int16_t mask = call.in(0);
    const uint32_t ms = milliseconds(call, 14);
    PendingWait& w = app.wait;
    if (w.kind != PendingWait::Kind::events) {
        w = {};
        w.kind = PendingWait::Kind::events;
        w.mask = mask;
        w.has_deadline = (mask & EV_TIMER) != 0;
        w.deadline_us = now + uint64_t{ms} * 1000;
    }
    w.yielded = false;

    int16_t events = 0;
    call.out(1, d.mouse_x());
    call.out(2, d.mouse_y());
    call.out(3, static_cast<int16_t>(d.mouse_buttons()));
    if ((mask & EV_MESSAGE) && !app.messages.empty()) {
        const Message m = app.messages.front();
        app.messages.pop_front();
        for (int i = 0; i < 8; ++i)
            d.memory().write_word(call.addr(0).plus(static_cast<uint16_t>(2 * i)),
                                  static_cast<uint16_t>(m.words[i]), "message buffer");
        events |= EV_MESSAGE;
    }
    // One key and one click at most per wait, each taken only if asked for.
    InputEvent key, click;
    if ((mask & EV_KEY) && take_input(app, EV_KEY, key)) {
        events |= EV_KEY;
        call.out(4, static_cast<int16_t>(key.shift));
        call.out(5, static_cast<int16_t>(key.key));
    }
    if ((mask & EV_BUTTON) && take_input(app, EV_BUTTON, click)) {
        events |= EV_BUTTON;
        call.out(1, click.x);
        call.out(2, click.y);
        call.out(3, static_cast<int16_t>(click.buttons));
        call.out(4, static_cast<int16_t>(click.shift));
        call.out(6, click.clicks);
    }
    if ((mask & EV_TIMER) && now >= w.deadline_us) events |= EV_TIMER;

    if (events == 0) return Completion::wait;
    const bool poll = events == EV_TIMER && ms == 0;
    if (poll) {
        time.advance_by_us(d.config().poll_cost_us);
        if (++app.immediate_answers > d.config().polls_per_turn) {
            w.yielded = true;  // answered at the next resume
            return Completion::wait;
        }
    } else {
        d.say(describe(events, key, click, app));
    }
    w = {};
    call.out(0, events);
    return Completion::done;
}

}  // namespace

void install_event_services(Desktop& d) {
    d.install(24, wait_timer);
    d.install(25, wait_events);
}

}  // namespace desktop
