#pragma once
// The platform's two ways into the machine's routines, inline: a printed character costs two
// far calls and a pass of the event loop one interrupt, so neither pays for a call of its own
// on the way. Only the platform's own files include this; the rest of the accessory asks the
// platform (dos.h, printer.h, app_ops.h).
#include "accessory/platform/cpu.h"
#include "machine/machine.h"

// Set by cpu_bind at each load; host glue, not accessory state (outside the data segment).
extern machine::Machine* cpu_machine;

// INT vector with the registers of the call.
inline void cpu_interrupt(uint8_t vector, CpuRegs& regs) {
    cpu_machine->interrupt(vector, regs);
}

// A far call entered as an interrupt (flags pushed, then the call).
inline void cpu_far_call_interrupt(FarAddr entry, CpuRegs& regs) {
    cpu_machine->far_call_interrupt({entry.offset, entry.segment}, regs);
}
