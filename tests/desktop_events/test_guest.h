#pragma once
// A guest program of the test's own: a data segment holding a parameter block and its arrays,
// and a body the test writes, run as the machine's guest task. The body calls the desktop's
// services as the accessory would and records what they answered.
#include <functional>
#include <initializer_list>
#include <vector>

#include "desktop/applications.h"
#include "machine/machine.h"

namespace guest_test {

class TestGuest {
  public:
    static constexpr uint16_t SEGMENT = 0x2000;
    explicit TestGuest(machine::Machine& machine) : machine_(machine) {}
    ~TestGuest();

    // Loads the program; the body first runs at the next resume.
    void load(std::function<void(TestGuest&)> body);

    // Inside the body: one call, with its control record's counts; answers o0.
    int16_t call(int16_t opcode, std::initializer_list<int16_t> in, int16_t out_count,
                 std::initializer_list<machine::FarAddress> addrs = {});
    int16_t out(int i) const;
    machine::FarAddress message_buffer() const { return {MESSAGE, SEGMENT}; }
    desktop::Message message() const;

    // The multi-event wait: mask, clicks, button mask and state, first mouse rectangle
    // (flag, x, y, w, h), timer; answers o0 and keeps o0 to o6 in `last`.
    struct Wait {
        int16_t mask = 0, clicks = 1, button_mask = 1, button_state = 1;
        int16_t rect1[5] = {0, 0, 0, 0, 0};
        uint32_t timer_ms = 0;
    };
    int16_t wait(const Wait& w);
    std::vector<int16_t> last;  // o0..o6 of the last wait

  private:
    static constexpr uint16_t BLOCK = 0, CONTROL = 32, GLOBAL = 48, INT_IN = 80, INT_OUT = 120,
                              ADDR_IN = 136, ADDR_OUT = 156, MESSAGE = 176;
    static void entry(machine::Machine&);
    static void restore(std::span<uint8_t> data, std::span<const uint8_t> initial);

    machine::Machine& machine_;
    std::function<void(TestGuest&)> body_;
    std::vector<uint8_t> data_ = std::vector<uint8_t>(1024);
    std::vector<uint8_t> initial_ = std::vector<uint8_t>(1024);
};

}  // namespace guest_test
