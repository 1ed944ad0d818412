#pragma once
// The accessory's only door to the machine: software interrupts and far calls entered as
// interrupts (flags pushed, then a far call; in cpu_calls.h), the interrupt flag, and copies
// between far addresses. Everything the accessory asks of the desktop, DOS or the BIOS goes
// through here.
#include <cstdint>

#include "accessory/platform/far.h"
#include "machine/registers.h"

// The registers of one call, as the machine's routines see them: ax, bx, cx, dx, si, di, es,
// ds, then the carry as a word (1 when the routine returned with the carry flag set). The
// routine reads and writes this very record.
using CpuRegs = machine::Registers;

// PUSHF; CLI, and POPF.
uint16_t cpu_disable_interrupts();
void cpu_restore_flags(uint16_t flags);
// Copies n bytes between two far addresses; 0 when either range is not valid memory.
int16_t far_copy(FarAddr destination, FarAddr source, uint16_t n);
