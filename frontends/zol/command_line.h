#pragma once
// The zol command line: how to run (in a window, headless with a script, or `zol print`),
// what the window front-end takes (scale, full screen), and the session's options (drive C:,
// the printers, the colour planes, the start date and time), all words of the option table.
// The config file (config_file.h) gives what the line does not. Parsing prints nothing itself:
// help and errors come back as text with an exit code.
#include <cstdint>
#include <string>

#include "frontends/print_service/print_protocol.h"
#include "frontends/session/exit_codes.h"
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
    bool resume = true;  // the print jobs kept at the last quit are queued again
};

// `zol print FILE ...`: the request, and how long to wait for the desktop.
struct PrintRequest {
    print_service::PrintArgs args;  // the id and folder are the client's to fill in
    int timeout_s = 10;             // set from --timeout, the table giving the default
};

struct CommandLine {
    bool headless = false;
    bool list_printers = false;
    bool print = false;    // zol print: `print_request` holds what to send
    std::string script;    // a file, or "-" for standard input
    std::string shots;     // where a played script's screenshots go; empty: beside it
    std::string instance;  // a desktop of its own beside the user's one; empty: that one
    WindowOptions window;
    PrintRequest print_request;
    session::SessionOptions session;
    session::GivenOptions given;   // the words the command line gave itself
    session::OptionValues values;  // every word in force: the command line's over the file's
};

using session::USAGE_ERROR;  // the exit code of every wrong command line

struct ParsedCommandLine {
    bool run = false;  // false: print `message` and exit with `exit_code`
    int exit_code = 0;
    std::string message;
    CommandLine line;
};

// Reads the config file too: the one --config names, else the user's (none with --no-config).
ParsedCommandLine parse_command_line(int argc, const char* const* argv);

// The print queues of the host's print service, one a line: name, state, default; the exit
// code is 1 when the service cannot be asked.
std::string list_printers(int& exit_code);

// Adds the table's words of `place` to `app`, their values read as texts into `values`;
// `with_config` false leaves out --config (CLI11's config support brings its own).
void add_option_words(CLI::App& app, session::OptionValues& values, uint16_t place,
                      bool with_config = true);
// Puts the texts into `options`, the table's defaults for those not given; an error text for
// the user, or "" when all were good. Without --drive, a window run uses the user's data
// folder (drive C: there, seeded by seed_data_drive; LPT1 into a file there); a headless run
// has an empty drive and printers off line. Nothing is read or made on the host here.
std::string apply_session_options(const session::OptionValues& values, bool headless,
                                  session::SessionOptions& options);
// Makes drive C: from the sample files when it is the user's data folder and not there yet;
// an error text for the user, or "".
std::string seed_data_drive(const CommandLine& line);
// The options in force as a config file that reads back to the same.
std::string config_text(const CommandLine& line);

}  // namespace zol
