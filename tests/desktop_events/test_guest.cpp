/*
 * Runs a test's function as the machine's guest program and makes desktop calls on its behalf.
 * Loading stores the function and hands the machine a program whose entry finds it again through
 * one shared pointer. Each call writes a parameter block and its arrays into the guest's segment,
 * raises interrupt EFh and reads the first answer back. All calls share those arrays, so answers
 * must be read before the next call.
 */
#include "tests/desktop_events/test_guest.h"

#include <algorithm>

namespace guest_test {

namespace {
// The entry function is given only the machine, so it finds its guest here. The latest load()
// wins, which allows one active TestGuest at a time.
TestGuest* running = nullptr;
}

TestGuest::~TestGuest() {
    // A body may still be suspended in a wait, so the program is unloaded while `body_` and the
    // shared pointer are still valid.
    if (machine_.guest_loaded()) machine_.unload();
    running = nullptr;
}

void TestGuest::restore(std::span<uint8_t> data, std::span<const uint8_t> initial) {
    std::copy(initial.begin(), initial.end(), data.begin());
}

void TestGuest::entry(machine::Machine&) {
    running->body_(*running);
}

void TestGuest::load(std::function<void(TestGuest&)> body) {
    body_ = std::move(body);
    running = this;
    machine::GuestProgram program;
    program.name = "guest";
    program.data_segment = SEGMENT;
    program.data = data_;
    program.initial = initial_;
    program.restore = restore;
    program.entry = entry;
    machine_.load(program);
}

int16_t TestGuest::call(int16_t opcode, std::initializer_list<int16_t> in, int16_t out_count,
                        std::initializer_list<machine::FarAddress> addrs) {
    auto& m = machine_.memory();
    m.write_far({BLOCK, SEGMENT}, {CONTROL, SEGMENT});
    m.write_far({BLOCK + 4, SEGMENT}, {GLOBAL, SEGMENT});
    m.write_far({BLOCK + 8, SEGMENT}, {INT_IN, SEGMENT});
    m.write_far({BLOCK + 12, SEGMENT}, {INT_OUT, SEGMENT});
    m.write_far({BLOCK + 16, SEGMENT}, {ADDR_IN, SEGMENT});
    m.write_far({BLOCK + 20, SEGMENT}, {ADDR_OUT, SEGMENT});
    const int16_t control[] = {opcode, static_cast<int16_t>(in.size()), out_count,
                               static_cast<int16_t>(addrs.size()), 0};
    for (int i = 0; i < 5; ++i)
        m.write_word({static_cast<uint16_t>(CONTROL + 2 * i), SEGMENT},
                     static_cast<uint16_t>(control[i]));
    // The arrays sit at fixed offsets and nothing checks their length: 80 to 119 holds 20 input
    // words, and 136 to 155 holds five addresses.
    uint16_t at = INT_IN;
    for (int16_t w : in) m.write_word({at, SEGMENT}, static_cast<uint16_t>(w)), at += 2;
    at = ADDR_IN;
    for (auto a : addrs) m.write_far({at, SEGMENT}, a), at += 4;
    machine::Registers r;
    r.cx = 200;
    r.es = SEGMENT;
    r.bx = BLOCK;
    machine_.interrupt(0xEF, r);
    return out(0);
}

int16_t TestGuest::out(int i) const {
    return static_cast<int16_t>(
        machine_.memory().read_word({static_cast<uint16_t>(INT_OUT + 2 * i), SEGMENT}));
}

desktop::Message TestGuest::message() const {
    desktop::Message msg;
    for (int i = 0; i < 8; ++i)
        msg.words[i] = static_cast<int16_t>(
            machine_.memory().read_word({static_cast<uint16_t>(MESSAGE + 2 * i), SEGMENT}));
    return msg;
}

int16_t TestGuest::wait(const Wait& w) {
    // The timer is split into a low and a high word, so 70000 ms goes in as 4464 and 1.
    call(desktop::OP_WAIT_EVENTS,
         {w.mask, w.clicks, w.button_mask, w.button_state, w.rect1[0], w.rect1[1], w.rect1[2],
          w.rect1[3], w.rect1[4], 0, 0, 0, 0, 0, static_cast<int16_t>(w.timer_ms & 0xffff),
          static_cast<int16_t>(w.timer_ms >> 16)},
         7, {message_buffer()});
    last.clear();
    for (int i = 0; i < 7; ++i) last.push_back(out(i));
    return last[0];
}

}  // namespace guest_test
