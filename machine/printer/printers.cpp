/*
 * Guest calls enter through `call`, which answers a ready port on a short path and leaves the rest
 * to `checked_call`. Both keep `last_refused_` up to date, and `busy_until_us` turns it into the
 * time a polling guest has to wait for. The other methods go over the ports and fold their answers
 * into one: the earliest time, everything flushed, something in doubt. A mark is a count of
 * accepted characters for each port, compared later with what was delivered.
 */
#include "machine/printer/printers.h"

#include <chrono>

namespace machine::printer {

namespace {
// The selected and not-busy bits stay clear, which the guest reads as off line and busy.
constexpr uint8_t NO_PORT_STATUS = STATUS_TIME_OUT;
constexpr uint8_t READY = STATUS_NOT_BUSY | STATUS_SELECTED;
}  // namespace

Printers::Printers(Machine& machine, PrinterConfig config) {
    for (int n = 0; n < PORTS; ++n)
        ports_[n] = std::make_unique<PrinterPort>(machine.time(), std::move(config.ports[n]), n);
    // The lambda captures nothing and gets the object back through `self`, so this object must
    // stay at its address for as long as the guest can raise the interrupt.
    const FarAddress entry = machine.install_rom_routine(
        "bios printer", [](void* self, Registers& r) { static_cast<Printers*>(self)->call(r); },
        this);
    machine.set_vector(0x17, entry);
}

void Printers::call(Registers& r) {
    // The answers of nearly every call while printing: a ready port's status, and a
    // character it takes at once. The registers are answered before the character is taken,
    // so that taking it is the call's last step and the path keeps nothing across a call.
    if (r.dx < PORTS && ports_[r.dx]->answers_at_once()) [[likely]] {
        const uint8_t function = r.ah();
        if (function == BIOS_STATUS) {
            r.set_ah(READY);
            last_refused_ = -1;
            return;
        }
        if (function == BIOS_PRINT) {
            const uint8_t ch = r.al();
            r.set_ah(READY);
            last_refused_ = -1;
            return ports_[r.dx]->take_at_once(ch);
        }
    }
    checked_call(r);
}

void Printers::checked_call(Registers& r) {
    if (r.dx >= PORTS) {
        r.set_ah(NO_PORT_STATUS);
        return;
    }
    PrinterPort& p = *ports_[r.dx];
    uint8_t status = 0;
    bool refused = false;
    switch (r.ah()) {
        case BIOS_PRINT:  // the character in AL
            status = p.print(r.al());
            // A print is judged by the time-out bit alone, a status call below by both bits of
            // READY: a selected but busy port counts as refused there.
            refused = (status & STATUS_TIME_OUT) != 0;
            break;
        case BIOS_INITIALISE:
        case BIOS_STATUS:
            status = p.status();
            refused = (status & READY) != READY;
            break;
        // An unknown function leaves AH and `last_refused_` as they were.
        default:
            return;
    }
    r.set_ah(status);
    last_refused_ = refused ? r.dx : -1;
}

std::optional<uint64_t> Printers::busy_until_us() {
    if (last_refused_ < 0) return std::nullopt;
    return ports_[last_refused_]->ready_at_us();
}

bool Printers::flush() {
    bool all = true;
    // `flush` stands first so that an earlier failure can't short-circuit it and leave a later
    // port's buffer unsent.
    for (auto& p : ports_) all = p->flush() && all;
    return all;
}

void Printers::service() {
    for (auto& p : ports_) p->service();
}

std::optional<uint64_t> Printers::next_service_us() const {
    std::optional<uint64_t> at;
    // Ports answering none, 500 and 300 take `at` from empty to 500 to 300.
    for (const auto& p : ports_)
        if (const auto t = p->next_service_us(); t && (!at || *t < *at)) at = t;
    return at;
}

void Printers::on_report(std::function<void(const std::string&)> report) {
    for (auto& p : ports_) p->on_report(report);
}

Printers::Mark Printers::mark() const {
    Mark m{};
    for (int n = 0; n < PORTS; ++n) m[n] = ports_[n]->accepted();
    return m;
}

bool Printers::delivered(const Mark& mark) const {
    for (int n = 0; n < PORTS; ++n)
        if (ports_[n]->accepted() > 0 && ports_[n]->delivered() < mark[n]) return false;
    return true;
}

bool Printers::in_doubt(const Mark& from, const Mark& to) const {
    for (int n = 0; n < PORTS; ++n)
        if (ports_[n]->in_doubt(from[n], to[n])) return true;
    return false;
}

std::vector<std::string> Printers::drain(int ms) {
    using clock = std::chrono::steady_clock;
    // One deadline serves all ports: of 500 ms, a first port that takes 400 leaves about 100 for
    // the second. Past the deadline a port is still drained, with 0 ms, so its losses are counted.
    const auto until = clock::now() + std::chrono::milliseconds(ms);
    std::vector<std::string> lost;
    for (auto& p : ports_) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - clock::now());
        const uint64_t undelivered = p->drain(static_cast<int>(std::max<int64_t>(left.count(), 0)));
        // Tested before the `continue` below, since a port with nothing undelivered can still have
        // doubtful characters; one port may add two lines.
        if (p->doubtful() > 0)
            lost.push_back(p->name() + ": " + std::to_string(p->doubtful()) +
                           " characters went to " + describe(p->config().sink) +
                           " as it failed: they may not have printed");
        if (undelivered == 0) continue;
        std::string line = p->name() + ": " + std::to_string(undelivered) +
                           " characters were not delivered to " + describe(p->config().sink);
        if (!p->failure().empty()) line += " (" + p->failure() + ")";
        lost.push_back(line);
    }
    return lost;
}

}  // namespace machine::printer
