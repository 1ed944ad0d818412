#include "accessory/platform/segment.h"

// The linker defines these around a section whose name is a C identifier.
extern "C" uint8_t __start_acc_data[];
extern "C" uint8_t __stop_acc_data[];

// Keeps the section present even in a program that has no other record in it.
ACC_DATA constinit uint8_t acc_data_anchor = 0;

std::span<uint8_t> acc_data_block() {
    return {__start_acc_data, static_cast<std::size_t>(__stop_acc_data - __start_acc_data)};
}

FarAddr far_of(const void* record) {
    const auto* p = static_cast<const uint8_t*>(record);
    if (p < __start_acc_data || p >= __stop_acc_data) return FAR_NULL;
    return {static_cast<uint16_t>(p - __start_acc_data), ACC_DATA_SEGMENT};
}

void* near_of(FarAddr address, uint16_t length) {
    const auto block = acc_data_block();
    if (address.segment != ACC_DATA_SEGMENT) return nullptr;
    if (std::size_t{address.offset} + length > block.size()) return nullptr;
    return block.data() + address.offset;
}
