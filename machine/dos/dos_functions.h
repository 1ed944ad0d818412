#pragma once
// The DOS functions interrupt 0x21 serves, by their number in AH. Any other number answers
// "invalid function".
#include <cstdint>

namespace machine::dos {

inline constexpr uint8_t DOS_DISPLAY_CHAR = 0x02;
inline constexpr uint8_t DOS_CURRENT_DRIVE = 0x19;
inline constexpr uint8_t DOS_SET_DTA = 0x1a;
inline constexpr uint8_t DOS_GET_DATE = 0x2a;
inline constexpr uint8_t DOS_SET_DATE = 0x2b;
inline constexpr uint8_t DOS_GET_TIME = 0x2c;
inline constexpr uint8_t DOS_SET_TIME = 0x2d;
inline constexpr uint8_t DOS_GET_DTA = 0x2f;
inline constexpr uint8_t DOS_OPEN = 0x3d;
inline constexpr uint8_t DOS_CLOSE = 0x3e;
inline constexpr uint8_t DOS_READ = 0x3f;
inline constexpr uint8_t DOS_DELETE = 0x41;
inline constexpr uint8_t DOS_SEEK = 0x42;
inline constexpr uint8_t DOS_FIND_FIRST = 0x4e;

}  // namespace machine::dos
