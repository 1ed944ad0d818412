#pragma once
// Jobs a port has taken but not printed, while the port is in trouble: the spooler's list
// no longer shows them (the printer's buffer took them whole), so the window's status line
// does, a line a port ("LPT1 holds 1 job (2048 bytes) not yet printed - F8 drops it"). F8
// asks first, in the status line; Y drops them, N or Escape keeps them. The desktop does not
// see these keys; it goes on while the question is up, and gets every other key.
#include <SDL2/SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "machine/printer/printers.h"

namespace sdl {

inline constexpr SDL_Scancode DROP_HELD_KEY = SDL_SCANCODE_F8;

// "1 job (2048 bytes)", "3 jobs (10 bytes)".
std::string held_text(const machine::printer::PrinterPort::Held& held);

class HeldJobs {
  public:
    explicit HeldJobs(machine::printer::Printers& printers) : printers_(printers) {}

    // The lines to show now.
    std::vector<std::string> lines();
    // A key the window should not hand to the desktop; true when it was taken here.
    bool key(SDL_Scancode key);
    // What the last answer did, for the status line and standard error; "" when nothing.
    const std::string& done() const { return done_; }

  private:
    // The first port in trouble that holds something, if any.
    std::optional<int> holding_port();

    machine::printer::Printers& printers_;
    std::optional<int> asking_;  // the port the question is about
    std::string done_;
};

}  // namespace sdl
