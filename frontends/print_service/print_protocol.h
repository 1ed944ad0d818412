#pragma once
// The bytes between `zol print` and a running desktop, version 2. On a connection the desktop
// first greets with one line naming the version and its three ports:
//
//   zol-print 2 LPT1=file LPT2=none LPT3=pipe\n
//
// The client answers with one request: zero-terminated fields, the version first, then each
// key=value field exactly once in any order, and an empty field to end it:
//
//   zol-print 2\0id=5f3a...\0file=C:\A.TXT\0cwd=/home/u\0printer=1\0copies=1\0raw=0\0delete=0\0\0
//
// The desktop answers one line, "STATE PLACE TEXT": QUEUED (PLACE is the job's line in the
// spooler's queue), WAITING (kept on the desktop until a line frees; PLACE is how many lines
// must free first, 0 when a line is free but the desktop is busy with a dialog), SENT (handed to
// the spooler, whose answer has not come in the client's time) or REFUSED (TEXT is the reason).
// Both sides refuse what is not exactly this; another version is named in the refusal.
#include <array>
#include <string>
#include <string_view>

#include "frontends/session/option_words.h"

namespace print_service {

inline constexpr int PROTOCOL_VERSION = 2;
inline constexpr std::size_t REQUEST_MAX = 8192;  // bytes of one encoded request
inline constexpr std::size_t ID_MAX = 64;

// What the client asks for, as the user typed it.
struct PrintArgs {
    std::string id;  // chosen by the client; a request with an id already seen is not redone
    std::string file;
    std::string cwd;  // the client's working folder, for host paths
    int printer = 0;  // 0..2 for LPT1..LPT3
    int copies = 1;   // 1..32767
    bool raw = false;
    bool delete_after = false;
    friend bool operator==(const PrintArgs&, const PrintArgs&) = default;
};

// 1 to 64 of A-Z a-z 0-9 - _.
bool valid_request_id(std::string_view id);
// The name of a desktop started with --instance: 1 to 32 of A-Z a-z 0-9 - _.
bool valid_instance_name(std::string_view name);

// The reason the printer (0..2) or the copies lie outside the bounds of the option table's
// --printer and --copies, or "": every reader of a request checks them here.
std::string check_print_bounds(int printer, int copies);
// A request's options from the words of zol print or a script's print line (--printer,
// --copies, --raw, --delete, --id), the file left as it is; the reason, or "".
std::string print_args_from(const session::OptionValues& values, PrintArgs& args);
// "the desktop speaks zol print version 3 and this client version 2": what one side says when
// the other speaks `seen` (the version's word, at most 8 characters are shown).
std::string version_mismatch(std::string_view other, std::string_view self, std::string_view seen);

std::string encode_request(const PrintArgs& args);
enum class Decoded { incomplete, complete, bad };
// Reads a request from the start of `bytes`: complete when it ends exactly at the end of
// `bytes`, incomplete while every field so far is good and the end has not come, bad (with
// the reason in `error`) otherwise.
Decoded decode_request(std::string_view bytes, PrintArgs& args, std::string& error);

// Each port's kind as the desktop's command line gave it: "file", "pipe", "none"...
using PortKinds = std::array<std::string, 3>;
std::string encode_greeting(const PortKinds& ports);
// False (and the reason) for a line that is not a greeting of this version.
bool decode_greeting(std::string_view line, PortKinds& ports, std::string& error);

struct Answer {
    enum class State { queued, waiting, sent, refused };
    State state = State::refused;
    int place = 0;     // 1..9999 for queued, 0..9999 for waiting, 0 otherwise
    std::string text;  // the DOS path, or the reason of a refusal; printable, one line
    friend bool operator==(const Answer&, const Answer&) = default;
};
std::string encode_answer(const Answer& answer);            // with its line end
bool decode_answer(std::string_view line, Answer& answer);  // `line` without its line end

}  // namespace print_service
