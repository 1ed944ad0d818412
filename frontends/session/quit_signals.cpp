/*
 * Puts one handler in place of three signals' dispositions for as long as an object lives, and the
 * destructor restores what was there.
 */
#include "frontends/session/quit_signals.h"

namespace session {

namespace {

volatile std::sig_atomic_t quit_signal = 0;
constexpr int SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction before[3];

// Runs in signal context, so it only stores to a volatile sig_atomic_t.
void note(int signal) {
    quit_signal = signal;
}

}  // namespace

QuitSignals::QuitSignals() {
    quit_signal = 0;
    struct sigaction a {};
    a.sa_handler = note;
    a.sa_flags = SA_RESETHAND;  // the second one is not caught
    sigemptyset(&a.sa_mask);
    for (int i = 0; i < 3; ++i) sigaction(SIGNALS[i], &a, &before[i]);
}

QuitSignals::~QuitSignals() {
    for (int i = 0; i < 3; ++i) sigaction(SIGNALS[i], &before[i], nullptr);
}

int QuitSignals::received() {
    return quit_signal;
}

}  // namespace session
