// The desktop calls fuzz target. The first byte picks one of two runs:
// - service calls from the host (int EFh with ES:BX at a parameter block the input builds):
//   any opcode, control records with any counts, and far addresses that point anywhere
//   (inside a data segment, past its limit, into unmapped segments, low memory, a tiny
//   segment, the block itself); a call that would wait is refused outside a guest task;
// - 8-word messages to the running accessory, from a host application: redraws, toppings,
//   closings, moves, opening and closing of the tools, print requests, anything, with window
//   handles, menu ids and far addresses biased to the ones that exist.
// Either must end without a crash or a sanitizer report, and the accessory must reach its next
// wait after every message.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "desktop/desktop.h"
#include "desktop/protocol.h"
#include "frontends/session/session.h"
#include "fuzz/support/accessory_data.h"
#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/fuzz_target.h"
#include "fuzz/support/guest_watch.h"
#include "fuzz/support/random_bytes.h"
#include "machine/machine.h"

namespace {

using desktop::MSG_ACC_CLOSE, desktop::MSG_ACC_OPEN, desktop::MSG_CLOSED, desktop::MSG_MOVED;
using desktop::MSG_PRINT_ACK, desktop::MSG_PRINT_FILE, desktop::MSG_REDRAW, desktop::MSG_TOPPED;
using machine::FarAddress;

constexpr uint16_t DATA_SEGMENT = 0x2000, TINY_SEGMENT = 0x2100, UNMAPPED_SEGMENT = 0x5000;
constexpr uint16_t DATA_SIZE = 0x800, TINY_SIZE = 6;
constexpr uint8_t POINTER_KINDS = 8;
constexpr int MAX_CALLS = 24, MAX_MESSAGES = 24;

// A far address chosen by the input: the kind, then what that kind needs.
FarAddress pointer(fuzz::FuzzInput& in, FarAddress block) {
    switch (in.u8() % POINTER_KINDS) {
        case 0:
            return {static_cast<uint16_t>(in.u8() * 8 % DATA_SIZE), DATA_SEGMENT};
        case 1:
            return {in.u16(), DATA_SEGMENT};
        case 2:
            return {in.u16(), static_cast<uint16_t>(UNMAPPED_SEGMENT + in.u8())};
        case 3:
            return {static_cast<uint16_t>(in.u16() % 0x700), machine::LOW_MEMORY_SEGMENT};
        case 4:
            return block.plus(in.u8() % 32);
        case 5:
            return {static_cast<uint16_t>(in.u8() % 8), TINY_SEGMENT};
        case 6: {
            const uint16_t offset = in.u16();
            return {offset, in.u16()};
        }
        default:
            return {static_cast<uint16_t>(DATA_SIZE - in.u8() % 8), DATA_SEGMENT};
    }
}

// A count or word: mostly small, sometimes anything (negative, huge).
int16_t small_or_any(fuzz::FuzzInput& in) {
    const uint8_t b = in.u8();
    return b < 0xF0 ? static_cast<int16_t>(b % 20) : in.i16();
}

void one_call(machine::Machine& m, fuzz::FuzzInput& in) {
    auto& memory = m.memory();
    const uint8_t how = in.u8();
    const FarAddress block = pointer(in, {0x40, DATA_SEGMENT});
    std::array<FarAddress, 5> fields{};  // control, global, int_in, int_out, addr_in
    for (std::size_t i = 0; i < fields.size(); ++i) {
        fields[i] = pointer(in, block);
        memory.write_far(block.plus(static_cast<uint16_t>(4 * i)), fields[i]);
    }
    const uint8_t op = in.u8();
    const int16_t opcode = op < desktop::OPCODES ? op
                           : op < 250            ? static_cast<int16_t>(op % desktop::OPCODES)
                                                 : in.i16();
    memory.write_word(fields[0], static_cast<uint16_t>(opcode));
    for (uint16_t i = 1; i < 5; ++i)
        memory.write_word(fields[0].plus(2 * i), static_cast<uint16_t>(small_or_any(in)));
    const int words = in.u8() % 17;
    for (int i = 0; i < words; ++i)
        memory.write_word(fields[2].plus(static_cast<uint16_t>(2 * i)),
                          static_cast<uint16_t>(small_or_any(in)));
    const int addresses = in.u8() % 5;
    for (int i = 0; i < addresses; ++i)
        memory.write_far(fields[4].plus(static_cast<uint16_t>(4 * i)), pointer(in, block));

    machine::Registers r;
    r.cx = (how & 0x0F) == 0x0F ? in.u16() : 200;
    r.bx = block.offset, r.es = block.segment;
    m.interrupt(0xEF, r);
    if (m.guest_running()) fuzz::fuzz_fail("a service call left a guest running");
}

void calls(fuzz::FuzzInput& in) {
    machine::Machine m;
    desktop::Desktop desk(m);
    auto data = m.memory().map_owned(DATA_SEGMENT, DATA_SIZE, "fuzz data");
    m.memory().map_owned(TINY_SEGMENT, TINY_SIZE, "fuzz tiny");
    // Some raw bytes first: texts, trees and rectangles the calls may point at.
    const std::string raw = in.bytes(in.u8());
    std::copy(raw.begin(), raw.end(), data.begin() + 0x400);
    for (int n = 0; n < MAX_CALLS && !in.empty(); ++n) {
        one_call(m, in);
        m.faults().clear();
    }
}

// Window handles and menu ids that exist, or anything.
int16_t handle_word(fuzz::FuzzInput& in, desktop::Desktop& desk) {
    const uint8_t b = in.u8();
    if (b < 0x80) return static_cast<int16_t>(b % 10 - 1);
    if (b < 0xC0 && !desk.accessory_menu().empty())
        return desk.accessory_menu()[b % desk.accessory_menu().size()].id;
    if (b < 0xF0) return static_cast<int16_t>(b);
    return in.i16();
}

int16_t coordinate_word(fuzz::FuzzInput& in) {
    const uint8_t b = in.u8();
    constexpr int16_t edges[] = {0, -1, 1, 8, 15, 16, 319, 399, 400, 639, 640, 32767, -32768};
    if (b < 0x40) return edges[b % std::size(edges)];
    if (b < 0xF0) return static_cast<int16_t>(b * 3 - 0x40);
    return in.i16();
}

void messages(fuzz::FuzzInput& in) {
    session::Session session;
    session.start();
    auto& desk = session.desktop();
    auto& turns = session.scheduler();
    auto& m = session.machine();
    desktop::Application& sender = desk.add_host_application("fuzz sender");
    m.memory().map_owned(DATA_SEGMENT, DATA_SIZE, "fuzz sender data");
    fuzz::serve_until_waiting(turns);
    const int16_t guest = desk.guest()->id;
    constexpr int16_t codes[] = {
        MSG_REDRAW,    MSG_TOPPED,     MSG_CLOSED,    MSG_MOVED, MSG_ACC_OPEN,
        MSG_ACC_CLOSE, MSG_PRINT_FILE, MSG_PRINT_ACK, 0,         -1};
    for (int n = 0; n < MAX_MESSAGES && !in.empty(); ++n) {
        desktop::Message message;
        auto& w = message.words;
        const uint8_t code = in.u8();
        w[0] = code < 0xF0 ? codes[code % std::size(codes)] : in.i16();
        w[1] = in.u8() < 0xF0 ? sender.id : in.i16();
        w[2] = small_or_any(in);
        w[3] = handle_word(in, desk);
        w[4] = w[0] == MSG_ACC_OPEN || w[0] == MSG_ACC_CLOSE ? handle_word(in, desk)
                                                             : coordinate_word(in);
        if (w[0] == MSG_PRINT_FILE) {
            const FarAddress path = pointer(in, {0, DATA_SEGMENT});
            w[4] = static_cast<int16_t>(path.offset), w[5] = static_cast<int16_t>(path.segment);
        } else {
            w[5] = coordinate_word(in);
        }
        w[6] = coordinate_word(in);
        w[7] = coordinate_word(in);
        w[5] = static_cast<int16_t>(
            fuzz::reachable_segment(static_cast<uint16_t>(w[5]), DATA_SEGMENT));
        desk.send(sender.id, guest, message);
        const uint8_t wait = in.u8();
        if (wait >= 0xC0) turns.run_for_ms(wait - 0xC0);
        fuzz::serve_until_waiting(turns);
        sender.messages.clear();
        m.faults().clear();
    }
}

}  // namespace

void fuzz_one(const uint8_t* data, std::size_t size) {
    fuzz::FuzzInput in(data, size);
    if (in.u8() % 2 == 0)
        calls(in);
    else
        messages(in);
}

const int fuzz_random_inputs = 2000;

// Both runs, their choices spread over the kinds the check reads.
std::vector<uint8_t> fuzz_random_input(std::mt19937_64& random) {
    fuzz::RandomBytes out(random);
    const bool send_messages = out.below(3) == 0;  // the accessory's run costs more
    out.u8(send_messages ? 1 : 0);
    if (!send_messages) {
        const uint8_t raw = static_cast<uint8_t>(out.below(64));
        out.u8(raw);
        for (int i = 0; i < raw; ++i) out.u8(static_cast<uint8_t>(out.below(2) ? 0 : random()));
    }
    const int steps = 1 + static_cast<int>(out.below(8));
    // Far-address choices, counts and words: all random bytes fit the reader, so the
    // structure lies in the lengths only.
    const std::size_t bytes = static_cast<std::size_t>(steps) * (send_messages ? 12 : 48);
    for (std::size_t i = 0; i < bytes; ++i) out.any_u8();
    return out.bytes();
}
