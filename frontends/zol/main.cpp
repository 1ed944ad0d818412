// zol: the ZOL desktop with the accessory, in a window of the host. `zol --headless --script
// FILE` plays a script on virtual time and prints the transcript instead; `zol print FILE`
// hands a file to the running desktop's spooler. The window is a program of its own
// (zol-window), started in this process's place, so that a headless run, `zol print` and
// `zol --help` never load the window's libraries.
#include <cstdio>
#include <iostream>
#include <string_view>

#include "frontends/print_client/print_command.h"
#include "frontends/script/runner.h"
#include "frontends/session/exit_codes.h"
#include "frontends/zol/command_line.h"
#include "frontends/zol/window_program.h"

int main(int argc, char** argv) {
    zol::ParsedCommandLine parsed = zol::parse_command_line(argc, argv);
    if (!parsed.run) {
        std::fputs(parsed.message.c_str(), parsed.exit_code == 0 ? stdout : stderr);
        return parsed.exit_code;
    }
    if (parsed.line.print)
        return print_client::print_file(parsed.line.print_request.args,
                                        parsed.line.print_request.timeout_s, parsed.line.instance);
    if (parsed.line.headless)
        return script::run_script_file(parsed.line.script, parsed.line.session, std::cout,
                                       std::cerr, parsed.line.given, parsed.line.shots);
    const std::string failed = zol::run_window_program(argv);  // returns only on failure
    std::fprintf(stderr, "zol: cannot start the window (%s); run zol --headless instead\n",
                 failed.c_str());
    return session::EXIT_FAILED;
}
