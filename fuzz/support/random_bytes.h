#pragma once
// Building a replay input: the same stream of decisions FuzzInput reads, written from a
// seeded generator.
#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

namespace fuzz {

class RandomBytes {
  public:
    explicit RandomBytes(std::mt19937_64& random) : random_(random) {}

    uint64_t below(uint64_t n) { return n == 0 ? 0 : random_() % n; }
    void u8(uint8_t v) { bytes_.push_back(v); }
    void u16(uint16_t v) { u8(static_cast<uint8_t>(v)), u8(static_cast<uint8_t>(v >> 8)); }
    void any_u8() { u8(static_cast<uint8_t>(random_())); }
    void any_u16() { u16(static_cast<uint16_t>(random_())); }
    void text(std::string_view s) {
        for (char c : s) u8(static_cast<uint8_t>(c));
    }
    std::vector<uint8_t>& bytes() { return bytes_; }

  private:
    std::mt19937_64& random_;
    std::vector<uint8_t> bytes_;
};

}  // namespace fuzz
