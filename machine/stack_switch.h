#pragma once
// Switching between stacks on one thread, for the guest task on x86-64: the callee-saved
// registers and the floating-point control words are pushed on the stack being left, its
// stack pointer is kept, and the other stack's are popped. Nothing else is saved, so a switch
// makes no system call (swapcontext sets the signal mask at every switch).
#include <cstdint>

// Not with return-address shadow stacks (-fcf-protection): the first switch returns to an
// address that stack never saw, and swapcontext knows how to switch it.
#if defined(__x86_64__) && defined(__ELF__) && !(defined(__CET__) && (__CET__ & 2))
#define ZOL_STACK_SWITCH 1

namespace machine {

// Leaves the current stack, its pointer stored at `*save`, and goes on where `load` was
// stored by an earlier switch or made by first_frame.
extern "C" void zol_switch_stack(void** save, void* load);

// A stack pointer to switch to once: below `top` (16-byte aligned), the first switch there
// calls start(high, low) with the caller's floating-point control words. `start` never
// returns.
void* first_frame(uint8_t* top, void (*start)(unsigned high, unsigned low), unsigned high,
                  unsigned low);

}  // namespace machine

#endif
