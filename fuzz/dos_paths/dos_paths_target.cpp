// The DOS paths fuzz target: open (any access code), find first (any attributes), delete,
// read and close through the DOS stand-in on a drive folder with files, folders, a link that
// stays inside and links that point out, at paths built from DOS's pieces (drive letters,
// both slashes, `.` and `..`, wildcards, the names that are there and beside the drive) and
// raw bytes, at far addresses anywhere. Nothing outside the drive may be opened, changed or
// deleted, and every file DOS opened is closed again when DOS goes.
#include <unistd.h>

#include <array>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/fuzz_target.h"
#include "fuzz/support/random_bytes.h"
#include "fuzz/support/sandbox.h"
#include "machine/dos/dos_services.h"
#include "machine/machine.h"

namespace {

constexpr uint16_t GUEST = 0x2000, GUEST_SIZE = 0x100, BUFFER_AT = 0x80;
constexpr int MAX_OPERATIONS = 32;

const fuzz::Sandbox& sandbox() {
    static const fuzz::Sandbox box;
    return box;
}

constexpr const char* PIECES[] = {
    "C:",
    "c:",
    "D:",
    "\\",
    "/",
    "..",
    ".",
    "*",
    "?",
    "*.*",
    "A.TXT",
    "a.txt",
    "B.TXT",
    "SUB",
    "DEEP",
    "C.TXT",
    "D.TXT",
    "LINK.TXT",
    "OUTDIR",
    "SECRET.TXT",
    "CANARY.TXT",
    "UP.TXT",
    "EMPTY.TXT",
    "drive",
    "OUTSIDE",
    "????????.???",
    "LONGNAMEXX.TXT",
    ":",
    " ",
    "...",
    "A.TXT.",
    "*.TXT",
    "\\\\",
    "/tmp",
};

std::set<std::string> open_descriptors() {
    std::set<std::string> fds;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        fds.insert(entry.path().filename().string());
    return fds;
}

// Every descriptor opened since `before` must be the drive's folder or lie inside it.
void check_descriptors(const std::set<std::string>& before) {
    const std::string folder = std::filesystem::canonical(sandbox().drive()).string();
    const std::string drive = folder + "/";
    for (const std::string& fd : open_descriptors()) {
        if (before.contains(fd)) continue;
        std::error_code ec;
        const auto target = std::filesystem::read_symlink("/proc/self/fd/" + fd, ec).string();
        if (ec) continue;  // the directory listing's own descriptor, gone already
        if (target != folder && target.rfind(drive, 0) != 0) {
            std::fprintf(stderr, "opened outside the drive: %s\n", target.c_str());
            fuzz::fuzz_fail("DOS opened a file outside the drive");
        }
    }
}

std::string path_from(fuzz::FuzzInput& in) {
    std::string path;
    const int pieces = in.u8() % 10;
    for (int i = 0; i < pieces; ++i) {
        const uint8_t t = in.u8();
        if (t < 0xC0)
            path += PIECES[t % std::size(PIECES)];
        else
            path += in.bytes(t % 8);
    }
    return path;
}

}  // namespace

