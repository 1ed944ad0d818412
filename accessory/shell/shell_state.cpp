/*
 * Defines the shell's shared state, constant-initialised to zero in the data segment.
 */
#include "accessory/shell/shell_state.h"

#include "accessory/platform/segment.h"

ACC_DATA constinit int16_t top_window = 0;
ACC_DATA constinit MessageBuffer message_buffer = {};
ACC_DATA constinit uint16_t pace_counter = 0;
