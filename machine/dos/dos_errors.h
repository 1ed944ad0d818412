#pragma once
// DOS's error codes, returned in AX with the carry flag set.
#include <cstdint>

namespace machine::dos {

inline constexpr uint16_t ERROR_INVALID_FUNCTION = 0x01;
inline constexpr uint16_t ERROR_FILE_NOT_FOUND = 0x02;
inline constexpr uint16_t ERROR_PATH_NOT_FOUND = 0x03;
inline constexpr uint16_t ERROR_TOO_MANY_OPEN_FILES = 0x04;
inline constexpr uint16_t ERROR_ACCESS_DENIED = 0x05;
inline constexpr uint16_t ERROR_INVALID_HANDLE = 0x06;
inline constexpr uint16_t ERROR_INVALID_ACCESS_CODE = 0x0c;
inline constexpr uint16_t ERROR_NO_MORE_FILES = 0x12;

}  // namespace machine::dos
