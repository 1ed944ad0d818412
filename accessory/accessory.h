#pragma once
// The accessory as a program the machine can load: its data segment, the image that segment
// had at process start (restored at every load, so each run starts fresh), and its entry.
#include "machine/guest_program.h"

machine::GuestProgram accessory_program();
