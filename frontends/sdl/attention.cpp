/*
 * Once a turn the ports, the bell count and the held jobs are asked for news; all port and job
 * lines go to the presenter, and the alarm and new trouble also to the notifier.
 */
#include "frontends/sdl/attention.h"

#include <cstdio>

namespace sdl {

Attention::Attention(session::Session& session, std::shared_ptr<host::notify::Notifier> notifier)
    : session_(session),
      notifier_(std::move(notifier)),
      ports_(session.printers()),
      alarm_(session.dos().bells()),
      held_(session.printers()) {}

bool Attention::key(SDL_Scancode key) {
    if (!held_.key(key)) return false;
    if (!held_.done().empty()) std::fprintf(stderr, "zol: %s\n", held_.done().c_str());
    return true;
}

void Attention::look(Presenter& presenter, bool looking) {
    PortNews::Seen seen = ports_.look();
    const auto& clock = session_.dos().clock();
    // Asked even while the user is looking, so an alarm already ringing in view is not notified
    // later in its minute.
    const auto alarm = alarm_.look(session_.dos().bells(), clock.date(), clock.time());
    if (!looking && notifier_) {
        if (alarm) notifier_->notify(*alarm);
        for (const auto& line : seen.new_trouble) notifier_->notify(line);
    }
    for (auto& line : held_.lines()) seen.lines.push_back(std::move(line));
    presenter.show_news(std::move(seen.lines));
}

}  // namespace sdl
