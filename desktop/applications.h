#pragma once
// The applications the desktop hosts. Each has an id, a queue of 8-word messages and a queue
// of the keys and clicks routed to it. A guest application (one that traps into the desktop
// from machine code) is known by its data segment; host applications (tests, the print
// client) live in the host and read their queues directly.
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "desktop/wait_request.h"
#include "machine/far_address.h"

namespace desktop {

struct Message {
    std::array<int16_t, 8> words{};
    friend bool operator==(const Message&, const Message&) = default;
};

struct InputEvent {
    enum class Kind { key, button };
    Kind kind = Kind::key;
    uint16_t key = 0;    // BIOS key word: scan code high byte, character low byte
    uint16_t shift = 0;  // keyboard shift state
    int16_t x = 0, y = 0;
    uint16_t buttons = 0;  // button state at the event (bit 0 = left)
    int16_t clicks = 1;
};

// A wait in progress: what it asked for and when its timer ends.
struct PendingWait {
    enum class Kind { none, timer, events, modal };
    Kind kind = Kind::none;
    int16_t mask = 0;           // events asked for, for Kind::events
    WaitRequest request;        // the whole request, for Kind::events
    bool has_deadline = false;  // Kind::events with a timer, and Kind::timer
    uint64_t deadline_us = 0;
    bool yielded = false;           // gave the host a turn while polling; ready again at once
    bool modal_done = false;        // Kind::modal: the user has answered the dialog
    uint64_t request_decoding = 0;  // the call decoding `request` was read from (0: none)
    bool active() const { return kind != Kind::none; }
};

struct Application {
    int16_t id = 0;
    std::string name;
    std::optional<uint16_t> segment;  // set for a guest application
    std::deque<Message> messages;
    std::deque<InputEvent> input;
    PendingWait wait;
    std::vector<machine::FarAddress> trees;  // object trees it has handed to the desktop
    uint32_t immediate_answers = 0;          // timer-0 waits answered since the host last ran
};

class Applications {
  public:
    Application& add(std::string name, std::optional<uint16_t> segment);
    Application* find(int16_t id);
    Application* find_by_segment(uint16_t segment);
    const std::deque<Application>& all() const { return apps_; }
    std::deque<Application>& all() { return apps_; }

  private:
    std::deque<Application> apps_;  // stable addresses
    int16_t next_id_ = 1;
};

}  // namespace desktop
