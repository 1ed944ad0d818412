#pragma once
// The page's printer tray: the jobs a printer port prints, each kept whole until the page has
// taken it. The port cuts its output into jobs (by idle time, PortConfig::idle_us) and tells
// the tray's sink where each one ends. Nothing is dropped or limited here: the page moves each
// finished job into the browser's memory as soon as it is finished.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "host/sinks/sink.h"

namespace web {

struct PrintedJob {
    uint32_t number = 0;  // 1, 2, ... in the order the jobs were printed
    std::vector<uint8_t> bytes;
};

class PrintTray {
  public:
    // A sink for the port; it writes into this tray, which must outlive it.
    std::unique_ptr<host::Sink> sink();
    void append(const uint8_t* data, std::size_t size);
    void end_job();
    bool printing() const { return open_.has_value(); }

    // The oldest finished job not yet taken, or null; `pop` lets it go.
    const PrintedJob* finished() const { return done_.empty() ? nullptr : &done_.front(); }
    void pop() { done_.pop_front(); }

  private:
    std::optional<PrintedJob> open_;
    uint32_t next_number_ = 1;
    std::deque<PrintedJob> done_;
};

}  // namespace web
