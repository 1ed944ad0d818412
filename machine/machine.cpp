#include "machine/machine.h"

#include <cstdio>

namespace machine {

namespace {
constexpr uint16_t FLAG_INTERRUPT = 0x0200;
constexpr uint16_t ROM_FIRST_OFFSET = 0x0100;
constexpr uint16_t ROM_STRIDE = 0x10;

FarAddress vector_slot(uint8_t number) { return {static_cast<uint16_t>(number * 4), 0}; }
}  // namespace

Machine::Machine(TimeSource time) : memory_(faults_), time_(time) {}

Machine::~Machine() { unload(); }

FarAddress Machine::install_rom_routine(std::string name, RoutineFunction function,
                                        void* context) {
    return add_rom_routine(std::move(name), function, context, nullptr);
}

FarAddress Machine::add_rom_routine(std::string name, RoutineFunction function, void* context,
                                    std::shared_ptr<void> kept) {
    const FarAddress entry{static_cast<uint16_t>(ROM_FIRST_OFFSET + ROM_STRIDE * rom_.size()),
                           ROM_SEGMENT};
    rom_.push_back({function, context, std::move(name), std::move(kept)});
    return entry;
}

const Machine::RomRoutine* Machine::routine_at(FarAddress entry) const {
    if (entry.segment != ROM_SEGMENT || entry.offset < ROM_FIRST_OFFSET) return nullptr;
    const unsigned slot = (entry.offset - ROM_FIRST_OFFSET) / ROM_STRIDE;
    if ((entry.offset - ROM_FIRST_OFFSET) % ROM_STRIDE != 0 || slot >= rom_.size()) return nullptr;
    return &rom_[slot];
}

FarAddress Machine::vector(uint8_t number) {
    return memory_.read_far(vector_slot(number), "interrupt vector");
}

void Machine::set_vector(uint8_t number, FarAddress entry) {
    memory_.write_far(vector_slot(number), entry, "interrupt vector");
}

void Machine::interrupt(uint8_t number, Registers& registers) {
    call_routine(vector(number), registers, number);
}

void Machine::far_call_interrupt(FarAddress entry, Registers& registers) {
    call_routine(entry, registers, -1);
}

uint16_t Machine::save_flags_disable_interrupts() {
    const uint16_t flags = interrupts_enabled_ ? FLAG_INTERRUPT : 0;
    interrupts_enabled_ = false;
    return flags;
}

void Machine::restore_flags(uint16_t flags) { interrupts_enabled_ = (flags & FLAG_INTERRUPT) != 0; }

void Machine::call_routine(FarAddress entry, Registers& registers, int how) {
    note_guest_depth();
    const RomRoutine* routine = routine_at(entry);
    if (!routine) [[unlikely]]
        return no_routine(entry, how);
    if (routine->function(routine->context, registers) == Completion::wait)
        wait_in_routine(entry, registers);
}

void Machine::wait_in_routine(FarAddress entry, Registers& registers) {
    // The routine is looked up again after each wait: the table may grow meanwhile.
    const RomRoutine* routine = routine_at(entry);
    do {
        if (!guest_running()) {
            faults_.record("machine", routine->name + " waited outside the guest task");
            return;
        }
        ++switches_;
        task_->suspend();
        routine = routine_at(entry);
    } while (routine->function(routine->context, registers) == Completion::wait);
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

void Machine::note_guest_depth() {
    if (!guest_running()) return;
    const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    const std::size_t depth = guest_stack_top_ - here;
    if (depth > guest_stack_depth_) guest_stack_depth_ = depth;
}

void Machine::load(const GuestProgram& program) {
    unload();
    program_ = program;
    if (program_.restore) program_.restore(program_.data, program_.initial);
    memory_.map(program_.data_segment, program_.data, program_.name + " data");
    task_ = std::make_unique<Task>(
        [](void* self) {
            auto& m = *static_cast<Machine*>(self);
            m.program_.entry(m);
        },
        this);
    guest_stack_depth_ = 0;
    guest_stack_top_ = task_->stack_top();
}

void Machine::unload() {
    if (!task_) return;
    task_.reset();
    memory_.unmap(program_.data_segment);
    program_ = {};
}

void Machine::resume_guest() {
    if (!task_ || task_->finished()) return;
    task_->resume();
}

}  // namespace machine
