#pragma once
// Reading a fuzz input as a stream of small decisions: each read takes the next bytes, and an
// input that has run out reads as zeros, so every byte string is a valid input.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

class FuzzInput {
  public:
    FuzzInput(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return at_ >= size_; }
    std::size_t left() const { return at_ < size_ ? size_ - at_ : 0; }
    uint8_t u8() { return at_ < size_ ? data_[at_++] : 0; }
    uint16_t u16() {
        const uint16_t low = u8();
        return static_cast<uint16_t>(low | u8() << 8);
    }
    int16_t i16() { return static_cast<int16_t>(u16()); }
    // Up to `most` bytes, fewer when the input ends first.
    std::string bytes(std::size_t most) {
        std::string out;
        while (out.size() < most && !empty()) out.push_back(static_cast<char>(u8()));
        return out;
    }

  private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

}  // namespace fuzz
