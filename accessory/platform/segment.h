#pragma once
// The accessory's data segment. Every static record of the accessory is placed in the linker
// section "acc_data" with ACC_DATA, so the whole state is one block that the machine maps as
// the accessory's segment: a record's offset is its distance from the start of the block, and
// a fresh load is a copy of the block's initial image. Segment records are defined in .cpp
// files only, constinit, never const, inline or template (those would leave the section).
#include <cstddef>
#include <cstdint>
#include <span>

#include "accessory/platform/far.h"

#define ACC_DATA __attribute__((section("acc_data")))

// The segment number the machine maps the data block at.
inline constexpr uint16_t ACC_DATA_SEGMENT = 0x1000;

// The linker defines these around a section whose name is a C identifier.
extern "C" uint8_t __start_acc_data[];
extern "C" uint8_t __stop_acc_data[];

std::span<uint8_t> acc_data_block();
// The far address of a record in the data segment; a pointer outside it gives 0:0. Inline:
// every service call takes a few.
inline FarAddr far_of(const void* record) {
    const auto* p = static_cast<const uint8_t*>(record);
    if (p < __start_acc_data || p >= __stop_acc_data) return FAR_NULL;
    return {static_cast<uint16_t>(p - __start_acc_data), ACC_DATA_SEGMENT};
}
// The host pointer of a far address into the data segment, or null when it is not inside.
void* near_of(FarAddr address, uint16_t length);
