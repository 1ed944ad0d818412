/*
 * Decodes a guest's parameter block into counts, words and addresses, tells whether a later call
 * repeats it, and writes the results back. Construction follows the block to its control record,
 * then reads the input arrays as whole spans, or item by item when either span is not fully
 * readable. The raw bytes of whole spans are kept with their host addresses, and a repeat is found
 * by comparing the two, which is possible only while the memory's layout number is unchanged.
 * Results go out in one copy, or word by word through checked writes.
 */
#include "desktop/service_call.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace desktop {

namespace {

// Relaxed order is enough, as only the uniqueness of the number matters. The first decoding gets
// 1.
std::atomic<uint64_t> decodings{0};

// The counts come from the guest and bound the loops over fixed arrays: -1 becomes 0, and 20 input
// words become 16.
int clamp_count(int16_t n, int most) {
    return std::clamp<int>(n, 0, most);
}

uint16_t word_at(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

machine::FarAddress far_at(const uint8_t* bytes) {
    return {word_at(bytes), word_at(bytes + 2)};
}

// Whether the memory at `host` still holds the first `length` of `bytes`, a whole number of
// UNIT-byte items. Compared at lengths the compiler knows: the whole array at once, or item by
// item.
template <std::size_t UNIT, std::size_t N>
bool holds(const uint8_t* host, const std::array<uint8_t, N>& bytes, uint32_t length) {
    if (length == N) return std::memcmp(host, bytes.data(), N) == 0;
    // A length of 0 compares nothing and counts as equal, without touching `host`.
    for (uint32_t at = 0; at < length; at += UNIT)
        if (std::memcmp(host + at, bytes.data() + at, UNIT) != 0) return false;
    return true;
}

}  // namespace

ServiceCall::ServiceCall(machine::Memory& memory, machine::FarAddress block)
    : block_(block),
      decoding_(decodings.fetch_add(1, std::memory_order_relaxed) + 1),
      layout_(memory.layout()) {
    // The check covers 24 bytes though only the first 20 are kept and decoded, so a block whose
    // last four cannot be read is refused too. An early return here or below leaves valid_ and
    // whole_ false: no results are written then, and no call counts as a repeat.
    if (!memory.valid(block, 24)) {
        memory.resolve(block, 24, "parameter block");  // records the fault
        return;
    }
    block_host_ = memory.resolve(block, BLOCK_BYTES).data();
    std::memcpy(block_bytes_.data(), block_host_, BLOCK_BYTES);
    control_ = far_at(&block_bytes_[0]);
    global_ = far_at(&block_bytes_[4]);
    int_in_address_ = far_at(&block_bytes_[8]);
    int_out_address_ = far_at(&block_bytes_[12]);
    addr_in_address_ = far_at(&block_bytes_[16]);
    if (!memory.valid(control_, 10)) {
        memory.resolve(control_, 10, "control record");
        return;
    }
    control_host_ = memory.resolve(control_, CONTROL_BYTES).data();
    std::memcpy(control_bytes_.data(), control_host_, CONTROL_BYTES);
    opcode_ = static_cast<int16_t>(word_at(&control_bytes_[0]));
    int_in_count_ = clamp_count(static_cast<int16_t>(word_at(&control_bytes_[2])), INT_IN_WORDS);
    int_out_count_ = clamp_count(static_cast<int16_t>(word_at(&control_bytes_[4])), INT_OUT_WORDS);
    addr_in_count_ = clamp_count(static_cast<int16_t>(word_at(&control_bytes_[6])), ADDR_IN_COUNT);
    whole_ = decode_from_spans(memory);
    if (!whole_) decode_word_by_word(memory);
    // Result 0 is written even for a count of 0, so the range is at least 2 bytes; seven results
    // take 14.
    const auto out_length = static_cast<uint32_t>(2 * std::max(int_out_count_, 1));
    if (memory.valid(int_out_address_, out_length))
        int_out_host_ = memory.resolve(int_out_address_, out_length).data();
    wait_shape_ = whole_ && int_in_count_ == INT_IN_WORDS && addr_in_count_ == 1 &&
                  int_out_count_ == INT_OUT_WORDS && int_out_host_ != nullptr;
    valid_ = true;
}

bool ServiceCall::decode_from_spans(machine::Memory& memory) {
    const auto in_length = static_cast<uint32_t>(2 * int_in_count_);
    const auto addr_length = static_cast<uint32_t>(4 * addr_in_count_);
    // Both ranges are tested before either is read, so a refusal leaves nothing half decoded for
    // the word-by-word pass.
    if (!memory.valid(int_in_address_, in_length) || !memory.valid(addr_in_address_, addr_length))
        return false;
    int_in_host_ = memory.resolve(int_in_address_, in_length).data();
    addr_in_host_ = memory.resolve(addr_in_address_, addr_length).data();
    if (in_length > 0) std::memcpy(int_in_bytes_.data(), int_in_host_, in_length);
    if (addr_length > 0) std::memcpy(addr_in_bytes_.data(), addr_in_host_, addr_length);
    for (int i = 0; i < int_in_count_; ++i)
        int_in_[i] = static_cast<int16_t>(word_at(&int_in_bytes_[2 * i]));
    for (int i = 0; i < addr_in_count_; ++i) addr_in_[i] = far_at(&addr_in_bytes_[4 * i]);
    return true;
}

// Each word on its own, so that the words that are readable are read and each one that is not
// is a fault of its own.
void ServiceCall::decode_word_by_word(machine::Memory& memory) {
    // No raw bytes are kept on this path and whole_ stays false, so repeated_at never matches such
    // a decoding.
    for (int i = 0; i < int_in_count_; ++i)
        int_in_[i] = static_cast<int16_t>(
            memory.read_word(int_in_address_.plus(static_cast<uint16_t>(2 * i)), "int_in"));
    for (int i = 0; i < addr_in_count_; ++i)
        addr_in_[i] =
            memory.read_far(addr_in_address_.plus(static_cast<uint16_t>(4 * i)), "addr_in");
}

bool ServiceCall::repeated_at(const machine::Memory& memory, machine::FarAddress block) {
    // The order matters on both branches: the flag and the layout are tested before any host
    // pointer is followed, since the pointers may be null without the first and stale without the
    // second.
    const bool same =
        wait_shape_
            ? repeats_wait_at(memory, block)
            : whole_ && block == block_ && memory.layout() == layout_ &&
                  holds<BLOCK_BYTES>(block_host_, block_bytes_, BLOCK_BYTES) &&
                  holds<CONTROL_BYTES>(control_host_, control_bytes_, CONTROL_BYTES) &&
                  holds<2>(int_in_host_, int_in_bytes_, static_cast<uint32_t>(2 * int_in_count_)) &&
                  holds<4>(addr_in_host_, addr_in_bytes_,
                           static_cast<uint32_t>(4 * addr_in_count_));
    if (same) int_out_bytes_ = {};
    return same;
}

void ServiceCall::write_results_checked(machine::Memory& memory) const {
    if (!valid_) return;
    const int n = std::max(int_out_count_, 1);
    // After a change of layout the kept host pointer may no longer lie behind int_out, so the
    // guest address is used again, word by word.
    if (!int_out_host_ || memory.layout() != layout_) return write_word_by_word(memory, n);
    std::memcpy(int_out_host_, int_out_bytes_.data(), static_cast<std::size_t>(2 * n));
}

// Each word on its own, so that each one that is not memory is a fault of its own.
void ServiceCall::write_word_by_word(machine::Memory& memory, int n) const {
    for (int i = 0; i < n; ++i)
        memory.write_word(int_out_address_.plus(static_cast<uint16_t>(2 * i)),
                          word_at(&int_out_bytes_[2 * i]), "int_out");
}

}  // namespace desktop
