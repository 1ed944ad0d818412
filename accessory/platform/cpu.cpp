#include "accessory/platform/cpu.h"

#include "accessory/platform/cpu_bind.h"
#include "machine/machine.h"

// Host glue, not accessory state: it lives outside the data segment and is set at each load.
static machine::Machine* cpu_machine = nullptr;

void cpu_bind(machine::Machine* machine) {
    cpu_machine = machine;
}

void cpu_interrupt(uint8_t vector, CpuRegs& regs) {
    cpu_machine->interrupt(vector, regs);
}

void cpu_far_call_interrupt(FarAddr entry, CpuRegs& regs) {
    cpu_machine->far_call_interrupt({entry.offset, entry.segment}, regs);
}

uint16_t cpu_disable_interrupts() {
    return cpu_machine->save_flags_disable_interrupts();
}

void cpu_restore_flags(uint16_t flags) {
    cpu_machine->restore_flags(flags);
}

int16_t far_copy(FarAddr destination, FarAddr source, uint16_t n) {
    return cpu_machine->memory().copy({destination.offset, destination.segment},
                                      {source.offset, source.segment}, n)
               ? 1
               : 0;
}
