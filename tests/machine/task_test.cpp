// The guest task: one side runs at a time, waits suspend the guest and repeat the call when it
// is resumed, and a suspended task can be discarded.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "machine/task.h"

namespace {

// State shared by a test and its task. The task is constructed with the address of this struct, so
// its own pointer can be filled in only afterwards, and must be before the first resume.
struct Steps {
    std::vector<std::string> log;
    machine::Task* task = nullptr;
};

TEST(Task, HostAndTaskTakeTurns) {
    Steps steps;
    machine::Task task(
        [](void* p) {
            auto& s = *static_cast<Steps*>(p);
            s.log.push_back("task 1");
            s.task->suspend();
            s.log.push_back("task 2");
            s.task->suspend();
            s.log.push_back("task 3");
        },
        &steps);
    steps.task = &task;
    task.resume();
    steps.log.push_back("host 1");
    task.resume();
    steps.log.push_back("host 2");
    EXPECT_FALSE(task.finished());
    task.resume();
    EXPECT_TRUE(task.finished());
    task.resume();  // a finished task stays finished
    EXPECT_EQ(steps.log,
              (std::vector<std::string>{"task 1", "host 1", "task 2", "host 2", "task 3"}));
}

// Writes BYTES of its frame, then suspends for ever.
template <std::size_t BYTES>
void use_stack(void* p) {
    auto& s = *static_cast<Steps*>(p);
    volatile char deep[BYTES];
    // The array is volatile so that the writes really happen and the stack is touched to its full
    // depth.
    for (auto& c : deep) c = 1;
    for (;;) s.task->suspend();
}

// Depths inside the painted top of the stack and below it, where fresh pages count.
TEST(Task, MeasuresItsStackAndCanBeDiscardedWhileSuspended) {
    // Both depths fit the 64 KiB stack. The measure may exceed the array by less than 8192 bytes,
    // which leaves room for the other frames and for rounding.
    const struct {
        machine::Task::Entry entry;
        std::size_t bytes;
    } cases[] = {{use_stack<3000>, 3000}, {use_stack<40000>, 40000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        Steps steps;
        auto task = std::make_unique<machine::Task>(c.entry, &steps, 64 * 1024);
        steps.task = task.get();
        task->resume();
        EXPECT_GE(task->stack_high_water(), c.bytes);
        EXPECT_LT(task->stack_high_water(), c.bytes + 8192);
        task.reset();  // no unwinding needed: the frames hold plain data
    }
}

// A guest program whose entry calls interrupt 0x60 three times and records the answers.
std::vector<int> guest_answers;
std::array<uint8_t, 16> guest_data{};

// The entry receives only the machine, so the answers go to a global that the test clears first.
void guest_entry(machine::Machine& m) {
    for (int i = 0; i < 3; ++i) {
        machine::Registers r;
        r.ax = static_cast<uint16_t>(i);
        m.interrupt(0x60, r);
        guest_answers.push_back(r.ax);
    }
}

TEST(Machine, AWaitingRoutineSuspendsTheGuestAndIsCalledAgain) {
    machine::Machine m;
    int calls = 0, ready_after = 2;
    m.install_interrupt(0x60, "test", [&](machine::Registers& r) {
        ++calls;
        if (calls < ready_after) return machine::Completion::wait;
        ready_after = calls + 2;
        r.ax = static_cast<uint16_t>(r.ax + 100);
        return machine::Completion::done;
    });
    guest_answers.clear();
    m.load({"guest", 0x2000, guest_data, guest_data, nullptr, guest_entry, {}});
    int resumes = 0;
    while (!m.guest_finished() && resumes < 20) {
        m.resume_guest();
        ++resumes;
    }
    EXPECT_EQ(guest_answers, (std::vector<int>{100, 101, 102}));
    EXPECT_EQ(m.switches(), 3u);
    EXPECT_GT(m.guest_stack_depth(), 0u);
    EXPECT_TRUE(m.faults().empty());
    // Calls the host makes itself are not the guest's: they leave the depth as it was.
    const std::size_t depth = m.guest_stack_depth();
    machine::Registers r;
    m.interrupt(0x21, r);
    EXPECT_EQ(m.guest_stack_depth(), depth);
}

TEST(Machine, InterruptsGoThroughTheVectorTableAndFarCallsBypassIt) {
    machine::Machine m;
    int first = 0, second = 0;
    const auto old_entry = m.install_interrupt(0x17, "printer", [&](machine::Registers&) {
        ++first;
        return machine::Completion::done;
    });
    EXPECT_EQ(m.memory().read_far({0x5c, 0}), old_entry);
    m.install_interrupt(0x17, "later handler", [&](machine::Registers&) {
        ++second;
        return machine::Completion::done;
    });
    machine::Registers r;
    m.interrupt(0x17, r);
    m.far_call_interrupt(old_entry, r);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);

    m.far_call_interrupt({0x1234, 0x5678}, r);  // no routine there
    m.interrupt(0x33, r);                       // vector 0:0
    EXPECT_EQ(m.faults().size(), 2u);

    // Addresses near the routines that are none of them: each a fault, nothing called.
    const auto last = m.install_interrupt(0x18, "last", [&](machine::Registers&) {
        ++second;
        return machine::Completion::done;
    });
    m.far_call_interrupt(last, r);
    EXPECT_EQ(second, 2);
    const uint16_t stride = static_cast<uint16_t>(last.offset - old_entry.offset) / 2;
    const machine::FarAddress near_misses[] = {
        {static_cast<uint16_t>(last.offset + stride), last.segment},       // just past the last
        {static_cast<uint16_t>(last.offset + 1), last.segment},            // inside a routine
        {static_cast<uint16_t>(old_entry.offset - stride), last.segment},  // before the first
        {last.offset, static_cast<uint16_t>(last.segment + 1)},            // another segment
    };
    for (const auto& at : near_misses) {
        SCOPED_TRACE(at.offset);
        const std::size_t faults = m.faults().size();
        m.far_call_interrupt(at, r);
        EXPECT_EQ(m.faults().size(), faults + 1);
    }
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

// A far call goes straight to the routine the last one reached when it is made to the same
// address, and so does an interrupt whose vector leads where the last one's did: calls that
// alternate between routines, or go where none is (FFFF:FFFF among them, before any call
// found a routine), still reach the right one or none.
TEST(Machine, CallsReachTheRoutineAtTheirAddressWhateverCameBefore) {
    machine::Machine m;
    std::array<int, 2> calls{};
    const auto count = [](void* counter, machine::Registers&) { ++*static_cast<int*>(counter); };
    const machine::FarAddress first = m.install_rom_routine("first", count, &calls[0]);
    const machine::FarAddress second = m.install_rom_routine("second", count, &calls[1]);
    const machine::FarAddress nowhere{0xFFFF, 0xFFFF};
    machine::Registers r;
    for (const machine::FarAddress at : {nowhere, first, first, second, first, nowhere, first})
        m.far_call_interrupt(at, r);
    EXPECT_EQ(calls, (std::array<int, 2>{4, 1}));
    EXPECT_EQ(m.faults().size(), 2u);

    calls = {};
    for (const machine::FarAddress at : {nowhere, second, second, first, nowhere, second}) {
        m.set_vector(0x60, at);
        m.interrupt(0x60, r);
    }
    EXPECT_EQ(calls, (std::array<int, 2>{1, 3}));
    EXPECT_EQ(m.faults().size(), 4u);
}

TEST(Machine, TheInterruptFlagIsSavedAndRestored) {
    machine::Machine m;
    EXPECT_TRUE(m.interrupts_enabled());
    const uint16_t flags = m.save_flags_disable_interrupts();
    EXPECT_FALSE(m.interrupts_enabled());
    // Saved while interrupts are already off, so restoring it keeps them off; only the outer value
    // switches them on again.
    const uint16_t inner = m.save_flags_disable_interrupts();
    m.restore_flags(inner);
    EXPECT_FALSE(m.interrupts_enabled());
    m.restore_flags(flags);
    EXPECT_TRUE(m.interrupts_enabled());
}

// With no guest running there is nothing to suspend, so the call returns with one fault recorded
// rather than repeating a routine that never gets ready.
TEST(Machine, AWaitOutsideTheGuestIsAFaultNotAHang) {
    machine::Machine m;
    m.install_interrupt(0x60, "never ready",
                        [](machine::Registers&) { return machine::Completion::wait; });
    machine::Registers r;
    m.interrupt(0x60, r);
    EXPECT_EQ(m.faults().size(), 1u);
}

}  // namespace
