#pragma once
// A script's start line: the session options a recording was made with, in zol's own option
// words, so that a replay starts where the recorded session started.
//
//   start --date 3/14/1988 --time 09:26:30 --planes 4 --drive C=drive-c --lpt1 file:lpt1.txt
//
// Values with blanks are written in double quotes (--lpt1 "pipe:lp -d office"). Options that
// zol's own command line gives for the replay win over those of the start line.
#include <string>

#include "frontends/session/options.h"
#include "frontends/session/session.h"

namespace script {

// The start line's words for `options`: date, time, planes, drive C:, the three printers and
// their speed.
std::string start_words(const session::SessionOptions& options);
// Puts the start line's options into `options`, leaving those in `given` alone; an error text
// for the user, or "" when all were good.
std::string apply_start_words(const std::string& words, const session::GivenOptions& given,
                              session::SessionOptions& options);

}  // namespace script