void fuzz_one(const uint8_t* data, std::size_t size) {
    sandbox().restore();
    const std::set<std::string> before = open_descriptors();
    {
        machine::Machine m;
        machine::dos::Dos dos(m, {sandbox().drive(), machine::dos::DosDate{2024, 1, 1},
                                  machine::dos::DosTime{12, 0, 0, 0}, 15});
        auto guest = m.memory().map_owned(GUEST, GUEST_SIZE, "fuzz guest");
        fuzz::FuzzInput in(data, size);
        for (int n = 0; n < MAX_OPERATIONS && !in.empty(); ++n) {
            const uint8_t op = in.u8();
            machine::Registers r;
            r.ds = GUEST;
            const std::string path = path_from(in) + '\0';
            const uint8_t where = in.u8();
            if (where < 0xC0) {
                std::copy_n(path.begin(), std::min<std::size_t>(path.size(), BUFFER_AT),
                            guest.begin());
            } else if (where < 0xE0) {  // at the end of the segment, cut short of its terminator
                const std::size_t at =
                    GUEST_SIZE - std::min<std::size_t>(path.size() - 1, GUEST_SIZE);
                std::copy_n(path.begin(), GUEST_SIZE - at, guest.begin() + at);
                r.dx = static_cast<uint16_t>(at);
            } else {
                r.dx = in.u16(), r.ds = in.u16();
            }
            // Six bytes for the function's own registers, whichever it is.
            std::array<uint8_t, 6> b{};
            for (uint8_t& x : b) x = in.u8();
            const auto word = [&](int i) { return static_cast<uint16_t>(b[i] | b[i + 1] << 8); };
            switch (op % 6) {
                case 0:  // open, any access code
                    r.ax = static_cast<uint16_t>(0x3d00 | b[0]);
                    break;
                case 1:  // find first, any attributes
                    r.ax = 0x4e00, r.cx = b[0];
                    break;
                case 2:  // delete
                    r.ax = 0x4100;
                    break;
                case 3:  // close
                    r.ax = 0x3e00, r.bx = b[0] % 24;
                    break;
                case 4:  // read into the segment
                    r.ax = 0x3f00, r.bx = b[0] % 24, r.cx = word(1) % 0x200, r.dx = BUFFER_AT;
                    r.ds = GUEST;
                    break;
                default:  // move the file pointer
                    r.ax = static_cast<uint16_t>(0x4200 | b[0] % 4), r.bx = b[1] % 24;
                    r.cx = word(2), r.dx = word(4);
                    break;
            }
            m.interrupt(0x21, r);
            check_descriptors(before);
            if (!sandbox().canaries_intact()) fuzz::fuzz_fail("a file outside the drive changed");
            m.faults().clear();
        }
    }
    if (open_descriptors() != before) fuzz::fuzz_fail("DOS left a file open");
}

const int fuzz_random_inputs = 2000;

// Paths of the pieces, mostly at the start of the segment; most of each operation's own
// words small.
std::vector<uint8_t> fuzz_random_input(std::mt19937_64& random) {
    fuzz::RandomBytes out(random);
    const int operations = 1 + static_cast<int>(out.below(10));
    for (int n = 0; n < operations; ++n) {
        const uint8_t op = static_cast<uint8_t>(out.below(4) == 0 ? random() : out.below(3));
        out.u8(op);
        // Mostly a path as a program would write one: a drive, folders, a last name.
        std::vector<uint8_t> pieces;
        const auto piece = [&](const char* text) {
            for (std::size_t i = 0; i < std::size(PIECES); ++i)
                if (std::string_view(PIECES[i]) == text) pieces.push_back(static_cast<uint8_t>(i));
        };
        if (out.below(4) != 0) {
            if (out.below(2)) piece(out.below(4) ? "C:" : "c:");
            if (out.below(4)) piece("\\");
            for (uint64_t k = out.below(4); k > 0 && pieces.size() < 6; --k) {
                constexpr const char* folders[] = {"SUB", "DEEP", "OUTDIR", "..", ".", "drive"};
                piece(folders[out.below(std::size(folders))]);
                piece(out.below(4) ? "\\" : "/");
            }
        }
        if (out.below(4) != 0) {
            constexpr const char* names[] = {"A.TXT",        "a.txt",     "B.TXT",  "C.TXT",
                                             "D.TXT",        "LINK.TXT",  "UP.TXT", "SECRET.TXT",
                                             "CANARY.TXT",   "EMPTY.TXT", "*.*",    "*.TXT",
                                             "????????.???", "SUB",       "DEEP",   "OUTDIR"};
            piece(names[out.below(std::size(names))]);
        }
        while (pieces.size() < 9 && (pieces.empty() || out.below(4) == 0)) {
            if (out.below(8) != 0) {
                pieces.push_back(static_cast<uint8_t>(out.below(std::size(PIECES))));
            } else {
                pieces.push_back(static_cast<uint8_t>(0xC0 | out.below(8)));
            }
        }
        out.u8(static_cast<uint8_t>(pieces.size()));
        for (const uint8_t p : pieces) {
            out.u8(p);
            for (int k = 0; k < (p >= 0xC0 ? p - 0xC0 : 0); ++k) out.any_u8();
        }
        out.u8(static_cast<uint8_t>(out.below(8) == 0 ? random() : out.below(0xC0)));
        for (int i = 0; i < 6; ++i)
            out.u8(static_cast<uint8_t>(out.below(4) == 0 ? random() : out.below(3)));
    }
    return out.bytes();
}
