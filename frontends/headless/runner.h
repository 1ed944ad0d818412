#pragma once
// Plays a parsed script on a driver, command by command, writing the transcript (and what
// `show` prints) to `out` and each failure to `err` as "NAME:LINE: why". A failed command
// or expectation ends the run.
#include <iosfwd>
#include <string>

#include "frontends/headless/driver.h"
#include "frontends/headless/script.h"

namespace headless {

// One command (not quit) on the driver; what `show` prints goes to `out`.
Outcome run_command(const Command& command, Driver& driver, std::ostream& out);

enum class RunResult { passed, failed, quit };

RunResult run_script(const Script& script, Driver& driver, std::ostream& out, std::ostream& err,
                     const std::string& name);

// Reads, parses and runs a script file ("-": standard input) on a fresh session; the process
// exit code: 0 when it ran to its end or quit, 1 when a command or expectation failed, 2 when
// the script could not be read or parsed.
int run_script_file(const std::string& path, const session::SessionOptions& options,
                    std::ostream& out, std::ostream& err);

}  // namespace headless
