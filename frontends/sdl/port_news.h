#pragma once
// What the user should see of the printer ports, looked at once a host turn: a line for each
// port in trouble, in the words the port reports ("LPT1: ..."), gone when the port works
// again; and which ports have just gone off line, once per failure, for a notification.
#include <array>
#include <string>
#include <vector>

#include "machine/printer/printers.h"

namespace sdl {

class PortNews {
  public:
    explicit PortNews(machine::printer::Printers& printers) : printers_(printers) {}

    struct Seen {
        std::vector<std::string> lines;        // what to show now, a line a port in trouble
        std::vector<std::string> new_trouble;  // the ports that failed since the last look
    };
    Seen look();

  private:
    machine::printer::Printers& printers_;
    std::array<bool, machine::printer::PORTS> troubled_ = {};
};

}  // namespace sdl
