#pragma once
// Plays a script on a driver, command by command as they are read, writing the transcript (and
// what `show` prints) to `out` as it happens and each failure to `err` as "NAME:LINE: why". A
// failed command or expectation ends the run.
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "frontends/script/driver.h"
#include "frontends/script/script.h"
#include "frontends/script/script_file.h"
#include "frontends/script/start_line.h"

namespace script {

// One command (not quit) on the driver; what `show` prints goes to `out`. `wait` moves
// virtual time; `start` was applied before the session started and does nothing here.
Outcome run_command(const Command& command, Driver& driver, std::ostream& out);

// stopped: a signal asked the run to quit (session::QuitSignals) before its end.
enum class RunResult { passed, failed, quit, stopped };

// Gives the commands one by one; false at the end, with `error` set when a line failed.
using NextCommand = std::function<bool(Command& command, ScriptError& error)>;
RunResult run_commands(const NextCommand& next, Driver& driver, std::ostream& out,
                       std::ostream& err, const std::string& name);
RunResult run_script(const Script& script, Driver& driver, std::ostream& out, std::ostream& err,
                     const std::string& name);

struct LoadedScript {
    std::string name;  // for messages: the path, or "stdin"
    std::unique_ptr<ScriptFile> file;
    std::filesystem::path shots;  // where its screenshots go: beside it unless zol --shots says
    bool trusted = false;         // --trust-script: its print lines may delete files (StartContext)
};
// Reads and checks a script file ("-": standard input); 0, or 2 with the errors on `err`.
// `shots`, when given, is where its screenshots go instead of beside it.
int load_script(const std::string& path, std::ostream& err, LoadedScript& loaded,
                const std::filesystem::path& shots = {});
// The same for a text in memory, its screenshots in the current folder.
int load_script_text(const std::string& name, const std::string& text, std::ostream& err,
                     LoadedScript& loaded);
// Puts the script's start line into `options` (see start_line.h), trusted as `given` says
// (--trust-script), a relative drive taken from the script's folder; 0, or 2 with the error.
// What the start line may not set is said on `err`.
int apply_start(const LoadedScript& loaded, const session::GivenOptions& given,
                session::SessionOptions& options, std::ostream& err);

// Reads, checks and runs a script file on a fresh session started as its start line says,
// its screenshots beside it or in `shots`. The process exit code: 0 when it ran to its end or
// quit, 1 when a command or expectation failed, 2 when the script could not be read or
// checked or its start line was wrong, 3 when it ran but what it asked to print was not all
// delivered (each loss said on `err`).
int run_script_file(const std::string& path, session::SessionOptions options, std::ostream& out,
                    std::ostream& err, const session::GivenOptions& given = {},
                    const std::filesystem::path& shots = {});

}  // namespace script
