#include "machine/task.h"

#include <sys/mman.h>
#include <unistd.h>

#include "machine/stack_switch.h"
#if !defined(ZOL_STACK_SWITCH)
#include <ucontext.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define ZOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZOL_ASAN 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define ZOL_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZOL_TSAN 1
#endif
#endif

#if defined(ZOL_ASAN)
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#define ZOL_NO_ASAN __attribute__((no_sanitize("address")))
#else
#define ZOL_NO_ASAN
#endif
#if defined(ZOL_TSAN)
#include <sanitizer/tsan_interface.h>
#endif

namespace machine {

namespace {
constexpr uint8_t STACK_PAINT = 0xA5;
// Only the top of the stack is painted: a task uses a few KiB, and the pages below stay fresh
// (read as zero, not resident) until the task reaches them.
constexpr std::size_t PAINTED_BYTES = 16 * 1024;
}  // namespace

struct Task::Context {
#if defined(ZOL_STACK_SWITCH)
    void* host = nullptr;  // the stack pointers each side left at its last switch
    void* task = nullptr;
#else
    ucontext_t host{};
    ucontext_t task{};
#endif
#if defined(ZOL_ASAN)
    void* host_fake_stack = nullptr;
    void* task_fake_stack = nullptr;
    const void* host_stack_bottom = nullptr;
    std::size_t host_stack_size = 0;
#endif
#if defined(ZOL_TSAN)
    void* host_fiber = nullptr;
    void* task_fiber = nullptr;
#endif
};

Task::Task(Entry entry, void* argument, std::size_t stack_bytes)
    : entry_(entry),
      argument_(argument),
      stack_bytes_(stack_bytes),
      context_(std::make_unique<Context>()) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    stack_bytes_ = (stack_bytes_ + page - 1) / page * page;
    mapping_bytes_ = stack_bytes_ + page;
    mapping_ =
        mmap(nullptr, mapping_bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping_ == MAP_FAILED) std::abort();
    mprotect(mapping_, page, PROT_NONE);  // guard page below the stack
    stack_ = static_cast<uint8_t*>(mapping_) + page;
    const std::size_t painted = std::min(PAINTED_BYTES, stack_bytes_);
    std::memset(stack_ + stack_bytes_ - painted, STACK_PAINT, painted);
}

Task::~Task() {
#if defined(ZOL_TSAN)
    if (context_->task_fiber) __tsan_destroy_fiber(context_->task_fiber);
#endif
#if defined(ZOL_ASAN)
    // Frames left on a discarded stack keep their poisoned red zones; clear them so that the
    // address range can be reused by later mappings.
    __asan_unpoison_memory_region(stack_, stack_bytes_);
#endif
    munmap(mapping_, mapping_bytes_);
}

uintptr_t Task::stack_top() const {
    return reinterpret_cast<uintptr_t>(stack_ + stack_bytes_);
}

// Untouched bytes: zero below the painted top, the paint within it.
ZOL_NO_ASAN std::size_t Task::stack_high_water() const {
    // Scans from the deepest address upwards. With the default 256 KiB, paint starts at offset 240
    // KiB; if the first changed byte is at 250 KiB, the result is 6 KiB. The paint is looked at
    // only when everything below it is still zero, since otherwise the deepest use has already
    // been found.
    const std::size_t painted_from = stack_bytes_ - std::min(PAINTED_BYTES, stack_bytes_);
    std::size_t untouched = 0;
    while (untouched < painted_from && stack_[untouched] == 0) ++untouched;
    if (untouched == painted_from)
        while (untouched < stack_bytes_ && stack_[untouched] == STACK_PAINT) ++untouched;
    return stack_bytes_ - untouched;
}

void Task::trampoline(unsigned high, unsigned low) {
    // makecontext passes int-sized arguments, so the pointer arrives in halves: 0x7f1234567890
    // comes as 0x7f12 and 0x34567890.
    auto* self =
        reinterpret_cast<Task*>((static_cast<uintptr_t>(high) << 32) | static_cast<uintptr_t>(low));
    self->run_entry();
}

void Task::run_entry() {
#if defined(ZOL_ASAN)
    // First arrival on this stack: there is no earlier fake stack to restore, hence the null. The
    // host's stack bounds are kept for the switch back.
    __sanitizer_finish_switch_fiber(nullptr, &context_->host_stack_bottom,
                                    &context_->host_stack_size);
#endif
    entry_(argument_);
    // Set before leaving, because nothing after the final switch runs; resume then refuses to
    // enter the dead context.
    finished_ = true;
    switch_to_host(true);
}

void Task::resume() {
    if (finished_ || running_) return;
    if (!started_) {
        started_ = true;
        const auto self = reinterpret_cast<uintptr_t>(this);
#if defined(ZOL_STACK_SWITCH)
        context_->task =
            first_frame(stack_ + stack_bytes_, &Task::trampoline, static_cast<unsigned>(self >> 32),
                        static_cast<unsigned>(self & 0xffffffffu));
#else
        getcontext(&context_->task);
        context_->task.uc_stack.ss_sp = stack_;
        context_->task.uc_stack.ss_size = stack_bytes_;
        context_->task.uc_link = nullptr;
        makecontext(&context_->task, reinterpret_cast<void (*)()>(&Task::trampoline), 2,
                    static_cast<unsigned>(self >> 32), static_cast<unsigned>(self & 0xffffffffu));
        // ASan's swapcontext interceptor would otherwise wipe the shadow of the whole stack on
        // every switch, hiding overflows of locals that are live across a switch.
        context_->task.uc_stack.ss_sp = nullptr;
        context_->task.uc_stack.ss_size = 0;
#endif
#if defined(ZOL_TSAN)
        context_->task_fiber = __tsan_create_fiber(0);
#endif
    }
    switch_to_task();
}

void Task::switch_to_task() {
    running_ = true;
#if defined(ZOL_TSAN)
    context_->host_fiber = __tsan_get_current_fiber();
    __tsan_switch_to_fiber(context_->task_fiber, 0);
#endif
#if defined(ZOL_ASAN)
    __sanitizer_start_switch_fiber(&context_->host_fake_stack, stack_, stack_bytes_);
#endif
#if defined(ZOL_STACK_SWITCH)
    zol_switch_stack(&context_->host, context_->task);
#else
    swapcontext(&context_->host, &context_->task);
#endif
#if defined(ZOL_ASAN)
    __sanitizer_finish_switch_fiber(context_->host_fake_stack, nullptr, nullptr);
#endif
    running_ = false;
}

void Task::suspend() {
    if (!running_) return;
    switch_to_host(false);
#if defined(ZOL_ASAN)
    // Reached on the next resume. The host's bounds are read afresh, since it may resume from a
    // different stack than before.
    __sanitizer_finish_switch_fiber(context_->task_fake_stack, &context_->host_stack_bottom,
                                    &context_->host_stack_size);
#endif
}

void Task::switch_to_host(bool finishing) {
#if defined(ZOL_ASAN)
    __sanitizer_start_switch_fiber(finishing ? nullptr : &context_->task_fake_stack,
                                   context_->host_stack_bottom, context_->host_stack_size);
#endif
#if defined(ZOL_TSAN)
    __tsan_switch_to_fiber(context_->host_fiber, 0);
#endif
#if defined(ZOL_STACK_SWITCH)
    (void)finishing;  // a finished task is never switched to again
    zol_switch_stack(&context_->task, context_->host);
#else
    if (finishing) {
        setcontext(&context_->host);
    } else {
        swapcontext(&context_->task, &context_->host);
    }
#endif
}

}  // namespace machine
