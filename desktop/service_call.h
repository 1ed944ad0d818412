#pragma once
// One call of the application services, decoded from machine memory: the parameter block at
// ES:BX, its control record, and the input words and addresses the record counts. Results are
// collected here and written back to int_out when the call completes. Every read goes through
// the machine's checked memory, so a bad address gives zeros and a recorded fault.
//
// A call keeps the bytes it was decoded from and where they lie in host memory, so that the
// same call made again (a guest that polls) can be answered from this decoding once those
// bytes are found unchanged, without resolving any address again while the memory's layout
// stays the same.
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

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
    // A number of its own for each decoding, so that what was read from one can be known
    // again while the same call is repeated.
    uint64_t decoding() const { return decoding_; }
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
        if (i < 0 || i >= INT_OUT_WORDS) return;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&int_out_bytes_[2 * i], &value, 2);  // one store, as int_out holds it
        } else {
            int_out_bytes_[2 * i] = static_cast<uint8_t>(value);
            int_out_bytes_[2 * i + 1] = static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8);
        }
    }
    // Writes the result words the control record asks for (at least o0) to int_out. Inline
    // for the common case, all of int_out in memory laid out as at the decoding.
    [[gnu::always_inline]] void write_results(machine::Memory& memory) const {
        if (valid_ && int_out_host_ && int_out_count_ == INT_OUT_WORDS &&
            memory.layout() == layout_) [[likely]] {
            std::memcpy(int_out_host_, int_out_bytes_.data(), sizeof int_out_bytes_);
            return;
        }
        write_results_checked(memory);
    }

    // Whether a call with its block at `block` is this one again: the memory is laid out as
    // it was and every byte this decoding was read from is unchanged (a decoding that met a
    // fault never is). Then the results are cleared, as a fresh decoding would have them.
    bool repeated_at(const machine::Memory& memory, machine::FarAddress block);
    // The same for a call of the multi-event wait's shape (sixteen input words, one address,
    // seven results), compared at lengths the compiler knows: the poll of a printing guest,
    // made again thousands of times a second. The results are left as they were. repeated_at
    // asks this for every call of that shape, so the two never disagree.
    bool repeats_wait_at(const machine::Memory& memory, machine::FarAddress block) const {
        return wait_shape_ && block == block_ && memory.layout() == layout_ &&
               same<BLOCK_BYTES>(block_host_, block_bytes_.data()) &&
               same<CONTROL_BYTES>(control_host_, control_bytes_.data()) &&
               same<2 * INT_IN_WORDS>(int_in_host_, int_in_bytes_.data()) &&
               same<4>(addr_in_host_, addr_in_bytes_.data());
    }
    void clear_results() { int_out_bytes_ = {}; }

  private:
    // Whether N bytes are equal, compared a machine word at a time (memcmp of some lengths is
    // a library call).
    template <std::size_t N>
    static bool same(const uint8_t* a, const uint8_t* b) {
        uint64_t differ = 0;
        std::size_t at = 0;
        for (; at + 8 <= N; at += 8) differ |= word<uint64_t>(a + at) ^ word<uint64_t>(b + at);
        if constexpr (N % 8 >= 4) {
            differ |= word<uint32_t>(a + at) ^ word<uint32_t>(b + at);
            at += 4;
        }
        for (; at < N; ++at) differ |= a[at] ^ b[at];
        return differ == 0;
    }
    template <class Word>
    static Word word(const uint8_t* p) {
        Word w;
        std::memcpy(&w, p, sizeof w);
        return w;
    }

    // The raw bytes behind the decoding: the block's five addresses, the control record's four
    // counts, and the input words and addresses.
    static constexpr int BLOCK_BYTES = 20, CONTROL_BYTES = 8;
    bool decode_from_spans(machine::Memory& memory);
    void decode_word_by_word(machine::Memory& memory);
    [[gnu::noinline]] void write_results_checked(machine::Memory& memory) const;
    void write_word_by_word(machine::Memory& memory, int n) const;

    machine::FarAddress block_;
    uint64_t decoding_ = 0;
    bool valid_ = false;
    bool whole_ = false;       // decoded from whole, readable ranges: may be answered again
    bool wait_shape_ = false;  // whole, with the counts repeats_wait_at compares
    uint64_t layout_ = 0;      // the memory's layout at the decoding; the host pointers hold in it
    const uint8_t *block_host_ = nullptr, *control_host_ = nullptr, *int_in_host_ = nullptr,
                  *addr_in_host_ = nullptr;
    uint8_t* int_out_host_ = nullptr;  // null when int_out is not all memory
    int16_t opcode_ = -1;
    int int_in_count_ = 0, int_out_count_ = 0, addr_in_count_ = 0;
    machine::FarAddress control_{}, global_{}, int_in_address_{}, int_out_address_{},
        addr_in_address_{};
    std::array<uint8_t, BLOCK_BYTES> block_bytes_{};
    std::array<uint8_t, CONTROL_BYTES> control_bytes_{};
    std::array<uint8_t, 2 * INT_IN_WORDS> int_in_bytes_{};
    std::array<uint8_t, 4 * ADDR_IN_COUNT> addr_in_bytes_{};
    std::array<int16_t, INT_IN_WORDS> int_in_{};
    std::array<uint8_t, 2 * INT_OUT_WORDS> int_out_bytes_{};  // as int_out holds them
    std::array<machine::FarAddress, ADDR_IN_COUNT> addr_in_{};
};

}  // namespace desktop
