#pragma once
// What the machine needs to load a guest program: its data segment (one block of host memory
// holding all of the program's static records, with the image it had when the process started)
// and its entry routine, which runs as the machine's guest task. The program also names the
// records of its data the host may read (its exports), by far address, as it names its entry:
// the host reads them through memory, never through the program's variables.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace machine {

class Machine;

// A record of the program's data segment that the host may read: where it is and how long.
struct GuestExport {
    std::string_view name;
    uint16_t offset = 0;
    uint16_t size = 0;
};

struct GuestProgram {
    std::string name;
    uint16_t data_segment = 0;         // segment number the data block is mapped at
    std::span<uint8_t> data;           // the live data block
    std::span<const uint8_t> initial;  // its image at load time, same size as `data`
    void (*restore)(std::span<uint8_t> data, std::span<const uint8_t> initial) = nullptr;
    void (*entry)(Machine& machine) = nullptr;
    std::vector<GuestExport> exports;

    // The export of that name, or null when the program has none.
    const GuestExport* find_export(std::string_view export_name) const {
        for (const GuestExport& e : exports)
            if (e.name == export_name) return &e;
        return nullptr;
    }
};

}  // namespace machine
