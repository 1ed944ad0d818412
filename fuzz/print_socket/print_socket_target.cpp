// The print socket's decoders on any bytes. The first byte chooses the decoder: a request as
// the desktop reads it, or a greeting or an answer as the client reads them. None may crash;
// what one accepts must hold values in range, encode back to bytes it reads the same way,
// and, for a request, no piece short of it may read as complete.
#include <string>
#include <string_view>

#include "frontends/print_service/print_protocol.h"
#include "fuzz/support/fuzz_target.h"
#include "fuzz/support/random_bytes.h"

namespace {

using print_service::Answer;
using print_service::Decoded;
using print_service::PortKinds;
using print_service::PrintArgs;

void check_request(std::string_view bytes) {
    PrintArgs args;
    std::string error;
    const Decoded d = print_service::decode_request(bytes, args, error);
    if (d == Decoded::bad && error.empty()) fuzz::fuzz_fail("a bad request without a reason");
    if (d != Decoded::complete) return;
    if (!print_service::valid_request_id(args.id)) fuzz::fuzz_fail("a request with a bad id");
    if (args.file.empty()) fuzz::fuzz_fail("a request without a file");
    if (args.printer < 0 || args.printer > 2) fuzz::fuzz_fail("printer out of range");
    if (args.copies < 1 || args.copies > 32767) fuzz::fuzz_fail("copies out of range");
    const std::string again = print_service::encode_request(args);
    PrintArgs back;
    if (print_service::decode_request(again, back, error) != Decoded::complete || !(back == args))
        fuzz::fuzz_fail("a request does not read back as itself");
    if (bytes.size() > 1024) return;  // the pieces of long ones would take too long
    for (std::size_t n = 0; n < bytes.size(); ++n)
        if (print_service::decode_request(bytes.substr(0, n), back, error) == Decoded::complete)
            fuzz::fuzz_fail("a piece of a request reads as complete");
}

void check_greeting(std::string_view line) {
    PortKinds ports;
    std::string error;
    if (!print_service::decode_greeting(line, ports, error)) {
        if (error.empty()) fuzz::fuzz_fail("a refused greeting without a reason");
        return;
    }
    std::string again = print_service::encode_greeting(ports);
    again.pop_back();
    if (again != line) fuzz::fuzz_fail("a greeting does not encode back to its bytes");
}

void check_answer(std::string_view line) {
    Answer a;
    if (!print_service::decode_answer(line, a)) return;
    // Waiting at place 0: for the desktop, not for a line.
    const int lowest = a.state == Answer::State::queued ? 1 : 0;
    const int highest =
        a.state == Answer::State::queued || a.state == Answer::State::waiting ? 9999 : 0;
    if (a.place < lowest || a.place > highest) fuzz::fuzz_fail("an answer's place out of range");
    std::string again = print_service::encode_answer(a);
    again.pop_back();
    if (again != line) fuzz::fuzz_fail("an answer does not encode back to its bytes");
}

constexpr const char* PIECES[] = {
    "zol-print 2", "zol-print 1", "id=",       "file=",  "cwd=",    "printer=", "copies=",
    "raw=",        "delete=",     "1",         "0",      "3",       "32767",    "32768",
    "01",          "-1",          "C:\\A.TXT", "a-b_C9", "/home/u", " LPT1=",   " LPT2=",
    " LPT3=",      "file",        "none",      "pipe",   "QUEUED ", "WAITING ", "SENT ",
    "REFUSED ",    "12 ",         "0 ",        "=",      " ",       "\n",       "\t",
};

}  // namespace

void fuzz_one(const uint8_t* data, std::size_t size) {
    if (size == 0) return;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
        case 0:
            check_request(rest);
            break;
        case 1:
            check_greeting(rest);
            break;
        default:
            check_answer(rest);
            break;
    }
}

const int fuzz_random_inputs = 20000;

// The protocol's own words and separators, most inputs close to a well-formed message.
std::vector<uint8_t> fuzz_random_input(std::mt19937_64& random) {
    fuzz::RandomBytes out(random);
    const auto kind = static_cast<uint8_t>(out.below(3));
    out.u8(kind);
    if (kind == 0 && out.below(2)) {
        // A whole request with one field spoiled now and then.
        out.text("zol-print 2");
        out.u8(0);
        const char* fields[] = {"id=r1",    "file=C:\\A.TXT", "cwd=/",   "printer=2",
                                "copies=3", "raw=1",          "delete=0"};
        for (const char* f : fields) {
            if (out.below(12) == 0)
                out.text(PIECES[out.below(std::size(PIECES))]);
            else
                out.text(f);
            if (out.below(20) == 0) out.any_u8();
            out.u8(0);
        }
        if (out.below(4) != 0) out.u8(0);
        return out.bytes();
    }
    const int pieces = static_cast<int>(out.below(12));
    for (int k = 0; k < pieces; ++k) {
        if (out.below(8) == 0)
            out.any_u8();
        else
            out.text(PIECES[out.below(std::size(PIECES))]);
        if (kind == 0 && out.below(3) == 0) out.u8(0);
    }
    return out.bytes();
}
