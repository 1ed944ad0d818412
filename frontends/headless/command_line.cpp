/*
 * Turns the arguments into a ParsedCommandLine that either says to run or carries a text and an
 * exit code. CLI11 checks the syntax first; then the rule that --headless and --script come
 * together or not at all is checked by hand, and `run` becomes true only after both.
 */
#include "frontends/headless/command_line.h"

#include <CLI/CLI.hpp>
#include <sstream>

namespace headless {

// Drive C:, the printers and the start date and time belong here, read with the parsers of
// frontends/session/options.h.
void add_session_options(CLI::App&, session::SessionOptions&) {}

ParsedCommandLine parse_command_line(int argc, const char* const* argv) {
    ParsedCommandLine parsed;
    CLI::App app{"The ZOL desktop with its desk accessory: Calculator, Clock, Print Spooler.",
                 "zol"};
    app.add_flag("--headless", parsed.line.headless,
                 "Run without a window, on virtual time, playing a script");
    app.add_option("--script", parsed.line.script,
                   "The script to play with --headless (- reads standard input)");
    add_session_options(app, parsed.line.session);
    std::ostringstream out, err;
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports a help request as a ParseError too. exit() writes help to `out` with code
        // 0 and errors to `err` with another code, so joining both streams yields whichever was
        // filled.
        parsed.exit_code = app.exit(e, out, err);
        parsed.message = out.str() + err.str();
        return parsed;
    }
    if (parsed.line.headless && parsed.line.script.empty()) {
        parsed.exit_code = 2;
        parsed.message = "zol: --headless needs --script FILE (or - for standard input)\n";
        return parsed;
    }
    if (!parsed.line.headless && !parsed.line.script.empty()) {
        parsed.exit_code = 2;
        parsed.message = "zol: --script runs only with --headless\n";
        return parsed;
    }
    parsed.run = true;
    return parsed;
}

}  // namespace headless
