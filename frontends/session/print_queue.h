#pragma once
// The accessory's print queue as the host may read it: only through the records the guest
// program exports by name (machine::GuestProgram::exports), from the machine's memory, never
// through the accessory's variables. This is the one place that knows how those records
// look; a program that exports no queue reads as an empty one.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "machine/machine.h"

namespace session {

// The exported print_state record, as far as the host reads it: the bytes of the current
// block not yet printed, and the file offset of the next block.
inline constexpr uint16_t PRINT_STATE_BYTES_LEFT = 0;  // uint16
inline constexpr uint16_t PRINT_STATE_POSITION = 4;    // uint32, low word first

struct QueuedJob {
    std::string dos_path;
    int copies = 1;  // still to print, the one printing among them
    bool raw = false;
    int printer = 0;  // 0..2
    bool delete_after = false;
    uint16_t buffer = 0;  // its path buffer's offset: which job this is while it stays queued
    friend bool operator==(const QueuedJob&, const QueuedJob&) = default;
};

class PrintQueueView {
  public:
    explicit PrintQueueView(machine::Machine& machine) : machine_(machine) {}

    int count() const;
    std::vector<QueuedJob> jobs() const;  // in the queue's order
    // How far the job being printed got: the bytes of its file handed to the printer.
    uint32_t printed_bytes() const;
    // Jobs that left the queue printed to their end so far, wrapping at 65536.
    uint16_t printed_jobs() const;
    // The count and the printed jobs' count together, for a look that must stay cheap: it
    // changes whenever a job comes or goes.
    uint32_t changes() const {
        const Words& w = machine_.memory().layout() == words_.layout ? words_ : words();
        return uint32_t{at(w.count)} | uint32_t{at(w.printed)} << 16;
    }

  private:
    // The count and the printed jobs' count are read at every wait of the guest: their host
    // bytes are found once for each layout of the machine's memory.
    struct Words {
        uint64_t layout = ~uint64_t{0};
        const uint8_t* count = nullptr;
        const uint8_t* printed = nullptr;
    };
    const Words& words() const;
    static uint16_t at(const uint8_t* p) { return p ? static_cast<uint16_t>(p[0] | p[1] << 8) : 0; }
    // The export's bytes from `at` on, `length` of them; empty when it is not there.
    std::span<const uint8_t> bytes(std::string_view name, uint32_t at, uint32_t length) const;
    uint16_t word(std::string_view name, uint32_t at = 0) const;

    machine::Machine& machine_;
    mutable Words words_;
};

}  // namespace session
