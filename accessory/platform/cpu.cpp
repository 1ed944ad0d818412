#include "accessory/platform/cpu.h"

#include "accessory/platform/cpu_bind.h"
#include "machine/machine.h"

// Host glue, not accessory state: it lives outside the data segment and is set at each load.
static machine::Machine* cpu_machine = nullptr;

void cpu_bind(machine::Machine* machine) { cpu_machine = machine; }

static machine::Registers cpu_to_machine(const CpuRegs& r) {
    machine::Registers m;
    m.ax = r.ax, m.bx = r.bx, m.cx = r.cx, m.dx = r.dx;
    m.si = r.si, m.di = r.di, m.ds = r.ds, m.es = r.es;
    m.carry = r.carry != 0;
    return m;
}

static void cpu_from_machine(const machine::Registers& m, CpuRegs& r) {
    r.ax = m.ax, r.bx = m.bx, r.cx = m.cx, r.dx = m.dx;
    r.si = m.si, r.di = m.di, r.ds = m.ds, r.es = m.es;
    r.carry = m.carry ? 1 : 0;
}

void cpu_interrupt(uint8_t vector, CpuRegs& regs) {
    auto m = cpu_to_machine(regs);
    cpu_machine->interrupt(vector, m);
    cpu_from_machine(m, regs);
}

void cpu_far_call_interrupt(FarAddr entry, CpuRegs& regs) {
    auto m = cpu_to_machine(regs);
    cpu_machine->far_call_interrupt({entry.offset, entry.segment}, m);
    cpu_from_machine(m, regs);
}

uint16_t cpu_disable_interrupts() { return cpu_machine->save_flags_disable_interrupts(); }

void cpu_restore_flags(uint16_t flags) { cpu_machine->restore_flags(flags); }

int16_t far_copy(FarAddr destination, FarAddr source, uint16_t n) {
    return cpu_machine->memory().copy({destination.offset, destination.segment},
                                      {source.offset, source.segment}, n)
               ? 1
               : 0;
}
