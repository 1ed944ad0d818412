#pragma once
// SIGTERM, SIGINT and SIGHUP as a request to quit: while a QuitSignals lives, the first of
// them only sets a flag that the run looks at between its steps, so that it ends as it ends
// by itself (the ports drain, what was not delivered is kept, a recording gets its last
// line); a second one ends the process as it would have without.
#include <csignal>

namespace session {

class QuitSignals {
  public:
    QuitSignals();
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // The signal received, or 0.
    static int received();
};

}  // namespace session
