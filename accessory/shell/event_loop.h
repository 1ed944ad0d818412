#pragma once
// One pass of the event loop: the wait, the printing pace, and the handing of the timer,
// messages, keys and clicks to the tools inside one screen update.
#include "accessory/platform/app_ops.h"

extern WaitParams loop_wait;    // fixed at start-up
extern WaitResult loop_result;  // what the last wait delivered

// Ticks the clock first when a minute has just begun (seconds 0 and 1, no jobs queued).
void shell_minute_check();
void shell_key_step(int16_t character);
void shell_button_step();
