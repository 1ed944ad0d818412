/*
 * Hands print files to the desktop's guest application by message. The constructor registers a
 * host application and maps one segment cut into slots; send() checks a job, writes its path into
 * the next slot and sends a message pointing there; take_replies() empties the application's queue
 * and lowers the count that send() raised. When that count reaches the number of slots send()
 * refuses, so take_replies() has to be called between requests.
 */
#include "frontends/print_service/print_requester.h"

#include <vector>

#include "desktop/protocol.h"
#include "frontends/print_service/print_path.h"
#include "frontends/print_service/print_protocol.h"

namespace print_service {

PrintRequester::PrintRequester(desktop::Desktop& desktop, std::string name)
    : desktop_(desktop), id_(desktop.add_host_application(std::move(name)).id) {
    auto& memory = desktop.memory();
    segment_ = memory.free_segment(0x2000);
    memory.map_owned(segment_, SLOTS * SLOT_SIZE, "print client paths");
}

std::string PrintRequester::send(const PrintJob& job) {
    desktop::Application* accessory = desktop_.guest();
    if (accessory == nullptr) return "the accessory is not running on this desktop";
    // The longest path, 71 characters, takes 72 bytes with its closing zero and so fits a slot of
    // 80.
    if (job.dos_path.empty() || job.dos_path.size() > DOS_PATH_MAX)
        return "the path must have 1 to 71 characters";
    if (std::string bad = check_print_bounds(job.printer, job.copies); !bad.empty()) return bad;
    // A slot is free again once its request was answered: the spooler copies the path while
    // it handles the message.
    if (waiting_ >= SLOTS) return "too many requests are waiting for the spooler";
    // Slots are taken in turn: index 3 lies at offset 3 * 80 = 240, and after index 15 the next
    // request starts again at offset 0.
    const machine::FarAddress at{static_cast<uint16_t>(next_slot_ * SLOT_SIZE), segment_};
    next_slot_ = (next_slot_ + 1) % SLOTS;
    std::vector<uint8_t> bytes(job.dos_path.begin(), job.dos_path.end());
    bytes.push_back(0);
    desktop_.memory().write(at, bytes, "print request path");

    desktop::Message m;
    m.words[0] = desktop::MSG_PRINT_FILE;
    m.words[1] = id_;
    m.words[desktop::PRINT_WORD_OPTIONS] =
        static_cast<int16_t>(job.printer | (job.raw ? desktop::PRINT_UNFORMATTED : 0));
    // The length leaves out the closing zero that was written to the slot.
    m.words[desktop::PRINT_WORD_PATH_LENGTH] = static_cast<int16_t>(job.dos_path.size());
    m.words[desktop::PRINT_WORD_PATH_OFFSET] = static_cast<int16_t>(at.offset);
    m.words[desktop::PRINT_WORD_PATH_SEGMENT] = static_cast<int16_t>(at.segment);
    m.words[desktop::PRINT_WORD_COPIES] = static_cast<int16_t>(job.copies);
    m.words[desktop::PRINT_WORD_DELETE] = static_cast<int16_t>(job.delete_after ? 1 : 0);
    if (!desktop_.send(id_, accessory->id, m)) return "the accessory could not be reached";
    // Counted only once the message went out, because a request that failed to go brings no reply
    // to lower the count again.
    ++waiting_;
    return "";
}

int PrintRequester::take_replies() {
    desktop::Application* self = desktop_.applications().find(id_);
    int replies = 0;
    while (self != nullptr && !self->messages.empty()) {
        const desktop::Message m = self->messages.front();
        self->messages.pop_front();
        // Other messages are taken off the queue and dropped. A reply with nothing waiting is not
        // counted, so waiting_ cannot fall below zero.
        if (m.words[0] == desktop::MSG_PRINT_ACK && waiting_ > 0) {
            --waiting_;
            ++replies;
        }
    }
    return replies;
}

}  // namespace print_service
