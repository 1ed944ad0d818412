// The print requests fuzz target: MSG_PRINT_FILE to the running accessory from three host
// applications, with any length word, any path bytes (the drive's own file names among them)
// and far addresses anywhere (the sender's segment, past its limit, unmapped, low memory, the
// the accessory's own data), any options, copies and delete flags, between stretches of printing
// to LPT1. Every request must be answered with exactly one MSG_PRINT_ACK to its sender, and
// the queue must stay consistent: 0 to 12 jobs, each with its own terminated, non-empty path
// in the pool, and no pool buffer taken that no job holds.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "accessory/platform/segment.h"
#include "accessory/spooler/spool_internal.h"
#include "accessory/spooler/spooler.h"
#include "desktop/protocol.h"
#include "frontends/session/session.h"
#include "fuzz/support/accessory_data.h"
#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/fuzz_target.h"
#include "fuzz/support/guest_watch.h"
#include "fuzz/support/random_bytes.h"
#include "fuzz/support/sandbox.h"

namespace {

using machine::FarAddress;

constexpr int SENDERS = 3;
constexpr uint16_t SENDER_SEGMENT = 0x3000, SENDER_SIZE = 128;
constexpr int MAX_BATCHES = 16, MAX_BATCH = 6;

const fuzz::Sandbox& sandbox() {
    static const fuzz::Sandbox box;
    return box;
}

// Paths a request may carry: the drive's files in DOS's spellings, and some that are not.
std::string known_path(uint8_t pick) {
    const auto& files = fuzz::Sandbox::files();
    static const char* others[] = {
        "C:\\LINK.TXT",   "C:\\OUTDIR\\SECRET.TXT", "C:\\..\\CANARY.TXT", "C:\\SUB",
        "C:\\NOSUCH.TXT", "C:\\SUB\\UP.TXT",        "c:/sub/c.txt",       "A.TXT"};
    if (pick % 2 == 0) {
        std::string name = "C:\\" + files[pick / 2 % files.size()].first;
        std::replace(name.begin(), name.end(), '/', '\\');
        return name;
    }
    return others[pick / 2 % std::size(others)];
}

FarAddress any_path_address(fuzz::FuzzInput& in, uint16_t segment) {
    switch (in.u8() % 8) {
        case 0:
        case 1:
        case 2:
            return {static_cast<uint16_t>(in.u8() % SENDER_SIZE), segment};
        case 3:
            return {static_cast<uint16_t>(SENDER_SIZE - in.u8() % 8), segment};
        case 4:
            return {in.u16(), static_cast<uint16_t>(0x6000 + in.u8())};
        case 5:
            return {static_cast<uint16_t>(in.u16() % 0x700), machine::LOW_MEMORY_SEGMENT};
        case 6:
            return {in.u16(), ACC_DATA_SEGMENT};
        default: {
            const uint16_t offset = in.u16();
            return {offset, in.u16()};
        }
    }
}

FarAddress path_address(fuzz::FuzzInput& in, uint16_t segment) {
    const FarAddress at = any_path_address(in, segment);
    return {at.offset, fuzz::reachable_segment(at.segment, segment)};
}

// The length word: the true length of what is there, near the limits, or anything.
int16_t length_word(fuzz::FuzzInput& in, machine::Memory& memory, FarAddress path) {
    const uint8_t b = in.u8();
    if (b < 0x80) {
        const auto text = memory.read_text(path, 200);
        memory.faults().clear();
        return static_cast<int16_t>(text.text.size() + b % 3 - 1);
    }
    constexpr int16_t edges[] = {0, 1, 70, 71, 72, 73, 127, 255, 256, -1, -32768, 32767};
    if (b < 0xE0) return edges[b % std::size(edges)];
    return in.i16();
}

void check_queue() {
    if (spool_count < 0 || spool_count > SPOOL_JOBS) fuzz::fuzz_fail("spool_count out of range");
    std::set<uint16_t> held;
    for (int16_t k = 0; k < spool_count; ++k) {
        const uint16_t at = spool_path[k];
        bool in_pool = false;
        for (const auto& buffer : spool_paths) in_pool = in_pool || far_of(buffer).offset == at;
        if (!in_pool) fuzz::fuzz_fail("a job's path is not a buffer of the pool");
        if (!held.insert(at).second) fuzz::fuzz_fail("two jobs share a path buffer");
        const char* path = spool_job_path(k);
        if (path[0] == 0) fuzz::fuzz_fail("a queued job has an empty path");
        if (std::memchr(path, 0, SPOOL_PATH_SIZE) == nullptr)
            fuzz::fuzz_fail("a queued job's path is not terminated");
    }
    int taken = 0;
    for (const auto& buffer : spool_paths) taken += buffer[0] != 0;
    if (taken != spool_count) fuzz::fuzz_fail("pool buffers taken that no job holds");
}

}  // namespace

