#include "machine/stack_switch.h"

#if defined(ZOL_STACK_SWITCH)

// The frame a switch leaves, from its stack pointer up: the x87 control word, MXCSR, r15,
// r14, r13, r12, rbx, rbp, and the address it returns to.
asm(R"(
    .pushsection .text
    .p2align 4
    .globl zol_switch_stack
    .hidden zol_switch_stack
    .type zol_switch_stack, @function
zol_switch_stack:
    pushq %rbp
    pushq %rbx
    pushq %r12
    pushq %r13
    pushq %r14
    pushq %r15
    subq $16, %rsp
    fnstcw (%rsp)
    stmxcsr 8(%rsp)
    movq %rsp, (%rdi)
    movq %rsi, %rsp
    fldcw (%rsp)
    ldmxcsr 8(%rsp)
    addq $16, %rsp
    popq %r15
    popq %r14
    popq %r13
    popq %r12
    popq %rbx
    popq %rbp
    ret
    .size zol_switch_stack, .-zol_switch_stack

    .p2align 4
    .type zol_first_entry, @function
zol_first_entry:
    movl %r12d, %edi
    movl %r13d, %esi
    callq *%r14
    ud2
    .size zol_first_entry, .-zol_first_entry
    .popsection
)");

extern "C" void zol_first_entry();

namespace machine {

void* first_frame(uint8_t* top, void (*start)(unsigned, unsigned), unsigned high, unsigned low) {
    // Eleven words: the frame of nine, then two that keep the stack 16-byte aligned at the
    // call in zol_first_entry.
    auto* frame = reinterpret_cast<uint64_t*>(top) - 11;
    uint16_t x87 = 0;
    uint32_t mxcsr = 0;
    asm volatile("fnstcw %0" : "=m"(x87));
    asm volatile("stmxcsr %0" : "=m"(mxcsr));
    frame[0] = x87;
    frame[1] = mxcsr;
    frame[2] = 0;                                  // r15
    frame[3] = reinterpret_cast<uint64_t>(start);  // r14
    frame[4] = low;                                // r13
    frame[5] = high;                               // r12
    frame[6] = 0;                                  // rbx
    frame[7] = 0;                                  // rbp: the end of the frame chain
    frame[8] = reinterpret_cast<uint64_t>(&zol_first_entry);
    frame[9] = frame[10] = 0;
    return frame;
}

}  // namespace machine

#endif
