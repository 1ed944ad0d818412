/*
 * Plays a script against a running session, always holding one command read ahead. step() runs
 * commands until one is not yet due, the script ends, or a command quits or fails; `wait` moves
 * the due time.
 */
#include "frontends/sdl/script_player.h"

#include <sstream>

namespace sdl {

using Kind = script::Command::Kind;

ScriptPlayer::ScriptPlayer(session::Session& session, script::LoadedScript script)
    : session_(session), script_(std::move(script)), driver_(session) {
    driver_.set_shot_folder(script_.shots);
    driver_.trust_script(script_.trusted);
    // Due at once, so the first step() starts the script.
    due_us_ = now_us();
    read_next();
}

uint64_t ScriptPlayer::now_us() const {
    return session_.machine().time().now_us();
}

void ScriptPlayer::read_next() {
    script::ScriptError error;
    has_next_ = script_.file && script_.file->next(next_, error);
    if (!error.message.empty())
        failure_ = script_.name + ":" + std::to_string(error.line) + ": " + error.message;
}

std::optional<uint64_t> ScriptPlayer::next_due_us() const {
    if (ended()) return std::nullopt;
    return due_us_;
}

void ScriptPlayer::step() {
    while (!ended() && now_us() >= due_us_) {
        const script::Command c = std::move(next_);
        // Refills `next_` before the command in hand runs; that command still runs when nothing
        // follows it.
        read_next();
        if (c.kind == Kind::wait) {  // real time passes by itself
            // Counted from now, not from the old due time, so a late step() delays what follows:
            // `wait` 500 at 2,000,000 us makes the next command due at 2,500,000.
            due_us_ = now_us() + static_cast<uint64_t>(c.n[0]) * 1000;
            continue;
        }
        if (c.kind == Kind::quit) {
            quit_ = true;
            stop();
            return;
        }
        std::ostringstream shown;  // what `show` prints goes nowhere in the window
        const script::Outcome r = script::run_command(c, driver_, shown);
        if (!r.ok) {
            failure_ = script_.name + ":" + std::to_string(c.line) + ": " + r.error;
            stop();
            return;
        }
    }
}

}  // namespace sdl