void fuzz_one(const uint8_t* data, std::size_t size) {
    sandbox().restore();
    const auto lpt1 = sandbox().root() / "lpt1.txt";
    std::filesystem::remove(lpt1);
    session::SessionOptions options;
    options.desktop.polls_per_turn = 4;  // the host's turns come often: short runs print less
    options.dos.drive_c = sandbox().drive();
    options.printers.ports[0].sink = {host::SinkSpec::Kind::file, lpt1.string()};
    session::Session session(options);
    auto& desk = session.desktop();
    auto& turns = session.scheduler();
    auto& memory = session.machine().memory();
    std::array<desktop::Application*, SENDERS> senders{};
    std::array<uint16_t, SENDERS> segments{};
    fuzz::FuzzInput in(data, size);
    for (int s = 0; s < SENDERS; ++s) {
        senders[s] = &desk.add_host_application("fuzz sender");
        segments[s] = static_cast<uint16_t>(SENDER_SEGMENT + s);
        auto bytes = memory.map_owned(segments[s], SENDER_SIZE, "fuzz sender");
        // A known path at a chosen place, or raw bytes.
        const uint8_t kind = in.u8();
        const std::string fill = kind % 2 == 0 ? known_path(in.u8()) + '\0' : in.bytes(kind / 2);
        const std::size_t at = std::min<std::size_t>(in.u8() % 16, SENDER_SIZE - 1);
        std::copy_n(fill.begin(), std::min(fill.size(), SENDER_SIZE - at), bytes.begin() + at);
    }
    session.start();
    fuzz::serve_until_waiting(turns);
    const int16_t guest = desk.guest()->id;

    for (int batch = 0; batch < MAX_BATCHES && !in.empty(); ++batch) {
        std::array<int, SENDERS> asked{};
        const int requests = 1 + in.u8() % MAX_BATCH;
        for (int n = 0; n < requests; ++n) {
            const int s = in.u8() % SENDERS;
            const FarAddress path = path_address(in, segments[s]);
            desktop::Message m;
            const uint8_t option = in.u8();
            m.words = {desktop::MSG_PRINT_FILE,
                       senders[s]->id,
                       static_cast<int16_t>(option < 0xF0 ? (option & 0x03) | (option & 0x04) << 6
                                                          : in.u16()),
                       length_word(in, memory, path),
                       static_cast<int16_t>(path.offset),
                       static_cast<int16_t>(path.segment),
                       static_cast<int16_t>(in.u8() < 0xF0 ? in.u8() % 3 : in.u16()),
                       static_cast<int16_t>(in.u8() < 0xF0 ? in.u8() % 2 : in.u16())};
            desk.send(senders[s]->id, guest, m);
            ++asked[s];
        }
        const uint8_t wait = in.u8();
        if (wait >= 0x80) turns.run_for_ms((wait - 0x80) / 4u);
        fuzz::serve_until_waiting(turns);
        for (int s = 0; s < SENDERS; ++s) {
            int acks = 0;
            for (const desktop::Message& reply : senders[s]->messages) {
                if (reply.words[0] != desktop::MSG_PRINT_ACK || reply.words[1] != guest)
                    fuzz::fuzz_fail("a sender got something other than MSG_PRINT_ACK");
                ++acks;
            }
            if (acks != asked[s]) fuzz::fuzz_fail("a request was not answered exactly once");
            senders[s]->messages.clear();
        }
        check_queue();
        session.machine().faults().clear();
    }
    if (!sandbox().canaries_intact()) fuzz::fuzz_fail("a file outside the drive changed");
}

const int fuzz_random_inputs = 500;

// Mostly known paths at the start of the senders' segments and true lengths, some of each
// kind of odd one.
std::vector<uint8_t> fuzz_random_input(std::mt19937_64& random) {
    fuzz::RandomBytes out(random);
    for (int s = 0; s < SENDERS; ++s) {
        if (out.below(4) != 0) {
            out.u8(0), out.any_u8(), out.u8(static_cast<uint8_t>(out.below(3) == 0 ? random() : 0));
        } else {
            const uint8_t length = static_cast<uint8_t>(out.below(100));
            out.u8(static_cast<uint8_t>(length * 2 + 1));
            for (int i = 0; i < length; ++i)
                out.u8(static_cast<uint8_t>(out.below(2) ? 'A' + out.below(26) : random()));
            out.any_u8();
        }
    }
    const int batches = 1 + static_cast<int>(out.below(6));
    for (int b = 0; b < batches; ++b) {
        const int requests = static_cast<int>(out.below(MAX_BATCH));
        out.u8(static_cast<uint8_t>(requests));
        for (int n = 0; n <= requests; ++n) {
            out.any_u8();  // sender
            const uint8_t kind = static_cast<uint8_t>(out.below(3) == 0 ? random() : 0);
            out.u8(kind);
            for (int i = 0; i < 5; ++i) out.u8(static_cast<uint8_t>(out.below(2) ? 0 : random()));
            for (int i = 0; i < 8; ++i) out.any_u8();
        }
        out.any_u8();
    }
    return out.bytes();
}
