#pragma once
// The machine's memory as a table of segments. Each segment number maps to one host block with
// a limit; every access through a far address is checked against that block and a bad one
// (unknown segment, range past the limit) is refused, recorded as a fault and never performed.
// Segment 0 is low memory: the interrupt vector table and the BIOS data area.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "machine/far_address.h"
#include "machine/fault_log.h"

namespace machine {

inline constexpr uint16_t LOW_MEMORY_SEGMENT = 0;
inline constexpr uint32_t LOW_MEMORY_SIZE = 0x600;  // IVT (0x400) and BIOS data area

// The most a segment holds: offsets are 16-bit.
inline constexpr uint32_t SEGMENT_BYTES = 0x10000;

class Memory {
  public:
    explicit Memory(FaultLog& faults);
    Memory(const Memory&) = delete;
    Memory& operator=(const Memory&) = delete;

    // Maps `segment` to a host block that outlives the mapping. A block larger than 64 KiB is
    // cut to 64 KiB, since offsets are 16-bit.
    void map(uint16_t segment, std::span<uint8_t> block, std::string name);
    // Maps `segment` to a block of `size` zero bytes owned by the memory.
    std::span<uint8_t> map_owned(uint16_t segment, uint32_t size, std::string name);
    void unmap(uint16_t segment);
    bool is_mapped(uint16_t segment) const { return find(segment) != nullptr; }
    // A segment number that is not mapped yet, at or above `from`.
    uint16_t free_segment(uint16_t from) const;
    // Changes whenever a segment is mapped or unmapped: host bytes resolved while it stays
    // the same are still the same memory, with the same limits.
    uint64_t layout() const { return layout_; }

    // The host bytes of [address, address + length), or an empty span and a recorded fault.
    // A length of 0 resolves to an empty span at a valid address without a fault.
    std::span<uint8_t> resolve(FarAddress address, uint32_t length, const char* purpose = "") {
        const Segment* s = find(address.segment);
        if (s && uint32_t{address.offset} + length <= s->block.size()) [[likely]]
            return {s->block.data() + address.offset, length};
        return refuse(address, length, purpose);
    }
    bool valid(FarAddress address, uint32_t length) const {
        const Segment* s = find(address.segment);
        return s && uint32_t{address.offset} + length <= s->block.size();
    }
    // The host bytes of [address, address + length), or an empty span; nothing is recorded.
    std::span<uint8_t> view(FarAddress address, uint32_t length) const {
        const Segment* s = find(address.segment);
        if (s && uint32_t{address.offset} + length <= s->block.size())
            return {s->block.data() + address.offset, length};
        return {};
    }

    bool read(FarAddress address, std::span<uint8_t> out, const char* purpose = "");
    bool write(FarAddress address, std::span<const uint8_t> in, const char* purpose = "");
    bool copy(FarAddress destination, FarAddress source, uint32_t length);

    // Word access, little-endian. A failed read gives 0 (and a recorded fault).
    uint16_t read_word(FarAddress address, const char* purpose = "") {
        const auto b = resolve(address, 2, purpose);
        return b.empty() ? 0 : static_cast<uint16_t>(b[0] | (b[1] << 8));
    }
    bool write_word(FarAddress address, uint16_t value, const char* purpose = "") {
        const auto b = resolve(address, 2, purpose);
        if (b.empty()) return false;
        b[0] = static_cast<uint8_t>(value);
        b[1] = static_cast<uint8_t>(value >> 8);
        return true;
    }
    uint8_t read_byte(FarAddress address, const char* purpose = "") {
        const auto b = resolve(address, 1, purpose);
        return b.empty() ? 0 : b[0];
    }
    bool write_byte(FarAddress address, uint8_t value, const char* purpose = "") {
        const auto b = resolve(address, 1, purpose);
        if (b.empty()) return false;
        b[0] = value;
        return true;
    }
    FarAddress read_far(FarAddress address, const char* purpose = "") {
        const auto b = resolve(address, 4, purpose);
        if (b.empty()) return {};
        return {static_cast<uint16_t>(b[0] | (b[1] << 8)),
                static_cast<uint16_t>(b[2] | (b[3] << 8))};
    }
    bool write_far(FarAddress address, FarAddress value, const char* purpose = "") {
        const auto b = resolve(address, 4, purpose);
        if (b.empty()) return false;
        b[0] = static_cast<uint8_t>(value.offset);
        b[1] = static_cast<uint8_t>(value.offset >> 8);
        b[2] = static_cast<uint8_t>(value.segment);
        b[3] = static_cast<uint8_t>(value.segment >> 8);
        return true;
    }

    // A zero-terminated text of at most `max_length` bytes (terminator excluded). Reading stops
    // at the end of the segment; `terminated` tells whether a zero was found.
    struct Text {
        std::string text;
        bool terminated = false;
    };
    Text read_text(FarAddress address, uint32_t max_length, const char* purpose = "");

    FaultLog& faults() { return faults_; }

  private:
    struct Segment {
        uint16_t number = 0;
        std::span<uint8_t> block;
        std::string name;
        std::vector<uint8_t> owned;
    };
    // A machine maps a handful of segments, the busiest first (low memory, then the guest's
    // data), so a look-up is a short scan.
    const Segment* find(uint16_t number) const {
        for (const Segment& s : segments_)
            if (s.number == number) return &s;
        return nullptr;
    }
    Segment& place(uint16_t number);
    // Records why [address, address + length) is not memory; an empty span.
    std::span<uint8_t> refuse(FarAddress address, uint32_t length, const char* purpose);

    FaultLog& faults_;
    std::vector<Segment> segments_;
    uint64_t layout_ = 0;
};

}  // namespace machine
