#include "machine/printer/printers.h"

namespace machine::printer {

namespace {
constexpr uint8_t NO_PORT_STATUS = STATUS_TIME_OUT;
constexpr uint8_t READY = STATUS_NOT_BUSY | STATUS_SELECTED;
}  // namespace

Printers::Printers(Machine& machine, PrinterConfig config) {
    for (int n = 0; n < PORTS; ++n)
        ports_[n] = std::make_unique<PrinterPort>(machine.time(), std::move(config.ports[n]));
    machine.install_interrupt(0x17, "bios printer", [this](Registers& r) { return call(r); });
}

Completion Printers::call(Registers& r) {
    ++calls_;
    if (r.dx >= PORTS) {
        r.set_ah(NO_PORT_STATUS);
        return Completion::done;
    }
    PrinterPort& p = *ports_[r.dx];
    uint8_t status = 0;
    bool refused = false;
    switch (r.ah()) {
        case 0:  // print the character in AL
            status = p.print(r.al());
            refused = (status & STATUS_TIME_OUT) != 0;
            break;
        case 1:  // initialise
        case 2:  // status
            status = p.status();
            refused = (status & READY) != READY;
            break;
        default:
            return Completion::done;
    }
    r.set_ah(status);
    last_refused_ = refused ? r.dx : -1;
    return Completion::done;
}

std::optional<uint64_t> Printers::busy_until_us() {
    if (last_refused_ < 0) return std::nullopt;
    return ports_[last_refused_]->ready_at_us();
}

bool Printers::flush() {
    bool all = true;
    for (auto& p : ports_) all = p->flush() && all;
    return all;
}

}  // namespace machine::printer
