/*
 * Maps, unmaps and bounds-checks the segments that far addresses refer to. Both ways of mapping go
 * through place(), which bumps layout_ so that holders of host spans can notice the change. Reads,
 * writes and copies go through resolve(), which ends in refuse() for a bad range, so the fault is
 * recorded before the caller sees an empty span. Only then are bytes moved.
 */
#include "machine/memory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace machine {

namespace {

// Word access at the last low-memory byte, for example, is described as "0000:05FF+2", with the
// purpose in brackets if there is one.
std::string describe(FarAddress a, uint32_t length, const char* purpose) {
    char text[96];
    std::snprintf(text, sizeof text, "%04X:%04X+%u", a.segment, a.offset, length);
    std::string s = text;
    if (purpose && *purpose) s += std::string(" (") + purpose + ")";
    return s;
}

}  // namespace

Memory::Memory(FaultLog& faults) : faults_(faults) {
    map_owned(LOW_MEMORY_SEGMENT, LOW_MEMORY_SIZE, "low memory");
}

// A number already in the table keeps its slot, so look-up order is stable, but its old owned
// bytes are freed. The returned reference lasts only until the table next changes.
Memory::Segment& Memory::place(uint16_t number) {
    ++layout_;
    for (Segment& s : segments_)
        if (s.number == number) return s = Segment{number, {}, {}, {}};
    return segments_.emplace_back(Segment{number, {}, {}, {}});
}

void Memory::map(uint16_t segment, std::span<uint8_t> block, std::string name) {
    if (block.size() > SEGMENT_BYTES) block = block.first(SEGMENT_BYTES);
    Segment& s = place(segment);
    s.block = block;
    s.name = std::move(name);
}

std::span<uint8_t> Memory::map_owned(uint16_t segment, uint32_t size, std::string name) {
    Segment& s = place(segment);
    s.owned.assign(std::min<uint32_t>(size, SEGMENT_BYTES), 0);
    s.name = std::move(name);
    // The span points into the vector's heap buffer, which stays put when the table grows and
    // moves its entries.
    s.block = s.owned;
    return s.block;
}

void Memory::unmap(uint16_t segment) {
    ++layout_;
    std::erase_if(segments_, [segment](const Segment& s) { return s.number == segment; });
}

uint16_t Memory::free_segment(uint16_t from) const {
    // Nothing is reserved: the same number comes back until it is mapped. With 0x40 and 0x41
    // mapped, from 0x40 gives 0x42.
    uint16_t s = from;
    while (find(s)) ++s;
    return s;
}

std::span<uint8_t> Memory::refuse(FarAddress a, uint32_t length, const char* purpose) {
    const Segment* s = find(a.segment);
    if (!s) {
        faults_.record("memory", "unknown segment at " + describe(a, length, purpose));
    } else {
        faults_.record("memory",
                       "beyond the limit of " + s->name + " at " + describe(a, length, purpose));
    }
    return {};
}

bool Memory::read(FarAddress a, std::span<uint8_t> out, const char* purpose) {
    auto bytes = resolve(a, static_cast<uint32_t>(out.size()), purpose);
    if (bytes.size() != out.size()) return false;
    if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size());
    return true;
}

bool Memory::write(FarAddress a, std::span<const uint8_t> in, const char* purpose) {
    auto bytes = resolve(a, static_cast<uint32_t>(in.size()), purpose);
    if (bytes.size() != in.size()) return false;
    if (!in.empty()) std::memcpy(bytes.data(), in.data(), in.size());
    return true;
}

bool Memory::copy(FarAddress destination, FarAddress source, uint32_t length) {
    auto from = resolve(source, length, "copy source");
    auto to = resolve(destination, length, "copy destination");
    // Both ends are resolved before this test, so one bad end leaves the destination untouched.
    if (from.size() != length || to.size() != length) return false;
    // The two ranges may overlap in one segment, hence memmove.
    if (length) std::memmove(to.data(), from.data(), length);
    return true;
}

Memory::Text Memory::read_text(FarAddress a, uint32_t max_length, const char* purpose) {
    Text result;
    const Segment* s = find(a.segment);
    if (!s || a.offset >= s->block.size()) {
        resolve(a, 1, purpose);  // records the fault
        return result;
    }
    auto rest = s->block.subspan(a.offset);
    // One byte beyond the maximum is examined, to find a terminator right after a text of full
    // length. With a maximum of 3, "ABC" and a zero is terminated; "ABCD" gives "ABC", not
    // terminated.
    const std::size_t limit = std::min<std::size_t>(rest.size(), std::size_t{max_length} + 1);
    for (std::size_t i = 0; i < limit; ++i) {
        if (rest[i] == 0) {
            result.terminated = true;
            return result;
        }
        if (i == max_length) break;
        result.text.push_back(static_cast<char>(rest[i]));
    }
    return result;
}

}  // namespace machine
