#pragma once
// A script's start line: the session options a recording was made with, in zol's own option
// words, so that a replay starts where the recorded session started.
//
//   start --date 3/14/1988 --time 09:26:30 --planes 4 --drive C=drive-c --lpt1 file:lpt1.txt
//
// Values with blanks, quotes, `#` and the like are written in double quotes (--lpt1 "pipe:lp
// -d office"), so that they read back as they were. Options that zol's own command line gives
// for the replay win over those of the start line.
#include <filesystem>
#include <string>
#include <vector>

#include "frontends/session/options.h"
#include "frontends/session/session.h"

namespace script {

// The start line's words for `options`: date, time, planes, drive C:, the three printers and
// their settings. The drive is left out when the user did not give it (`drive_given`), and
// written relative to the recording's folder when it lies inside it, so that a recording
// travels with its drive.
std::string start_words(const session::SessionOptions& options,
                        const std::filesystem::path& recording = {}, bool drive_given = true);

// Where a start line comes from. A script is shared, so unless trusted its start line may set
// the date, time, planes and the printers' speed, buffer and idle time, and drive C: only as a
// folder inside the script's own; the printers and any other drive are ignored and said.
struct StartContext {
    std::filesystem::path folder;  // the script's folder: a relative drive is taken from there
    bool trusted = true;
};

// Puts the start line's options into `options`, leaving those in `given` alone; an error text
// for the user, or "" when all were good. What the context does not let the line set is
// named in `ignored`, a line each.
std::string apply_start_words(const std::string& words, const session::GivenOptions& given,
                              session::SessionOptions& options, const StartContext& context = {},
                              std::vector<std::string>* ignored = nullptr);

}  // namespace script
