#include "machine/memory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace machine {

namespace {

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

void Memory::map(uint16_t segment, std::span<uint8_t> block, std::string name) {
    if (block.size() > 0x10000) block = block.first(0x10000);
    segments_[segment] = Segment{block, std::move(name), {}};
}

std::span<uint8_t> Memory::map_owned(uint16_t segment, uint32_t size, std::string name) {
    Segment s;
    s.owned.assign(std::min<uint32_t>(size, 0x10000), 0);
    s.name = std::move(name);
    auto& placed = segments_[segment] = std::move(s);
    placed.block = placed.owned;
    return placed.block;
}

void Memory::unmap(uint16_t segment) { segments_.erase(segment); }

uint16_t Memory::free_segment(uint16_t from) const {
    uint16_t s = from;
    while (segments_.contains(s)) ++s;
    return s;
}

bool Memory::valid(FarAddress a, uint32_t length) const {
    auto it = segments_.find(a.segment);
    if (it == segments_.end()) return false;
    return uint32_t{a.offset} + length <= it->second.block.size();
}

std::span<uint8_t> Memory::resolve(FarAddress a, uint32_t length, const char* purpose) {
    auto it = segments_.find(a.segment);
    if (it == segments_.end()) {
        faults_.record("memory", "unknown segment at " + describe(a, length, purpose));
        return {};
    }
    auto block = it->second.block;
    if (uint32_t{a.offset} + length > block.size()) {
        faults_.record("memory", "beyond the limit of " + it->second.name + " at " +
                                     describe(a, length, purpose));
        return {};
    }
    return block.subspan(a.offset, length);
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
    if (from.size() != length || to.size() != length) return false;
    if (length) std::memmove(to.data(), from.data(), length);
    return true;
}

uint16_t Memory::read_word(FarAddress a, const char* purpose) {
    uint8_t b[2] = {};
    if (!read(a, b, purpose)) return 0;
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

bool Memory::write_word(FarAddress a, uint16_t value, const char* purpose) {
    const uint8_t b[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    return write(a, b, purpose);
}

uint8_t Memory::read_byte(FarAddress a, const char* purpose) {
    uint8_t b[1] = {};
    read(a, b, purpose);
    return b[0];
}

bool Memory::write_byte(FarAddress a, uint8_t value, const char* purpose) {
    const uint8_t b[1] = {value};
    return write(a, b, purpose);
}

FarAddress Memory::read_far(FarAddress a, const char* purpose) {
    uint8_t b[4] = {};
    if (!read(a, b, purpose)) return {};
    return {static_cast<uint16_t>(b[0] | (b[1] << 8)), static_cast<uint16_t>(b[2] | (b[3] << 8))};
}

bool Memory::write_far(FarAddress a, FarAddress value, const char* purpose) {
    const uint8_t b[4] = {static_cast<uint8_t>(value.offset), static_cast<uint8_t>(value.offset >> 8),
                          static_cast<uint8_t>(value.segment),
                          static_cast<uint8_t>(value.segment >> 8)};
    return write(a, b, purpose);
}

Memory::Text Memory::read_text(FarAddress a, uint32_t max_length, const char* purpose) {
    Text result;
    auto it = segments_.find(a.segment);
    if (it == segments_.end() || a.offset >= it->second.block.size()) {
        resolve(a, 1, purpose);  // records the fault
        return result;
    }
    auto rest = it->second.block.subspan(a.offset);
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
