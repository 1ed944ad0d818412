#pragma once
// Records and constants exchanged with the desktop's application services. The desktop has
// the same numbers in desktop/protocol.h; a test holds the two equal.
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

// Service opcodes: row `opcode` of the control table describes the call.
inline constexpr int16_t OP_APP_ATTACH = 10;
inline constexpr int16_t OP_APP_SEND = 12;
inline constexpr int16_t OP_WAIT_TIMER = 24;
inline constexpr int16_t OP_WAIT_EVENTS = 25;
inline constexpr int16_t OP_MENU_ADD_ACCESSORY = 35;
inline constexpr int16_t OP_OBJ_DRAW = 42;
inline constexpr int16_t OP_OBJ_FIND = 43;
inline constexpr int16_t OP_OBJ_OFFSET = 44;
inline constexpr int16_t OP_OBJ_CHANGE = 47;
inline constexpr int16_t OP_ALERT_SHOW = 52;
inline constexpr int16_t OP_BOX_RUBBER = 70;
inline constexpr int16_t OP_BOX_GROW = 73;
inline constexpr int16_t OP_BOX_SHRINK = 74;
inline constexpr int16_t OP_BOX_WATCH = 75;
inline constexpr int16_t OP_CHAR_METRICS = 77;
inline constexpr int16_t OP_MOUSE_FORM = 78;
inline constexpr int16_t OP_MOUSE_STATE = 79;
inline constexpr int16_t OP_FILE_SELECT = 90;
inline constexpr int16_t OP_WIN_CREATE = 100;
inline constexpr int16_t OP_WIN_OPEN = 101;
inline constexpr int16_t OP_WIN_CLOSE = 102;
inline constexpr int16_t OP_WIN_DELETE = 103;
inline constexpr int16_t OP_WIN_GET = 104;
inline constexpr int16_t OP_WIN_SET = 105;
inline constexpr int16_t OP_WIN_UPDATE = 107;
inline constexpr int16_t OP_WIN_CALC = 108;
inline constexpr int16_t OP_OBJ_FIX = 114;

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

// The print request (MSG_PRINT_FILE): the word positions after the message number and the
// sender, the option bits of its printer word (the port 0..2 is the low byte), and how many
// jobs the spooler's queue holds.
inline constexpr int PRINT_WORD_OPTIONS = 2;
inline constexpr int PRINT_WORD_PATH_LENGTH = 3;
inline constexpr int PRINT_WORD_PATH_OFFSET = 4;
inline constexpr int PRINT_WORD_PATH_SEGMENT = 5;
inline constexpr int PRINT_WORD_COPIES = 6;
inline constexpr int PRINT_WORD_DELETE = 7;
inline constexpr int16_t PRINT_PORT_MASK = 0x00ff;
inline constexpr int16_t PRINT_UNFORMATTED = 0x0100;
inline constexpr int16_t PRINT_QUEUE_JOBS = 12;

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
