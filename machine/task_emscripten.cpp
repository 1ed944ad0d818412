// The guest task in the web page: an emscripten fiber. A swap unwinds the side that gives
// up control into its asyncify buffer and rewinds the other side from its own, so both
// buffers must hold every frame live across a switch. The guest's C stack (locals whose
// address is taken) is a plain heap block, painted like the native one.
#include <emscripten/fiber.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "machine/task.h"

namespace machine {

namespace {
constexpr uint8_t STACK_PAINT = 0xA5;
constexpr std::size_t HOST_ASYNCIFY_BYTES = 64 * 1024;
constexpr std::size_t TASK_ASYNCIFY_BYTES = 128 * 1024;
}  // namespace

struct Task::Context {
    emscripten_fiber_t host{};
    emscripten_fiber_t task{};
    std::unique_ptr<uint8_t[]> host_asyncify = std::make_unique<uint8_t[]>(HOST_ASYNCIFY_BYTES);
    std::unique_ptr<uint8_t[]> task_asyncify = std::make_unique<uint8_t[]>(TASK_ASYNCIFY_BYTES);
};

Task::Task(Entry entry, void* argument, std::size_t stack_bytes)
    : entry_(entry),
      argument_(argument),
      stack_bytes_((stack_bytes + 15) / 16 * 16),
      context_(std::make_unique<Context>()) {
    mapping_bytes_ = stack_bytes_;
    mapping_ = std::aligned_alloc(16, mapping_bytes_);
    if (!mapping_) std::abort();
    stack_ = static_cast<uint8_t*>(mapping_);
    std::memset(stack_, STACK_PAINT, stack_bytes_);
}

Task::~Task() {
    std::free(mapping_);
}

uintptr_t Task::stack_top() const {
    return reinterpret_cast<uintptr_t>(stack_ + stack_bytes_);
}

std::size_t Task::stack_high_water() const {
    std::size_t untouched = 0;
    while (untouched < stack_bytes_ && stack_[untouched] == STACK_PAINT) ++untouched;
    return stack_bytes_ - untouched;
}

void Task::trampoline(unsigned high, unsigned low) {
    // Pointers are 32 bits here: the whole address is in `low`.
    (void)high;
    reinterpret_cast<Task*>(static_cast<uintptr_t>(low))->run_entry();
}

void Task::run_entry() {
    entry_(argument_);
    finished_ = true;
    switch_to_host(true);  // a fiber must never return from its entry
}

void Task::resume() {
    if (finished_ || running_) return;
    if (!started_) {
        started_ = true;
        emscripten_fiber_init(
            &context_->task,
            [](void* self) {
                Task::trampoline(0, static_cast<unsigned>(reinterpret_cast<uintptr_t>(self)));
            },
            this, stack_, stack_bytes_, context_->task_asyncify.get(), TASK_ASYNCIFY_BYTES);
    }
    switch_to_task();
}

void Task::switch_to_task() {
    running_ = true;
    emscripten_fiber_init_from_current_context(&context_->host, context_->host_asyncify.get(),
                                               HOST_ASYNCIFY_BYTES);
    emscripten_fiber_swap(&context_->host, &context_->task);
    running_ = false;
}

void Task::suspend() {
    if (!running_) return;
    switch_to_host(false);
}

void Task::switch_to_host(bool finishing) {
    (void)finishing;  // a finished fiber is simply never swapped back in
    emscripten_fiber_swap(&context_->task, &context_->host);
}

}  // namespace machine
