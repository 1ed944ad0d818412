#pragma once
// The zol command line: how to run (in a window, or headless with a script), what the window
// front-end takes (scale, full screen), and the session's options (drive C:, the printers,
// the colour planes, the start date and time). Parsing prints nothing itself: help and errors
// come back as text with an exit code.
#include <cstdint>
#include <string>

#include "frontends/session/options.h"
#include "frontends/session/session.h"

namespace CLI {
class App;
}

namespace zol {

struct WindowOptions {
    int scale = 0;  // 0: the largest whole factor that fits
    bool fullscreen = false;
    int64_t quit_after_ms = -1;
    std::string window_shot;
    bool yes = false;    // closing the window does not ask, even with print jobs queued
    std::string record;  // the session written down as a script
    std::string play;    // a script played in the window, in real time
};

struct CommandLine {
    bool headless = false;
    bool list_printers = false;
    std::string script;  // a file, or "-" for standard input
    std::string shots;   // where a played script's screenshots go; empty: beside it
    WindowOptions window;
    session::SessionOptions session;
    session::GivenOptions given;   // the session options the line gave itself
    session::OptionValues values;  // every word as the line wrote it
};

inline constexpr int USAGE_ERROR = 2;  // the exit code of every wrong command line

struct ParsedCommandLine {
    bool run = false;  // false: print `message` and exit with `exit_code`
    int exit_code = 0;
    std::string message;
    CommandLine line;
};

ParsedCommandLine parse_command_line(int argc, const char* const* argv);

// The print queues of the host's print service, one a line: name, state, default; the exit
// code is 1 when the service cannot be asked.
std::string list_printers(int& exit_code);

// Adds the table's words of `place` to `app`, their values read as texts into `values`.
void add_option_words(CLI::App& app, session::OptionValues& values, uint16_t place);
// Puts the texts into `options`, the table's defaults for those not given; an error text for
// the user, or "" when all were good. Without --drive, a window run uses the user's data
// folder (drive C: seeded from the sample files, LPT1 into a file there); a headless run has
// an empty drive and printers off line.
std::string apply_session_options(const session::OptionValues& values, bool headless,
                                  session::SessionOptions& options);

}  // namespace zol
