// The program's entry point and its description for the machine's loader.
#include "accessory/accessory.h"

#include <algorithm>
#include <vector>

#include "accessory/platform/cpu_bind.h"
#include "accessory/platform/segment.h"
#include "accessory/shell/accessory_main.h"
#include "accessory/spooler/spooler.h"

namespace {

// Byte by byte and unchecked: the block may hold the sanitizer's red zones between records.
__attribute__((no_sanitize("address"))) void acc_copy_block(volatile uint8_t* to,
                                                            const volatile uint8_t* from,
                                                            std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
}

// The data segment as it was when the process started, before any code ran in it.
const std::vector<uint8_t> acc_initial_image = [] {
    const auto block = acc_data_block();
    std::vector<uint8_t> image(block.size());
    acc_copy_block(image.data(), block.data(), block.size());
    return image;
}();

void acc_restore(std::span<uint8_t> data, std::span<const uint8_t> initial) {
    acc_copy_block(data.data(), initial.data(), std::min(data.size(), initial.size()));
}

void acc_entry(machine::Machine& machine) {
    cpu_bind(&machine);
    accessory_main();
}

}  // namespace

machine::GuestProgram accessory_program() {
    machine::GuestProgram program;
    program.name = "accessory";
    program.data_segment = ACC_DATA_SEGMENT;
    program.data = acc_data_block();
    program.initial = acc_initial_image;
    program.restore = acc_restore;
    program.entry = acc_entry;
    // What the host may read: the spooler's queue.
    SpoolExport queue[SPOOL_EXPORTS] = {};
    spool_exports(queue);
    for (const SpoolExport& e : queue)
        if (e.name != nullptr) program.exports.push_back({e.name, e.offset, e.size});
    return program;
}
