/*
 * Carries out the guest's calls into host routines and runs the guest as a task. The inline calls
 * in the header come here when their remembered address does not match; the address is turned into
 * a slot and the routine there is called. A routine that answers wait suspends the task, and the
 * next resume calls it again with the same registers. Loading and unloading set up and take down
 * the task, its data mapping and its stack bounds together.
 */
#include "machine/machine.h"

#include <cstdio>

namespace machine {

namespace {
constexpr uint16_t FLAG_INTERRUPT = 0x0200;
}  // namespace

// faults_ is declared ahead of memory_, so the log is already constructed when memory_ receives
// it.
Machine::Machine(TimeSource time) : memory_(faults_), time_(time) {}

Machine::~Machine() {
    unload();
}

FarAddress Machine::install_rom_routine(std::string name, RoutineFunction function, void* context) {
    return add_rom_routine({nullptr, function, context}, {std::move(name), nullptr});
}

FarAddress Machine::install_rom_routine(std::string name, ImmediateFunction function,
                                        void* context) {
    return add_rom_routine({function, nullptr, context}, {std::move(name), nullptr});
}

FarAddress Machine::add_rom_routine(RomEntry entry, RomRoutine routine) {
    // The third routine, at index 2, lands at F000:0120. Both tables are pushed together, so one
    // slot number serves for the entry and its name.
    const FarAddress at{static_cast<uint16_t>(ROM_FIRST.offset + ROM_STRIDE * rom_entries_.size()),
                        ROM_SEGMENT};
    rom_entries_.push_back(entry);
    rom_routines_.push_back(std::move(routine));
    return at;
}

void Machine::find_vector_table() {
    const auto table = memory_.view(vector_slot(0), 4 * 256);
    vector_table_ = table.empty() ? nullptr : table.data();
    // Noted even when the view is empty, so a missing table is not searched for again until the
    // layout changes.
    vector_table_layout_ = memory_.layout();
}

void Machine::set_vector(uint8_t number, FarAddress entry) {
    memory_.write_far(vector_slot(number), entry, "interrupt vector");
}

// Only the interrupt flag is carried in the result. Pairs may nest: an inner save returns 0, so
// its restore leaves interrupts off until the outer one.
uint16_t Machine::save_flags_disable_interrupts() {
    const uint16_t flags = interrupts_enabled_ ? FLAG_INTERRUPT : 0;
    interrupts_enabled_ = false;
    return flags;
}

void Machine::restore_flags(uint16_t flags) {
    interrupts_enabled_ = (flags & FLAG_INTERRUPT) != 0;
}

void Machine::interrupt_looked_up(FarAddress entry, uint8_t number, Registers& registers) {
    const int64_t slot = slot_at(entry);
    // A vector of 0000:0000 wraps to 0x0FFFFF00, slot 0xFFFFF0, far past the table: the fault is
    // logged and the registers stay as they were.
    if (slot < 0) return no_routine(entry, number);
    last_interrupt_ = {entry.packed(), rom_entries_[static_cast<std::size_t>(slot)],
                       static_cast<std::size_t>(slot)};
    const RomEntry& routine = last_interrupt_.routine;
    if (routine.immediate) return routine.immediate(routine.context, registers);
    if (routine.may_wait(routine.context, registers) == Completion::wait)
        wait_until_done(last_interrupt_.slot, registers);
}

void Machine::far_call_looked_up(FarAddress entry, Registers& registers) {
    const int64_t slot = slot_at(entry);
    if (slot < 0) return no_routine(entry, -1);
    const RomEntry& routine = rom_entries_[static_cast<std::size_t>(slot)];
    // A routine that may wait is not remembered, since the far call memo has no slot to wait on;
    // it is looked up at each call.
    if (!routine.immediate) return call_until_done(static_cast<std::size_t>(slot), registers);
    last_far_call_ = {entry.packed(), routine.immediate, routine.context};
    routine.immediate(routine.context, registers);
}

void Machine::call_until_done(std::size_t slot, Registers& registers) {
    if (rom_entries_[slot].may_wait(rom_entries_[slot].context, registers) == Completion::wait)
        wait_until_done(slot, registers);
}

void Machine::wait_until_done(std::size_t slot, Registers& registers) {
    // By slot: the tables may grow (and move) while the guest waits.
    do {
        // Only the running task can be suspended. A wait from the host's side is logged and given
        // up, with the registers as the routine left them.
        if (!guest_running()) {
            faults_.record("machine", rom_routines_[slot].name + " waited outside the guest task");
            return;
        }
        ++switches_;
        task_->suspend();
    } while (rom_entries_[slot].may_wait(rom_entries_[slot].context, registers) ==
             Completion::wait);
}

void Machine::no_routine(FarAddress entry, int how) {
    char text[64];
    if (how < 0) {
        std::snprintf(text, sizeof text, "far call to %04X:%04X, where no routine is",
                      entry.segment, entry.offset);
    } else {
        std::snprintf(text, sizeof text, "int %02Xh to %04X:%04X, where no routine is", how,
                      entry.segment, entry.offset);
    }
    faults_.record("machine", text);
}

void Machine::load(const GuestProgram& program) {
    unload();
    program_ = program;
    // The image is restored before the block is mapped and before the task exists, so the guest
    // starts on fresh data.
    if (program_.restore) program_.restore(program_.data, program_.initial);
    memory_.map(program_.data_segment, program_.data, program_.name + " data");
    task_ = std::make_unique<Task>(
        [](void* self) {
            // The entry is read from the machine's own copy of the program, so the caller's need
            // not outlive the load.
            auto& m = *static_cast<Machine*>(self);
            m.program_.entry(m);
        },
        this);
    guest_stack_depth_ = 0;
    guest_stack_top_ = task_->stack_top();
    guest_stack_bytes_ = task_->stack_bytes();
}

// The task goes first, while its data is still mapped, and program_ is cleared last because the
// unmapping needs its segment. The deepest stack seen stays readable until the next load.
void Machine::unload() {
    if (!task_) return;
    task_.reset();
    guest_stack_top_ = 0;
    guest_stack_bytes_ = 0;
    memory_.unmap(program_.data_segment);
    program_ = {};
}

void Machine::resume_guest() {
    if (!task_ || task_->finished()) return;
    task_->resume();
}

}  // namespace machine
