#pragma once
// The BIOS printer service, entered through the vector saved at start-up.
#include <cstdint>

void printer_init();             // saves the printer-service vector (interrupt 0x17)
int16_t printer_put(uint8_t ch); // 1 when the printer took the character
