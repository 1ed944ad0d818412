#pragma once
// A guest task: a routine that runs on its own stack and gives control back to the host
// whenever it suspends, on the same OS thread (a fiber). One side runs at a time, so every
// exchange between host and guest is deterministic. A suspended task can be discarded without
// unwinding: the guest's frames must hold only plain records. The top of the stack is painted at
// start so that its high-water mark can be measured exactly there; deeper, fresh pages count as
// untouched while they read as zero.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace machine {

class Task {
  public:
    using Entry = void (*)(void* argument);
    static constexpr std::size_t DEFAULT_STACK_BYTES = 256 * 1024;

    Task(Entry entry, void* argument, std::size_t stack_bytes = DEFAULT_STACK_BYTES);
    ~Task();
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    // Host side: runs the task until it suspends or its entry returns.
    void resume();
    // Task side: gives control back to the host; returns when the host resumes the task.
    void suspend();

    bool running() const { return running_; }
    bool finished() const { return finished_; }
    // The highest address of the stack: depths are measured from here.
    uintptr_t stack_top() const;
    std::size_t stack_bytes() const { return stack_bytes_; }
    // Bytes of the stack ever written since the task started.
    std::size_t stack_high_water() const;

  private:
    struct Context;
    static void trampoline(unsigned high, unsigned low);
    void run_entry();
    void switch_to_task();
    void switch_to_host(bool finishing);

    Entry entry_;
    void* argument_;
    std::size_t stack_bytes_;
    void* mapping_ = nullptr;  // guard page + stack
    std::size_t mapping_bytes_ = 0;
    uint8_t* stack_ = nullptr;
    std::unique_ptr<Context> context_;
    bool started_ = false;
    bool running_ = false;
    bool finished_ = false;
};

}  // namespace machine
