#pragma once
// The PC stand-in: memory, the interrupt vector table, host "ROM" routines at fixed far
// addresses, the interrupt flag, one clock, and the guest task that a loaded program runs in.
// A software interrupt goes through the vector table to the routine it points at; a routine
// that cannot answer yet (a wait) makes the guest task suspend and is called again with the
// same registers when the host resumes the task.
//
//   machine::Machine m;                                   // virtual time unless given one
//   m.install_interrupt(0x21, "dos", [](machine::Registers& r) {
//       r.ax = 0;                                         // answer in the registers
//       return machine::Completion::done;                 // or ::wait: called again later
//   });
//   m.load(program);                                      // a GuestProgram: data and entry
//   m.resume_guest();                                     // runs until it waits or ends
//   m.time().advance_by_us(1000);                         // virtual time moves by hand
//
// Inside the guest, m.interrupt(0x21, registers) is its INT 21h. Front-ends never resume the
// guest themselves: session::Scheduler decides when it runs.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "machine/far_address.h"
#include "machine/fault_log.h"
#include "machine/guest_program.h"
#include "machine/memory.h"
#include "machine/registers.h"
#include "machine/task.h"
#include "machine/time_source.h"

namespace machine {

enum class Completion { done, wait };
// A ROM routine: a plain function and the object it serves, called with the guest's own
// register record (never a copy).
using RoutineFunction = Completion (*)(void* context, Registers&);
// A ROM routine that always answers at once (it never waits): the call goes straight to it.
using ImmediateFunction = void (*)(void* context, Registers&);

inline constexpr uint16_t ROM_SEGMENT = 0xF000;

class Machine {
  public:
    explicit Machine(TimeSource time = TimeSource::virtual_time());
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    Memory& memory() { return memory_; }
    FaultLog& faults() { return faults_; }
    TimeSource& time() { return time_; }

    // Host routines at fixed far addresses in the ROM segment, kept in a flat table of plain
    // functions. A callable (a lambda with its captures) is kept by the machine and reached
    // through a plain function too.
    FarAddress install_rom_routine(std::string name, RoutineFunction function, void* context);
    FarAddress install_rom_routine(std::string name, ImmediateFunction function, void* context);
    template <class Callable>
    requires std::is_invocable_r_v<Completion, Callable&, Registers&> FarAddress
    install_rom_routine(std::string name, Callable routine) {
        auto kept = std::make_shared<Callable>(std::move(routine));
        Callable* callable = kept.get();
        return add_rom_routine(
            {nullptr, [](void* c, Registers& r) { return (*static_cast<Callable*>(c))(r); },
             callable},
            {std::move(name), std::move(kept)});
    }
    FarAddress vector(uint8_t number) {
        const uint8_t* table = vector_table();
        if (!table) [[unlikely]]
            return memory_.read_far(vector_slot(number), "interrupt vector");
        const uint8_t* v = table + 4 * number;
        return {static_cast<uint16_t>(v[0] | v[1] << 8), static_cast<uint16_t>(v[2] | v[3] << 8)};
    }
    void set_vector(uint8_t number, FarAddress entry);
    // Installs a routine and points interrupt vector `number` at it.
    template <class Callable>
    FarAddress install_interrupt(uint8_t number, std::string name, Callable routine) {
        const FarAddress entry = install_rom_routine(std::move(name), std::move(routine));
        set_vector(number, entry);
        return entry;
    }

    // What the guest does: INT n, a far call entered as an interrupt (PUSHF; CALL FAR), and
    // PUSHF; CLI / POPF around work that must not be interrupted. Both are inline: a call
    // that reaches a routine costs its caller a table look-up and one indirect call. The
    // services behind an interrupt may wait but mostly answer at once, so an interrupt calls
    // them inline too; a far call mostly reaches a routine that never waits (the printer's),
    // the same one again and again, so it is kept from one far call to the next.
    void interrupt(uint8_t number, Registers& registers) {
        note_guest_depth(reinterpret_cast<uintptr_t>(__builtin_frame_address(0)));
        note_guest_depth(reinterpret_cast<uintptr_t>(&registers));
        const FarAddress entry = vector(number);
        if (uint64_t{entry.packed()} != last_interrupt_.entry) [[unlikely]]
            return interrupt_looked_up(entry, number, registers);
        const RomEntry& routine = last_interrupt_.routine;
        if (routine.immediate) return routine.immediate(routine.context, registers);
        if (routine.may_wait(routine.context, registers) == Completion::wait) [[unlikely]]
            wait_until_done(last_interrupt_.slot, registers);
    }
    void far_call_interrupt(FarAddress entry, Registers& registers) {
        note_guest_depth(reinterpret_cast<uintptr_t>(&registers));
        if (uint64_t{entry.packed()} == last_far_call_.entry) [[likely]]
            return last_far_call_.immediate(last_far_call_.context, registers);
        far_call_looked_up(entry, registers);
    }
    uint16_t save_flags_disable_interrupts();
    void restore_flags(uint16_t flags);
    bool interrupts_enabled() const { return interrupts_enabled_; }

