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

std::span<uint8_t> acc_data_block();
// The far address of a record in the data segment; a pointer outside it gives 0:0.
FarAddr far_of(const void* record);
// The host pointer of a far address into the data segment, or null when it is not inside.
void* near_of(FarAddr address, uint16_t length);
