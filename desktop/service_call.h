#pragma once
// One call of the application services, decoded from machine memory: the parameter block at
// ES:BX, its control record, and the input words and addresses the record counts. Results are
// collected here and written back to int_out when the call completes. Every read goes through
// the machine's checked memory, so a bad address gives zeros and a recorded fault.
#include <array>
#include <cstdint>

#include "machine/far_address.h"
#include "machine/memory.h"

namespace desktop {

inline constexpr int INT_IN_WORDS = 16;
inline constexpr int INT_OUT_WORDS = 7;
inline constexpr int ADDR_IN_COUNT = 4;

class ServiceCall {
public:
    // Reads the block and its arrays; `valid()` is false when the block itself was unreadable.
    ServiceCall(machine::Memory& memory, machine::FarAddress block);

    bool valid() const { return valid_; }
    int16_t opcode() const { return opcode_; }
    uint16_t caller_segment() const { return block_.segment; }
    machine::FarAddress block() const { return block_; }

    int16_t in(int i) const { return i >= 0 && i < INT_IN_WORDS ? int_in_[i] : 0; }
    int in_count() const { return int_in_count_; }
    machine::FarAddress addr(int i) const {
        return i >= 0 && i < ADDR_IN_COUNT ? addr_in_[i] : machine::FarAddress{};
    }
    int addr_count() const { return addr_in_count_; }
    machine::FarAddress global() const { return global_; }

    void out(int i, int16_t value) {
        if (i >= 0 && i < INT_OUT_WORDS) int_out_[i] = value;
    }
    // Writes the result words the control record asks for (at least o0) to int_out.
    void write_results(machine::Memory& memory) const;

private:
    machine::FarAddress block_;
    bool valid_ = false;
    int16_t opcode_ = -1;
    int int_in_count_ = 0, int_out_count_ = 0, addr_in_count_ = 0;
    machine::FarAddress global_{}, int_out_address_{};
    std::array<int16_t, INT_IN_WORDS> int_in_{};
    std::array<int16_t, INT_OUT_WORDS> int_out_{};
    std::array<machine::FarAddress, ADDR_IN_COUNT> addr_in_{};
};

}  // namespace desktop