    // The guest program: loading restores its data segment to its initial image and prepares
    // a new task; the task first runs at the first resume.
    void load(const GuestProgram& program);
    void unload();
    bool guest_loaded() const { return task_ != nullptr; }
    const GuestProgram& guest() const { return program_; }
    void resume_guest();
    bool guest_running() const { return task_ && task_->running(); }
    bool guest_finished() const { return task_ && task_->finished(); }
    // Deepest guest stack seen at any service call or far call (the guest's own frames), and
    // the whole task stack's high-water mark (service routines run on it too).
    std::size_t guest_stack_depth() const { return guest_stack_depth_; }
    std::size_t task_stack_high_water() const { return task_ ? task_->stack_high_water() : 0; }
    uint64_t switches() const { return switches_; }

  private:
    // What a call needs, kept apart from the rest so that the table of entries stays small:
    // a routine that answers at once, or one that may wait.
    struct RomEntry {
        ImmediateFunction immediate = nullptr;
        RoutineFunction may_wait = nullptr;
        void* context = nullptr;
    };
    struct RomRoutine {
        std::string name;
        std::shared_ptr<void> kept;  // the callable behind the entry's context, when one was given
    };
    FarAddress add_rom_routine(RomEntry entry, RomRoutine routine);
    // The slot of the routine at a far address, or -1. One subtraction finds it: an address
    // below the first routine or in another segment wraps round to a slot far past the table.
    int64_t slot_at(FarAddress entry) const {
        const uint32_t from_first = entry.packed() - ROM_FIRST.packed();
        if (from_first % ROM_STRIDE != 0 || from_first / ROM_STRIDE >= rom_entries_.size())
            [[unlikely]]
            return -1;
        return from_first / ROM_STRIDE;
    }
    // `how` is the interrupt number, or -1 for a far call, for the fault text.
    [[gnu::noinline, gnu::cold]] void no_routine(FarAddress entry, int how);
    // An interrupt whose vector leads elsewhere than the last one's: the routine is looked up
    // and kept in last_interrupt_. A routine that answers at once is the call's last step, so
    // nothing is kept across it.
    [[gnu::noinline]] void interrupt_looked_up(FarAddress entry, uint8_t number,
                                               Registers& registers);
    // Entries are kept packed and widened, so that no address of 32 bits matches a memo
    // that holds nothing yet.
    static constexpr uint64_t NO_ENTRY = ~uint64_t{0};
    struct Interrupt {
        uint64_t entry = NO_ENTRY;
        RomEntry routine;
        std::size_t slot = 0;
    };
    Interrupt last_interrupt_;
    // A far call to an address other than the last one's: the routine is looked up, and kept
    // in last_far_call_ when it answers at once. A guest printing makes two far calls to the
    // same routine for each character.
    [[gnu::noinline]] void far_call_looked_up(FarAddress entry, Registers& registers);
    struct FarCall {
        uint64_t entry = NO_ENTRY;
        ImmediateFunction immediate = nullptr;
        void* context = nullptr;
    };
    FarCall last_far_call_;
    // Calls the routine in `slot` that may wait until it is done.
    [[gnu::noinline]] void call_until_done(std::size_t slot, Registers& registers);
    // The routine in `slot` answered `wait`: suspends the guest, and calls it again at each
    // resume until it is done.
    [[gnu::noinline]] void wait_until_done(std::size_t slot, Registers& registers);
    // Measured in the frame of whoever made the call: the guest's own frames. A call from
    // the host's stack lies outside the task's stack, so its depth wraps round past the
    // stack's size (and with no task both are 0): one subtraction and a compare per call.
    // An interrupt is measured at the caller's frame and at its register record (a local
    // below the frame, or a static record, as DOS's is, which counts for nothing); a far call
    // at its register record only, so that the printer's caller keeps no frame pointer for
    // the two calls it makes a character.
    [[gnu::always_inline]] void note_guest_depth(uintptr_t here) {
        const std::size_t depth = guest_stack_top_ - here;
        if (depth > guest_stack_depth_ && depth <= guest_stack_bytes_) [[unlikely]]
            guest_stack_depth_ = depth;
    }

    // The host bytes of the vector table, found again only when the memory's layout
    // changes: every interrupt reads its vector there. Null when low memory has none.
    const uint8_t* vector_table() {
        if (memory_.layout() != vector_table_layout_) [[unlikely]]
            find_vector_table();
        return vector_table_;
    }
    [[gnu::noinline]] void find_vector_table();

    FaultLog faults_;
    Memory memory_;
    TimeSource time_;
    static constexpr FarAddress vector_slot(uint8_t number) {
        return {static_cast<uint16_t>(number * 4), 0};
    }
    // Routine i at ROM_FIRST plus ROM_STRIDE * i.
    static constexpr FarAddress ROM_FIRST{0x0100, ROM_SEGMENT};
    static constexpr uint16_t ROM_STRIDE = 0x10;
    std::vector<RomEntry> rom_entries_;
    std::vector<RomRoutine> rom_routines_;
    bool interrupts_enabled_ = true;
    GuestProgram program_;
    std::unique_ptr<Task> task_;
    std::size_t guest_stack_depth_ = 0;
    uintptr_t guest_stack_top_ = 0;  // the task stack's top, where depths are measured from
    std::size_t guest_stack_bytes_ = 0;
    uint64_t switches_ = 0;
    const uint8_t* vector_table_ = nullptr;
    uint64_t vector_table_layout_ = ~uint64_t{0};
};

}  // namespace machine
