#include "desktop/service_call.h"

#include <algorithm>

namespace desktop {

namespace {
int clamp_count(int16_t n, int most) { return std::clamp<int>(n, 0, most); }
}  // namespace

ServiceCall::ServiceCall(machine::Memory& memory, machine::FarAddress block) : block_(block) {
    if (!memory.valid(block, 24)) {
        memory.resolve(block, 24, "parameter block");  // records the fault
        return;
    }
    const auto control = memory.read_far(block, "parameter block");
    global_ = memory.read_far(block.plus(4));
    const auto int_in = memory.read_far(block.plus(8));
    int_out_address_ = memory.read_far(block.plus(12));
    const auto addr_in = memory.read_far(block.plus(16));
    if (!memory.valid(control, 10)) {
        memory.resolve(control, 10, "control record");
        return;
    }
    opcode_ = static_cast<int16_t>(memory.read_word(control));
    int_in_count_ = clamp_count(static_cast<int16_t>(memory.read_word(control.plus(2))), INT_IN_WORDS);
    int_out_count_ =
        clamp_count(static_cast<int16_t>(memory.read_word(control.plus(4))), INT_OUT_WORDS);
    addr_in_count_ =
        clamp_count(static_cast<int16_t>(memory.read_word(control.plus(6))), ADDR_IN_COUNT);
    for (int i = 0; i < int_in_count_; ++i)
        int_in_[i] = static_cast<int16_t>(
            memory.read_word(int_in.plus(static_cast<uint16_t>(2 * i)), "int_in"));
    for (int i = 0; i < addr_in_count_; ++i)
        addr_in_[i] = memory.read_far(addr_in.plus(static_cast<uint16_t>(4 * i)), "addr_in");
    valid_ = true;
}

void ServiceCall::write_results(machine::Memory& memory) const {
    if (!valid_) return;
    const int n = std::max(int_out_count_, 1);
    for (int i = 0; i < n; ++i)
        memory.write_word(int_out_address_.plus(static_cast<uint16_t>(2 * i)),
                          static_cast<uint16_t>(int_out_[i]), "int_out");
}

}  // namespace desktop
