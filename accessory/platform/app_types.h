#pragma once
// Records and constants exchanged with the desktop's application services.
#include <cstddef>
#include <cstdint>

struct Rect {
    int16_t x, y, w, h;
};
static_assert(sizeof(Rect) == 8);

// Eight words delivered by the multi-event wait: code, sender, then by message.
struct MessageBuffer {
    int16_t word[8];
};
static_assert(sizeof(MessageBuffer) == 16);

// Event flags of wait_events.
inline constexpr int16_t EV_KEY = 0x01;
inline constexpr int16_t EV_BUTTON = 0x02;
inline constexpr int16_t EV_MESSAGE = 0x10;
inline constexpr int16_t EV_TIMER = 0x20;

// Desktop messages.
inline constexpr int16_t MSG_REDRAW = 20;
inline constexpr int16_t MSG_TOPPED = 21;
inline constexpr int16_t MSG_CLOSED = 22;
inline constexpr int16_t MSG_MOVED = 28;
inline constexpr int16_t MSG_ACC_OPEN = 40;
inline constexpr int16_t MSG_ACC_CLOSE = 41;
inline constexpr int16_t MSG_PRINT_FILE = 100;
inline constexpr int16_t MSG_PRINT_ACK = 101;

// Window fields of win_get and win_set.
inline constexpr int16_t WIN_TITLE = 2;
inline constexpr int16_t WIN_WORK_AREA = 4;
inline constexpr int16_t WIN_OUTER = 5;
inline constexpr int16_t WIN_TOP = 10;
inline constexpr int16_t WIN_FIRST_RECT = 11;
inline constexpr int16_t WIN_NEXT_RECT = 12;

// Window kind bits.
inline constexpr int16_t WIN_HAS_TITLE = 0x01;
inline constexpr int16_t WIN_HAS_CLOSER = 0x02;
inline constexpr int16_t WIN_HAS_MOVER = 0x08;
inline constexpr int16_t TOOL_WINDOW_KIND = WIN_HAS_TITLE | WIN_HAS_CLOSER | WIN_HAS_MOVER;

inline constexpr int16_t WCALC_OUTER = 0;
inline constexpr int16_t WCALC_WORK = 1;

inline constexpr int16_t UPDATE_BEGIN = 1;
inline constexpr int16_t UPDATE_END = 0;

inline constexpr int16_t MOUSE_ARROW = 0;
inline constexpr int16_t MOUSE_BUSY = 2;
inline constexpr int16_t MOUSE_HIDE = 256;
inline constexpr int16_t MOUSE_SHOW = 257;
