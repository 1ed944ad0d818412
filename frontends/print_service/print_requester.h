#pragma once
// An application on the desktop that hands files to the accessory's spooler: it writes the
// path into a segment of its own, sends the print-request message and counts the replies.
// Replies come in the order of the requests, so the oldest request waiting is the one a reply
// answers. It does not check the file; the spooler queues what it is given.
#include <cstdint>
#include <string>

#include "desktop/desktop.h"
#include "machine/machine.h"

namespace print_service {

struct PrintJob {
    std::string dos_path;  // at most 71 characters
    int printer = 0;       // 0..2 for LPT1..LPT3
    int copies = 1;
    bool raw = false;  // bytes unchanged, no form feed at the end
    bool delete_after = false;
};

class PrintRequester {
  public:
    PrintRequester(desktop::Desktop& desktop, std::string name = "print client");
    PrintRequester(const PrintRequester&) = delete;
    PrintRequester& operator=(const PrintRequester&) = delete;

    int16_t id() const { return id_; }
    // Sends the request to the accessory; an error text, or "" when it went out.
    std::string send(const PrintJob& job);
    // Takes the replies that have come since the last call; how many.
    int take_replies();
    int waiting() const { return waiting_; }

  private:
    static constexpr int SLOTS = 16;
    static constexpr uint16_t SLOT_SIZE = 80;
    desktop::Desktop& desktop_;
    int16_t id_ = 0;
    uint16_t segment_ = 0;
    int next_slot_ = 0;
    int waiting_ = 0;
};

}  // namespace print_service
