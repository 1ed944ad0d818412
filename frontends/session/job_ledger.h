#pragma once
// The print jobs of a session that are not delivered yet: those in the spooler's queue, and
// those that left it printed while some port still holds their bytes (a printer off line, a
// print service out of reach). The session shows it the queue at each multi-event wait of the
// guest, between two passes, so every job that comes and goes is seen, however short; the
// printers' mark taken when a job leaves tells when its bytes were all delivered.
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "frontends/session/print_queue.h"
#include "machine/printer/printers.h"

namespace session {

struct UndeliveredJob {
    QueuedJob job;
    // The job being printed when the session ended: the bytes of its file it had printed.
    // It is printed again from its start.
    std::optional<uint32_t> cut_after;
};

class JobLedger {
  public:
    JobLedger(const PrintQueueView& queue, machine::printer::Printers& printers)
        : queue_(queue), printers_(printers) {}

    // At a wait of the guest: cheap unless the queue changed since the last look.
    void look() {
        if (queue_.changes() != changes_seen_) take_changes();
    }
    // At the end of a host turn: jobs whose bytes have all left the ports are forgotten.
    void forget_delivered();
    // A job is leaving the queue printed in the pass under way (its file's delete waits for
    // its bytes); otherwise a job leaving was taken away by the user.
    bool job_leaving_printed() const { return queue_.printed_jobs() != printed_seen_; }
    // Printed jobs not yet delivered, oldest first, then the queue.
    std::vector<UndeliveredJob> undelivered();

  private:
    void take_changes();
    struct Printed {
        QueuedJob job;
        machine::printer::Printers::Mark mark;
    };
    const PrintQueueView& queue_;
    machine::printer::Printers& printers_;
    std::vector<QueuedJob> seen_;  // the queue at the last look
    uint32_t changes_seen_ = 0;    // PrintQueueView::changes() then
    uint16_t printed_seen_ = 0;
    std::deque<Printed> printed_;
};

}  // namespace session
