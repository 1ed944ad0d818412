#pragma once
// A script played in the window on real time (zol --play FILE): each command runs when the
// `wait` lines before it have passed on the session's clock, through the same driver as the
// headless runner; a failed command or expectation stops the play with its line named. The
// user can stop it (the window front-end decides how); the session goes on either way.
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
    bool ended() const { return next_ >= script_.script.commands.size(); }
    void stop() { next_ = script_.script.commands.size(); }
    // The script said `quit`: the session ends.
    bool quit() const { return quit_; }
    // "NAME:LINE: why" of the command that failed, or empty.
    const std::string& failure() const { return failure_; }
    const std::string& name() const { return script_.name; }

  private:
    uint64_t now_us() const;

    session::Session& session_;
    script::LoadedScript script_;
    script::Driver driver_;
    std::size_t next_ = 0;
    uint64_t due_us_ = 0;
    bool quit_ = false;
    std::string failure_;
};

}  // namespace sdl
