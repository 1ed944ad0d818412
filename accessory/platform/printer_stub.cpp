// Placeholder until the printer binding is built.
#include "accessory/platform/printer.h"

void printer_init() {}
int16_t printer_put(uint8_t) { return 0; }
