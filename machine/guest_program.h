#pragma once
// What the machine needs to load a guest program: its data segment (one block of host memory
// holding all of the program's static records, with the image it had when the process started)
// and its entry routine, which runs as the machine's guest task.
#include <cstdint>
#include <span>
#include <string>

namespace machine {

class Machine;

struct GuestProgram {
    std::string name;
    uint16_t data_segment = 0;         // segment number the data block is mapped at
    std::span<uint8_t> data;           // the live data block
    std::span<const uint8_t> initial;  // its image at load time, same size as `data`
    void (*restore)(std::span<uint8_t> data, std::span<const uint8_t> initial) = nullptr;
    void (*entry)(Machine& machine) = nullptr;
};

}  // namespace machine
