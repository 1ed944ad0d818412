#pragma once
// One parallel printer port as the BIOS sees it: a status byte, and a print call that takes a
// character or answers with the time-out bit. What makes it refuse: no sink or a sink that
// failed (off line), a condition set by the host or scheduled as a fault (busy, off line,
// paper out, time-out, from a byte count or a time, for a while or for good), the simulated
// speed (busy for 1/cps seconds after each character), or a backlog the sink has not taken.
// A character it took is never lost: it stays in the port's buffer until the sink has it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "machine/printer/sink.h"
#include "machine/time_source.h"

namespace machine::printer {

inline constexpr uint8_t STATUS_NOT_BUSY = 0x80;
inline constexpr uint8_t STATUS_ACK = 0x40;
inline constexpr uint8_t STATUS_PAPER_OUT = 0x20;
inline constexpr uint8_t STATUS_SELECTED = 0x10;
inline constexpr uint8_t STATUS_IO_ERROR = 0x08;
inline constexpr uint8_t STATUS_TIME_OUT = 0x01;

enum class Condition { ready, busy, off_line, paper_out, time_out };

struct ScheduledFault {
    Condition condition = Condition::off_line;
    std::optional<uint64_t> at_byte;  // once this many characters were taken
    std::optional<uint64_t> at_us;    // or at this machine time
    uint64_t duration_us = 0;         // 0: until the host clears it
};

struct PortConfig {
    SinkSpec sink = {};
    uint32_t chars_per_second = 0;  // 0: as fast as the sink takes them
    std::vector<ScheduledFault> faults = {};
};

class PrinterPort {
  public:
    PrinterPort(const TimeSource& time, PortConfig config);
    ~PrinterPort();
    PrinterPort(const PrinterPort&) = delete;
    PrinterPort& operator=(const PrinterPort&) = delete;

    // BIOS functions 2 (status) and 0 (print): the status byte in AH.
    uint8_t status();
    uint8_t print(uint8_t ch);

    // The host's side.
    const PortConfig& config() const { return config_; }
    void set_condition(Condition c);  // ready clears what the host or a fault set
    // When the port is ready: now, a later time, or never by itself (none).
    std::optional<uint64_t> ready_at_us();
    uint64_t accepted() const { return accepted_; }
    std::size_t buffered() const { return pending_.size(); }
    const std::string& failure() const { return failure_; }
    void on_failure(std::function<void(const std::string&)> report) { report_ = std::move(report); }
    // Hands the buffer to the sink; false when the sink failed.
    bool flush();
    // A new sink (or the same one again after the host freed some space): the buffer goes
    // there first, and the port is back on line if that worked.
    bool replace_sink(std::unique_ptr<Sink> sink);

  private:
    struct FaultState {
        ScheduledFault fault;
        std::optional<uint64_t> started_us;
        bool cleared = false;
    };
    Condition condition(uint64_t now);
    void fail(std::string error);

    const TimeSource& time_;
    PortConfig config_;
    std::unique_ptr<Sink> sink_;
    std::vector<FaultState> faults_;
    Condition manual_ = Condition::ready;
    uint64_t busy_until_us_ = 0;
    uint64_t accepted_ = 0;
    std::vector<uint8_t> pending_;
    std::string failure_;
    std::function<void(const std::string&)> report_;
};

}  // namespace machine::printer
