#pragma once
// What the window tells the user besides the desktop itself, looked at once a host turn: the
// ports' trouble as lines in the border (see StatusLine), and desktop notifications while the
// user looks elsewhere (the window minimised, hidden or without the focus): the alarm when it
// starts ringing, and a port that goes off line, each once. What a port in trouble holds is
// shown too, and F8 drops it after asking (see HeldJobs).
#include <memory>

#include "frontends/sdl/alarm_watch.h"
#include "frontends/sdl/held_jobs.h"
#include "frontends/sdl/port_news.h"
#include "frontends/sdl/presenter.h"
#include "frontends/session/session.h"
#include "host/notify/notifier.h"

namespace sdl {

class Attention {
  public:
    Attention(session::Session& session, std::shared_ptr<host::notify::Notifier> notifier);

    // `looking`: the user has the window in view and in focus.
    void look(Presenter& presenter, bool looking);
    // A key for the window rather than the desktop; true when it was taken.
    bool key(SDL_Scancode key);

  private:
    session::Session& session_;
    std::shared_ptr<host::notify::Notifier> notifier_;
    PortNews ports_;
    AlarmWatch alarm_;
    HeldJobs held_;
};

}  // namespace sdl
