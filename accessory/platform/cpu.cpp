/*
 * Each function here forwards to the one machine object stored by cpu_bind, so cpu_bind has to run
 * before the others: the pointer starts out null and is used without a check.
 */
#include "accessory/platform/cpu.h"

#include "accessory/platform/cpu_bind.h"
#include "accessory/platform/cpu_calls.h"

machine::Machine* cpu_machine = nullptr;

void cpu_bind(machine::Machine* machine) {
    cpu_machine = machine;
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
