#pragma once
// The BIOS printer service on interrupt 0x17, as a ROM routine of the machine: LPT1 to LPT3
// are printers 0 to 2 (DX); function 0 prints AL, 1 initialises, 2 reads the status, each
// answering the status byte in AH. It never waits: a port that is not ready answers at once
// (a print call with the time-out bit). A printer number without a port answers "not
// selected, busy, time-out".
//
// While the guest polls a port that is not ready, `busy_until_us` tells the host until when
// nothing can change there, so it may sleep (real time) or skip ahead (virtual time) instead
// of spinning; the guest sees the same answers either way.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "machine/printer/port.h"

namespace machine::printer {

// The BIOS printer functions (AH).
inline constexpr uint8_t BIOS_PRINT = 0, BIOS_INITIALISE = 1, BIOS_STATUS = 2;

inline constexpr int PORTS = 3;

struct PrinterConfig {
    std::array<PortConfig, PORTS> ports = {};  // LPT1, LPT2, LPT3
};

class Printers {
  public:
    Printers(Machine& machine, PrinterConfig config);
    Printers(const Printers&) = delete;
    Printers& operator=(const Printers&) = delete;

    PrinterPort& port(int number) { return *ports_.at(number); }
    // After a call that found its port not ready: when that port is ready again (none: not
    // by itself, e.g. off line). None also when the last call found it ready.
    std::optional<uint64_t> busy_until_us();
    bool polling_busy_port() const { return last_refused_ >= 0; }
    bool flush();  // every port's buffer to its sink
    // The end of a host turn for every port (see PrinterPort::service), and when the next
    // one has something to do by itself.
    void service();
    std::optional<uint64_t> next_service_us() const;
    // Every port's reports for the user ("LPT1: ..."), e.g. to standard error.
    void on_report(std::function<void(const std::string&)> report);

    // What every port has taken so far; delivered once each port's sink has all of it.
    using Mark = std::array<uint64_t, PORTS>;
    Mark mark() const;
    bool delivered(const Mark& mark) const;
    // Whether a port's characters taken between the two marks are in doubt: a far side took
    // them and then failed (see PrinterPort::in_doubt).
    bool in_doubt(const Mark& from, const Mark& to) const;
    // At the end of the session: each port sends what it holds, within `ms` of real time in
    // all; a line for each port that could not deliver everything, or whose characters are
    // in doubt.
    std::vector<std::string> drain(int ms);

  private:
    void call(Registers& r);
    [[gnu::noinline]] void checked_call(Registers& r);

    std::array<std::unique_ptr<PrinterPort>, PORTS> ports_;
    int last_refused_ = -1;  // the port whose last answer was "not ready"
};

}  // namespace machine::printer
