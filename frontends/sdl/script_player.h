#pragma once
// A script played in the window on real time (zol --play FILE): each command runs when the
// `wait` lines before it have passed on the session's clock, through the same driver as the
// headless runner, read from the file as they come; its screenshots go where the loaded script
// says (beside it, or zol --shots); a failed command or expectation stops the play with its line
// named. The user can stop it (the window front-end decides how); the session goes on either way.
#include <cstdint>
#include <optional>
#include <string>

#include "frontends/script/driver.h"
#include "frontends/script/runner.h"

namespace sdl {

class ScriptPlayer {
  public:
    ScriptPlayer(session::Session& session, script::LoadedScript script);

    // Runs the commands that are due by now.
    void step();
    // When the next command is due; none once the play has ended.
    std::optional<uint64_t> next_due_us() const;
    bool ended() const { return !has_next_; }
    void stop() { has_next_ = false; }
    // The script said `quit`: the session ends.
    bool quit() const { return quit_; }
    // "NAME:LINE: why" of the command that failed, or empty.
    const std::string& failure() const { return failure_; }
    const std::string& name() const { return script_.name; }

  private:
    uint64_t now_us() const;
    // Reads the next command; the play ends after the last (or at a line that fails now).
    void read_next();

    session::Session& session_;
    script::LoadedScript script_;
    script::Driver driver_;
    script::Command next_;
    bool has_next_ = false;
    uint64_t due_us_ = 0;
    bool quit_ = false;
    std::string failure_;
};

}  // namespace sdl
