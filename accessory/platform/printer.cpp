/*
 * Sends characters through the printer entry that printer_init copied from the vector table, so
 * printer_init has to run before printer_put. A character takes a status call and, if the printer
 * is ready, a print call, both for the printer in printer_number.
 */
#include "accessory/platform/printer.h"

#include "accessory/platform/cpu_calls.h"
#include "accessory/platform/segment.h"

ACC_DATA constinit FarAddr printer_vector = {};
ACC_DATA constinit uint16_t printer_number = 0;

// Interrupt 0x17's entry in the vector table: linear 0x5c, offset word then segment word.
static constexpr FarAddr PRINTER_IVT_ENTRY = {0x005c, 0x0000};

void printer_init() {
    // With interrupts off, no handler can change the vector between its two words.
    const uint16_t flags = cpu_disable_interrupts();
    far_copy(far_of(&printer_vector), PRINTER_IVT_ENTRY, sizeof printer_vector);
    cpu_restore_flags(flags);
}

static uint8_t printer_call(uint8_t function, uint8_t ch) {
    CpuRegs r = {};
    r.ax = static_cast<uint16_t>(function << 8 | ch);
    r.dx = printer_number;
    cpu_far_call_interrupt(printer_vector, r);
    return static_cast<uint8_t>(r.ax >> 8);
}

int16_t printer_put(uint8_t ch) {
    const uint8_t ready = PRINTER_NOT_BUSY | PRINTER_SELECTED;
    if ((printer_call(PRINTER_STATUS, 0) & ready) != ready) return 0;
    return (printer_call(PRINTER_PRINT, ch) & PRINTER_TIME_OUT) != 0 ? 0 : 1;
}
