#include "frontends/session/scheduler.h"

#include <algorithm>

#include "desktop/event_wait.h"

namespace session {

namespace {
// The accessory always has a timer (the next minute), so this only bounds a lost wake-up.
constexpr uint64_t MAX_SLEEP_US = 60'000'000;
constexpr uint64_t POLL_SLEEP_US = 1'000;  // printing with no printer busy
constexpr uint64_t OFF_LINE_SLEEP_US = 100'000;
// Turns one service_guest gives at most, so that a guest that never waits cannot hang the host.
constexpr int TURNS = 1000;
}  // namespace

using desktop::PendingWait;

uint64_t printer_wake_us(machine::printer::Printers& printers, uint64_t now_us) {
    const auto ready = printers.busy_until_us();
    if (ready && *ready > now_us) return *ready;
    if (printers.polling_busy_port() && !ready) return now_us + OFF_LINE_SLEEP_US;
    return now_us + POLL_SLEEP_US;
}

Scheduler::Scheduler(desktop::Desktop& desktop, machine::printer::Printers* printers)
    : desktop_(desktop), printers_(printers) {}

bool Scheduler::guest_ready() {
    auto& machine = desktop_.machine();
    // The desktop's own alert is modal for everyone: the guest goes on once it is answered.
    if (desktop_.input().own_dialog_open() || !machine.guest_loaded() || machine.guest_finished())
        return false;
    desktop::Application* app = desktop_.guest();
    if (!app) return true;  // not attached yet: still starting
    const PendingWait& w = app->wait;
    const uint64_t now = machine.time().now_us();
    switch (w.kind) {
        case PendingWait::Kind::none:
            return true;
        case PendingWait::Kind::modal:
            return w.modal_done;
        case PendingWait::Kind::timer:
            return now >= w.deadline_us;
        case PendingWait::Kind::events: {
            if (w.yielded) return true;
            const bool timer_due = w.has_deadline && now >= w.deadline_us;
            return desktop::events_ready(w.request, *app, desktop_.input().state(), timer_due) != 0;
        }
    }
    return false;
}

std::optional<uint64_t> Scheduler::guest_deadline_us() {
    desktop::Application* app = desktop_.guest();
    if (desktop_.input().own_dialog_open() || !app || !app->wait.active()) return std::nullopt;
    const PendingWait& w = app->wait;
    // A guest that gave the host a turn while polling is ready at once: its timer of 0 is
    // no deadline to wait for.
    if (w.yielded) return std::nullopt;
    if (w.kind == PendingWait::Kind::timer ||
        (w.kind == PendingWait::Kind::events && w.has_deadline))
        return w.deadline_us;
    return std::nullopt;
}

bool Scheduler::guest_has_work() {
    if (!guest_ready()) return false;
    desktop::Application* app = desktop_.guest();
    if (!app || !app->wait.yielded) return true;
    return !app->messages.empty() || !app->input.empty();
}

void Scheduler::resume_once() {
    // A new host turn: the guest's polls are answered at once again, up to the desktop's budget.
    if (desktop::Application* app = desktop_.guest()) app->immediate_answers = 0;
    desktop_.machine().resume_guest();
}

void Scheduler::service_guest() {
    for (int turn = 0; turn < TURNS && guest_ready(); ++turn) {
        // A guest that is only polling gets one turn, to see what just arrived.
        const bool polling_only = !guest_has_work();
        resume_once();
        if (polling_only) break;
    }
    if (turn_end_) turn_end_();
}

void Scheduler::run_until(uint64_t t_us) {
    auto& time = desktop_.machine().time();
    while (time.now_us() < t_us) {
        if (guest_ready()) {
            resume_once();
            continue;
        }
        const auto deadline = guest_deadline_us();
        time.advance_to_us(deadline && *deadline < t_us ? *deadline : t_us);
    }
    service_guest();
}

void Scheduler::run_for_ms(uint64_t ms) {
    run_until(desktop_.machine().time().now_us() + ms * 1000);
}

bool Scheduler::printing_flat_out() {
    if (!printers_ || guest_has_work() || !guest_ready()) return false;
    if (!printers_->polling_busy_port()) return true;
    const auto ready = printers_->busy_until_us();  // none: off line
    return ready && *ready <= desktop_.machine().time().now_us();
}

uint64_t Scheduler::sleep_us() {
    if (guest_has_work()) return 0;
    const uint64_t now = desktop_.machine().time().now_us();
    uint64_t until = now + MAX_SLEEP_US;
    if (const auto deadline = guest_deadline_us()) until = std::min(until, *deadline);
    // Ready but without work: polling while it prints.
    if (guest_ready())
        until = std::min(until, printers_ ? printer_wake_us(*printers_, now) : now + POLL_SLEEP_US);
    if (const auto printers = printers_ ? printers_->next_service_us() : std::nullopt)
        until = std::min(until, *printers);
    return until > now ? until - now : 0;
}

}  // namespace session
