/*
 * Turns what troubled printer ports hold unprinted into status lines and lets the user throw it
 * away after a question. One optional port number carries the state: without it lines() lists the
 * ports and key() takes only the drop key; with it lines() gives just the question and key() takes
 * only the answers. lines() can also end the question by itself, so asking for the text may change
 * what the next key does.
 */
#include "frontends/sdl/held_jobs.h"

namespace sdl {

std::string held_text(const machine::printer::PrinterPort::Held& held) {
    return std::to_string(held.jobs) + (held.jobs == 1 ? " job (" : " jobs (") +
           std::to_string(held.bytes) + (held.bytes == 1 ? " byte)" : " bytes)");
}

std::optional<int> HeldJobs::holding_port() {
    for (int n = 0; n < machine::printer::PORTS; ++n) {
        auto& port = printers_.port(n);
        if (!port.trouble().empty() && port.held().bytes > 0) return n;
    }
    return std::nullopt;
}

std::vector<std::string> HeldJobs::lines() {
    std::vector<std::string> out;
    if (asking_) {
        auto& port = printers_.port(*asking_);
        const auto held = port.held();
        if (held.bytes == 0) {  // printed meanwhile: nothing left to ask about
            asking_.reset();
        } else {
            out.push_back("Drop " + port.name() + "'s " + held_text(held) +
                          " not yet printed? Y drops, N keeps");
            return out;
        }
    }
    for (int n = 0; n < machine::printer::PORTS; ++n) {
        auto& port = printers_.port(n);
        const auto held = port.held();
        if (port.trouble().empty() || held.bytes == 0) continue;
        out.push_back(port.name() + " holds " + held_text(held) + " not yet printed - F8 drops " +
                      (held.jobs == 1 ? "it" : "them"));
    }
    return out;
}

bool HeldJobs::key(SDL_Scancode key) {
    if (!asking_) {
        if (key != DROP_HELD_KEY) return false;
        // With no port to ask about this stays empty and no question starts, yet the key is still
        // taken.
        asking_ = holding_port();
        done_.clear();
        return true;
    }
    switch (key) {
        case SDL_SCANCODE_Y: {
            auto& port = printers_.port(*asking_);
            // Read before the drop, as the message needs the counts from before it.
            const auto held = port.held();
            port.drop_held();
            done_ = port.name() + ": dropped " + held_text(held) + " not yet printed";
            asking_.reset();
            return true;
        }
        case SDL_SCANCODE_N:
        case SDL_SCANCODE_ESCAPE:
            asking_.reset();
            return true;
        default:
            return false;  // the desktop goes on; the question waits for its answer
    }
}

}  // namespace sdl
