#pragma once
// The zol command line: how to run (in a window, or headless with a script) and the session's
// options, which the other parts add in add_session_options (drive, printers, date...).
// Parsing prints nothing itself: help and errors come back as text with an exit code.
#include <string>

#include "frontends/session/session.h"

namespace CLI {
class App;
}

namespace headless {

struct CommandLine {
    bool headless = false;
    std::string script;  // a file, or "-" for standard input
    session::SessionOptions session;
};

struct ParsedCommandLine {
    bool run = false;  // false: print `message` and exit with `exit_code`
    int exit_code = 0;
    std::string message;
    CommandLine line;
};

ParsedCommandLine parse_command_line(int argc, const char* const* argv);

// The options that go into SessionOptions.
void add_session_options(CLI::App& app, session::SessionOptions& options);

}  // namespace headless
