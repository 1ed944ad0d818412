#pragma once
// The shell's own state: the window on top as last read (never 0 once read: a 0 is stored as
// -1), the one message buffer, and the printing pace's pass counter.
#include <cstdint>

#include "accessory/platform/app_types.h"

extern int16_t top_window;
extern MessageBuffer message_buffer;
extern uint16_t pace_counter;
