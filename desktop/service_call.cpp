#include "desktop/service_call.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace desktop {

namespace {

std::atomic<uint64_t> decodings{0};

int clamp_count(int16_t n, int most) { return std::clamp<int>(n, 0, most); }

uint16_t word_at(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)); }

machine::FarAddress far_at(const uint8_t* bytes) { return {word_at(bytes), word_at(bytes + 2)}; }

// Whether memory still holds `bytes` at `address`, readable as a whole.
template <std::size_t N>
bool holds(const machine::Memory& memory, machine::FarAddress address,
           const std::array<uint8_t, N>& bytes, uint32_t length = N) {
    const auto held = memory.view(address, length);
    return held.size() == length && (length == 0 || std::memcmp(held.data(), bytes.data(), length) == 0);
}

}  // namespace

ServiceCall::ServiceCall(machine::Memory& memory, machine::FarAddress block)
    : block_(block), decoding_(decodings.fetch_add(1, std::memory_order_relaxed) + 1) {
    if (!memory.valid(block, 24)) {
        memory.resolve(block, 24, "parameter block");  // records the fault
        return;
    }
    std::memcpy(block_bytes_.data(), memory.resolve(block, BLOCK_BYTES).data(), BLOCK_BYTES);
    control_ = far_at(&block_bytes_[0]);
    global_ = far_at(&block_bytes_[4]);
    int_in_address_ = far_at(&block_bytes_[8]);
    int_out_address_ = far_at(&block_bytes_[12]);
    addr_in_address_ = far_at(&block_bytes_[16]);
    if (!memory.valid(control_, 10)) {
        memory.resolve(control_, 10, "control record");
        return;
    }
    std::memcpy(control_bytes_.data(), memory.resolve(control_, CONTROL_BYTES).data(),
                CONTROL_BYTES);
    opcode_ = static_cast<int16_t>(word_at(&control_bytes_[0]));
    int_in_count_ = clamp_count(static_cast<int16_t>(word_at(&control_bytes_[2])), INT_IN_WORDS);
    int_out_count_ = clamp_count(static_cast<int16_t>(word_at(&control_bytes_[4])), INT_OUT_WORDS);
    addr_in_count_ = clamp_count(static_cast<int16_t>(word_at(&control_bytes_[6])), ADDR_IN_COUNT);
    whole_ = decode_from_spans(memory);
    if (!whole_) decode_word_by_word(memory);
    valid_ = true;
}

bool ServiceCall::decode_from_spans(machine::Memory& memory) {
    const auto in_length = static_cast<uint32_t>(2 * int_in_count_);
    const auto addr_length = static_cast<uint32_t>(4 * addr_in_count_);
    if (!memory.valid(int_in_address_, in_length) || !memory.valid(addr_in_address_, addr_length))
        return false;
    if (in_length > 0)
        std::memcpy(int_in_bytes_.data(), memory.resolve(int_in_address_, in_length).data(),
                    in_length);
    if (addr_length > 0)
        std::memcpy(addr_in_bytes_.data(), memory.resolve(addr_in_address_, addr_length).data(),
                    addr_length);
    for (int i = 0; i < int_in_count_; ++i)
        int_in_[i] = static_cast<int16_t>(word_at(&int_in_bytes_[2 * i]));
    for (int i = 0; i < addr_in_count_; ++i) addr_in_[i] = far_at(&addr_in_bytes_[4 * i]);
    return true;
}

// Each word on its own, so that the words that are readable are read and each one that is not
// is a fault of its own.
void ServiceCall::decode_word_by_word(machine::Memory& memory) {
    for (int i = 0; i < int_in_count_; ++i)
        int_in_[i] = static_cast<int16_t>(
            memory.read_word(int_in_address_.plus(static_cast<uint16_t>(2 * i)), "int_in"));
    for (int i = 0; i < addr_in_count_; ++i)
        addr_in_[i] =
            memory.read_far(addr_in_address_.plus(static_cast<uint16_t>(4 * i)), "addr_in");
}

bool ServiceCall::repeated_at(machine::Memory& memory, machine::FarAddress block) {
    const bool same =
        whole_ && block == block_ && memory.valid(block, 24) && holds(memory, block, block_bytes_) &&
        memory.valid(control_, 10) && holds(memory, control_, control_bytes_) &&
        holds(memory, int_in_address_, int_in_bytes_, static_cast<uint32_t>(2 * int_in_count_)) &&
        holds(memory, addr_in_address_, addr_in_bytes_, static_cast<uint32_t>(4 * addr_in_count_));
    if (same) int_out_ = {};
    return same;
}

void ServiceCall::write_results(machine::Memory& memory) const {
    if (!valid_) return;
    const int n = std::max(int_out_count_, 1);
    const auto length = static_cast<uint32_t>(2 * n);
    if (memory.valid(int_out_address_, length)) {
        uint8_t* out = memory.resolve(int_out_address_, length).data();
        for (int i = 0; i < n; ++i) {
            out[2 * i] = static_cast<uint8_t>(int_out_[i]);
            out[2 * i + 1] = static_cast<uint8_t>(static_cast<uint16_t>(int_out_[i]) >> 8);
        }
        return;
    }
    for (int i = 0; i < n; ++i)
        memory.write_word(int_out_address_.plus(static_cast<uint16_t>(2 * i)),
                          static_cast<uint16_t>(int_out_[i]), "int_out");
}

}  // namespace desktop
