#pragma once
// The page's printer tray: what a printer port prints, cut into jobs by idle time (a job ends
// when no character came for `idle_us`) and kept until the page has taken each finished job.
// Nothing is dropped and nothing is limited here: the page moves each job into the browser's
// memory as soon as it is finished.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "machine/printer/sink.h"
#include "machine/time_source.h"

namespace web {

struct PrintedJob {
    uint32_t number = 0;  // 1, 2, ... in the order the jobs were printed
    std::vector<uint8_t> bytes;
};

class PrintTray {
  public:
    PrintTray(const machine::TimeSource& time, uint64_t idle_us) : time_(time), idle_us_(idle_us) {}

    // A sink for a port whose idle time is the tray's: the port ends each job, so bytes go
    // into the job in progress however late they arrive. The tray must outlive it.
    std::unique_ptr<machine::printer::Sink> sink();
    // Bytes with their own arrival time: a gap of the idle time ends the job before them.
    void take_bytes(const uint8_t* data, std::size_t size);
    void append(const uint8_t* data, std::size_t size);

    // Ends the job in progress once the port was idle long enough (or at once with `now`).
    void settle(bool now = false);
    // When the job in progress ends by itself, if no more characters come.
    std::optional<uint64_t> job_end_us() const;
    bool printing() const { return open_.has_value(); }

    // The oldest finished job not yet taken, or null; `pop` lets it go.
    const PrintedJob* finished() const { return done_.empty() ? nullptr : &done_.front(); }
    void pop() { done_.pop_front(); }

  private:
    const machine::TimeSource& time_;
    uint64_t idle_us_;
    std::optional<PrintedJob> open_;
    uint64_t last_byte_us_ = 0;
    uint32_t next_number_ = 1;
    std::deque<PrintedJob> done_;
};

}  // namespace web
