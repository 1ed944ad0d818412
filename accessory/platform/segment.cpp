#include "accessory/platform/segment.h"

// Keeps the section present even in a program that has no other record in it.
ACC_DATA constinit uint8_t acc_data_anchor = 0;

std::span<uint8_t> acc_data_block() {
    return {__start_acc_data, static_cast<std::size_t>(__stop_acc_data - __start_acc_data)};
}

void* near_of(FarAddr address, uint16_t length) {
    const auto block = acc_data_block();
    if (address.segment != ACC_DATA_SEGMENT) return nullptr;
    if (std::size_t{address.offset} + length > block.size()) return nullptr;
    return block.data() + address.offset;
}
