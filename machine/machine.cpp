#include "machine/machine.h"

#include <cstdio>

namespace machine {

namespace {
constexpr uint16_t FLAG_INTERRUPT = 0x0200;

FarAddress vector_slot(uint8_t number) { return {static_cast<uint16_t>(number * 4), 0}; }
}  // namespace

Machine::Machine(TimeSource time) : memory_(faults_), time_(time) {}

Machine::~Machine() { unload(); }

FarAddress Machine::install_rom_routine(std::string name, Routine routine) {
    const FarAddress entry{next_rom_offset_, ROM_SEGMENT};
    rom_[entry.offset] = {std::move(name), std::move(routine)};
    next_rom_offset_ = static_cast<uint16_t>(next_rom_offset_ + 0x10);
    return entry;
}

FarAddress Machine::vector(uint8_t number) {
    return memory_.read_far(vector_slot(number), "interrupt vector");
}

void Machine::set_vector(uint8_t number, FarAddress entry) {
    memory_.write_far(vector_slot(number), entry, "interrupt vector");
}

FarAddress Machine::install_interrupt(uint8_t number, std::string name, Routine routine) {
    const FarAddress entry = install_rom_routine(std::move(name), std::move(routine));
    set_vector(number, entry);
    return entry;
}

void Machine::interrupt(uint8_t number, Registers& registers) {
    char how[24];
    std::snprintf(how, sizeof how, "int %02Xh", number);
    call_routine(vector(number), registers, how);
}

void Machine::far_call_interrupt(FarAddress entry, Registers& registers) {
    call_routine(entry, registers, "far call");
}

uint16_t Machine::save_flags_disable_interrupts() {
    const uint16_t flags = interrupts_enabled_ ? FLAG_INTERRUPT : 0;
    interrupts_enabled_ = false;
    return flags;
}

void Machine::restore_flags(uint16_t flags) { interrupts_enabled_ = (flags & FLAG_INTERRUPT) != 0; }

void Machine::call_routine(FarAddress entry, Registers& registers, const char* how) {
    note_guest_depth();
    auto it = entry.segment == ROM_SEGMENT ? rom_.find(entry.offset) : rom_.end();
    if (it == rom_.end()) {
        char text[64];
        std::snprintf(text, sizeof text, "%s to %04X:%04X, where no routine is", how,
                      entry.segment, entry.offset);
        faults_.record("machine", text);
        return;
    }
    // The routine is looked up again after each wait: a wait may outlive changes to the table.
    const uint16_t offset = entry.offset;
    while (rom_.at(offset).second(registers) == Completion::wait) {
        if (!guest_running()) {
            faults_.record("machine", rom_.at(offset).first + " waited outside the guest task");
            return;
        }
        ++switches_;
        task_->suspend();
    }
}

void Machine::note_guest_depth() {
    if (!guest_running()) return;
    const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    const std::size_t depth = task_->stack_top() - here;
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
