#include "frontends/sdl/script_player.h"

#include <sstream>

namespace sdl {

using Kind = script::Command::Kind;

ScriptPlayer::ScriptPlayer(session::Session& session, script::LoadedScript script)
    : session_(session), script_(std::move(script)), driver_(session) {
    driver_.trust_script(script_.trusted);
    due_us_ = now_us();
}

uint64_t ScriptPlayer::now_us() const {
    return session_.machine().time().now_us();
}

std::optional<uint64_t> ScriptPlayer::next_due_us() const {
    if (ended()) return std::nullopt;
    return due_us_;
}

void ScriptPlayer::step() {
    const auto& commands = script_.script.commands;
    while (!ended() && now_us() >= due_us_) {
        const script::Command& c = commands[next_++];
        if (c.kind == Kind::wait) {  // real time passes by itself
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
