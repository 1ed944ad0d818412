#pragma once
// Plays a parsed script on a driver, command by command, writing the transcript (and what
// `show` prints) to `out` and each failure to `err` as "NAME:LINE: why". A failed command
// or expectation ends the run.
#include <iosfwd>
#include <string>

#include "frontends/script/driver.h"
#include "frontends/script/script.h"
#include "frontends/script/start_line.h"

namespace script {

// One command (not quit) on the driver; what `show` prints goes to `out`. `wait` moves
// virtual time; `start` was applied before the session started and does nothing here.
Outcome run_command(const Command& command, Driver& driver, std::ostream& out);

enum class RunResult { passed, failed, quit };

RunResult run_script(const Script& script, Driver& driver, std::ostream& out, std::ostream& err,
                     const std::string& name);

struct LoadedScript {
    std::string name;  // for messages: the path, or "stdin"
    Script script;
    bool trusted = false;  // --trust-script: its print lines may delete files (StartContext)
};
// Reads and parses a script file ("-": standard input); 0, or 2 with the errors on `err`.
int load_script(const std::string& path, std::ostream& err, LoadedScript& loaded);
// Puts the script's start line into `options` (see start_line.h), trusted as `given` says
// (--trust-script), a relative drive taken from the script's folder; 0, or 2 with the error.
// What the start line may not set is said on `err`.
int apply_start(const LoadedScript& loaded, const session::GivenOptions& given,
                session::SessionOptions& options, std::ostream& err);

// Reads, parses and runs a script file on a fresh session started as its start line says;
// the process exit code: 0 when it ran to its end or quit, 1 when a command or expectation
// failed, 2 when the script could not be read or parsed or its start line was wrong.
int run_script_file(const std::string& path, session::SessionOptions options, std::ostream& out,
                    std::ostream& err, const session::GivenOptions& given = {});

}  // namespace script
