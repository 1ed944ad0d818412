// zol: the ZOL desktop with the accessory. `zol --headless --script FILE` plays a script on
// virtual time and prints the transcript; without --headless the desktop opens in a window.
#include <cstdio>
#include <iostream>
#include <string_view>

#include "frontends/headless/command_line.h"
#include "frontends/headless/runner.h"
#include "frontends/print_client/print_command.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "print")  // zol print FILE [options]
        return print_client::print_command(argc - 1, argv + 1);
    const headless::ParsedCommandLine parsed = headless::parse_command_line(argc, argv);
    if (!parsed.run) {
        std::fputs(parsed.message.c_str(), parsed.exit_code == 0 ? stdout : stderr);
        return parsed.exit_code;
    }
    if (parsed.line.headless)
        return headless::run_script_file(parsed.line.script, parsed.line.session, std::cout,
                                         std::cerr);
    std::fputs(
        "zol: the window front end is not part of this build; use --headless --script FILE\n",
        stderr);
    return 2;
}
