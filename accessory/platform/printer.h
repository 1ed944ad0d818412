#pragma once
// The BIOS printer service (interrupt 0x17), entered through the vector saved at start-up as
// an interrupt call, so a handler installed in the vector table later is bypassed. The printer
// is asked for its status first; a character goes out only to a printer that is not busy and
// is selected, and a print call that times out counts as refused. Nothing here waits.
#include <cstdint>

#include "accessory/platform/far.h"

extern FarAddr printer_vector;  // 0:0 until printer_init has run
// The BIOS printer number (0..2) printer_put uses, the spooler's choice for the job being
// printed; 0 at load.
extern uint16_t printer_number;

// The BIOS printer functions (AH).
inline constexpr uint8_t PRINTER_PRINT = 0, PRINTER_INITIALISE = 1, PRINTER_STATUS = 2;
inline constexpr uint8_t PRINTER_NOT_BUSY = 0x80;
inline constexpr uint8_t PRINTER_SELECTED = 0x10;
inline constexpr uint8_t PRINTER_TIME_OUT = 0x01;

void printer_init();              // saves the printer-service vector, interrupts disabled
int16_t printer_put(uint8_t ch);  // 1 when the printer took the character, else 0
