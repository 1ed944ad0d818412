#include "frontends/sdl/attention.h"

namespace sdl {

Attention::Attention(session::Session& session, std::shared_ptr<host::notify::Notifier> notifier)
    : session_(session),
      notifier_(std::move(notifier)),
      ports_(session.printers()),
      alarm_(session.dos().bells()) {}

void Attention::look(Presenter& presenter, bool looking) {
    PortNews::Seen seen = ports_.look();
    const auto& clock = session_.dos().clock();
    const auto alarm = alarm_.look(session_.dos().bells(), clock.date(), clock.time());
    if (!looking && notifier_) {
        if (alarm) notifier_->notify(*alarm);
        for (const auto& line : seen.new_trouble) notifier_->notify(line);
    }
    presenter.show_news(std::move(seen.lines));
}

}  // namespace sdl
