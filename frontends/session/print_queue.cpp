/*
 * Reads the print queue of the running guest program straight from its memory, finding its
 * variables by export name. bytes does the lookup and bounds check, word builds on it, and count,
 * jobs and printed_bytes interpret the values. Nothing is written to the guest, and without a
 * loaded guest the lookups come back empty.
 */
#include "frontends/session/print_queue.h"

#include <algorithm>

#include "desktop/protocol.h"

namespace session {

std::span<const uint8_t> PrintQueueView::bytes(std::string_view name, uint32_t at,
                                               uint32_t length) const {
    if (!machine_.guest_loaded()) return {};
    const machine::GuestExport* e = machine_.guest().find_export(name);
    // The range must lie inside the export, so a wrong index cannot read neighbouring variables.
    if (e == nullptr || at + length > e->size) return {};
    return machine_.memory().view(
        {static_cast<uint16_t>(e->offset + at), machine_.guest().data_segment}, length);
}

uint16_t PrintQueueView::word(std::string_view name, uint32_t at) const {
    const auto b = bytes(name, at, 2);
    // Low byte first: 0x34, 0x12 gives 0x1234. Zero also stands for a failed lookup.
    return b.empty() ? 0 : static_cast<uint16_t>(b[0] | b[1] << 8);
}

const PrintQueueView::Words& PrintQueueView::words() const {
    const uint64_t layout = machine_.memory().layout();
    // Caches the two pointers until the memory layout number changes, which saves a lookup by name
    // on every poll.
    if (words_.layout != layout) {
        const auto count = bytes("spool_count", 0, 2), printed = bytes("spool_printed", 0, 2);
        words_ = {layout, count.empty() ? nullptr : count.data(),
                  printed.empty() ? nullptr : printed.data()};
    }
    return words_;
}

int PrintQueueView::count() const {
    // Read as signed, so 0xFFFF is -1 and clamps to 0.
    return std::clamp<int>(static_cast<int16_t>(at(words().count)), 0, desktop::PRINT_QUEUE_JOBS);
}

std::vector<QueuedJob> PrintQueueView::jobs() const {
    std::vector<QueuedJob> jobs;
    const int n = count();
    if (!machine_.guest_loaded()) return jobs;
    const machine::GuestExport* pool = machine_.guest().find_export("spool_paths");
    for (int k = 0; k < n; ++k) {
        // The per-job arrays hold 16-bit words, so job 3 sits at byte 6.
        const auto at = static_cast<uint32_t>(2 * k);
        QueuedJob job;
        job.buffer = word("spool_path", at);
        if (pool != nullptr && job.buffer >= pool->offset) {
            // Limits the read to the pool's end: with 40 bytes left, 40 are read instead of 128.
            const uint32_t left = pool->size - (job.buffer - pool->offset);
            const auto text =
                bytes("spool_paths", job.buffer - pool->offset, std::min<uint32_t>(left, 128));
            for (const uint8_t c : text) {
                if (c == 0) break;
                job.dos_path += static_cast<char>(c);
            }
        }
        job.delete_after = word("spool_delete", at) != 0;
        job.raw = word("spool_format", at) == 0;
        job.copies = std::max<int>(1, word("spool_copies", at));
        job.printer = std::min<int>(2, word("spool_printer", at));
        jobs.push_back(std::move(job));
    }
    return jobs;
}

uint32_t PrintQueueView::printed_bytes() const {
    if (count() == 0) return 0;
    const uint32_t position = word("print_state", PRINT_STATE_POSITION) |
                              uint32_t{word("print_state", PRINT_STATE_POSITION + 2)} << 16;
    const uint16_t left = word("print_state", PRINT_STATE_BYTES_LEFT);
    // Takes off bytes not yet printed: position 4096 with 1000 left gives 3096.
    return position >= left ? position - left : 0;
}

uint16_t PrintQueueView::printed_jobs() const {
    return at(words().printed);
}

}  // namespace session
