#pragma once
// The guest's turns, the same for every front-end: when the accessory may run, how far
// virtual time moves, and how long a host on real time may sleep before it needs a turn.
//
//   session::Session s(options);          // options.virtual_time: scripts and tests
//   session::Scheduler& turns = s.scheduler();
//   s.start();                            // the accessory runs to its first wait
//
// On virtual time a front-end hands in input (s.desktop().input().press_key(...), ...) and
// calls turns.service_guest() to let the accessory take it, or turns.run_for_ms(ms) to let
// time pass; nothing ever sleeps.
//
// On real time (the window, the web page) one host turn is:
//   1. hand in what the user did through s.desktop().input();
//   2. turns.service_guest(): the accessory runs while it has work, without waiting;
//   3. sleep at most turns.sleep_us() (0: take the next turn at once), or until new input
//      arrives, whichever comes first.
// The accessory always has a timer (the next minute), so sleep_us() is always bounded.
#include <cstdint>
#include <functional>
#include <optional>

#include "desktop/desktop.h"
#include "machine/printer/printers.h"

namespace session {

class Scheduler {
  public:
    // `printers`, when given, tells the sleep rule when a busy printer takes characters again.
    explicit Scheduler(desktop::Desktop& desktop, machine::printer::Printers* printers = nullptr);
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // What the guest waits for. It is ready when its wait can be answered now.
    bool guest_ready();
    std::optional<uint64_t> guest_deadline_us();
    // Ready for more than its own polling: input or a message waits, or a timer ended.
    bool guest_has_work();

    // Resumes the guest while it has work, without moving time; a guest that is only
    // polling (the spooler printing) gets one turn. The host's turn then ends (see below).
    void service_guest();
    // Runs at the end of each host turn (the printers hand on what they took).
    void on_turn_end(std::function<void()> end) { turn_end_ = std::move(end); }
    // Virtual time: runs the guest and moves the clock on until `t_us`.
    void run_until(uint64_t t_us);
    void run_for_ms(uint64_t ms);

    // Real time: how long the host may sleep before the guest or the printers need a turn
    // (a job's idle time ending, a failed sink to try again); 0 when there is work now. Only
    // the guest's and the printers' needs count here: a front-end shortens the sleep for its
    // own (a bell to stop, a connection to serve).
    uint64_t sleep_us();
    // Real time: the guest only polls the printers and the port takes characters now, so a
    // host may give it turns back to back instead of sleeping (sleep_us() is then the short
    // look of a poll, which a host's sleep would stretch to its own tick).
    bool printing_flat_out();

    desktop::Desktop& desktop() { return desktop_; }

  private:
    void resume_once();

    desktop::Desktop& desktop_;
    machine::printer::Printers* printers_;
    std::function<void()> turn_end_;
};

// While the guest polls the printers: the moment, from `now_us`, at which the host should
// look again. A busy printer is ready again at a known time; one that is off line comes back
// only by the user's hand, so a slow look suffices; otherwise the next look is soon.
uint64_t printer_wake_us(machine::printer::Printers& printers, uint64_t now_us);

}  // namespace session
