/*
 * Polls each printer port for trouble and compares it with the previous look to pick out new
 * failures.
 */
#include "frontends/sdl/port_news.h"

namespace sdl {

PortNews::Seen PortNews::look() {
    Seen seen;
    for (int n = 0; n < machine::printer::PORTS; ++n) {
        auto& port = printers_.port(n);
        const std::string trouble = port.trouble();
        const bool troubled = !trouble.empty();
        if (troubled) {
            const std::string line = port.name() + ": " + trouble;
            if (!troubled_[n]) seen.new_trouble.push_back(line);
            seen.lines.push_back(line);
        }
        // Stored for working ports too, so a port that recovers and fails again is new again.
        troubled_[n] = troubled;
    }
    return seen;
}

}  // namespace sdl
