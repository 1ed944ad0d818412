#pragma once
// Far addresses into the accessory's own data segment. Under g++'s ASan that segment holds red
// zones between its records (-fsanitize-sections), and the machine's reads of them on behalf
// of another application are reported although the segment is plain memory to the machine;
// the fuzz targets point there only in builds without those red zones (clang's, and builds
// without ASan).
#include <cstdint>

#include "accessory/platform/segment.h"

namespace fuzz {

#if defined(__clang__) || !defined(__SANITIZE_ADDRESS__)
inline constexpr bool POINT_INTO_ACCESSORY = true;
#else
inline constexpr bool POINT_INTO_ACCESSORY = false;
#endif

// `segment`, or `instead` where the build cannot point into the accessory's data.
constexpr uint16_t reachable_segment(uint16_t segment, uint16_t instead) {
    return segment == ACC_DATA_SEGMENT && !POINT_INTO_ACCESSORY ? instead : segment;
}

}  // namespace fuzz
