#include "frontends/session/job_ledger.h"

#include <algorithm>

namespace session {

void JobLedger::take_changes() {
    const uint32_t changes = queue_.changes();
    const uint16_t printed = queue_.printed_jobs();
    std::vector<QueuedJob> now = queue_.jobs();
    // A pass ends at most one job printed, the one at the front; the others that left were
    // taken away by the user. A job is known by its path buffer and path while it is queued.
    auto finished = static_cast<uint16_t>(printed - printed_seen_);
    for (QueuedJob& before : seen_) {
        const bool stays = std::find_if(now.begin(), now.end(), [&](const QueuedJob& j) {
                               return j.buffer == before.buffer && j.dos_path == before.dos_path;
                           }) != now.end();
        if (stays) continue;
        if (finished > 0) {
            --finished;
            printed_.push_back({std::move(before), printers_.mark()});
        }
    }
    // A job kept its copies as it was first seen: undelivered, all of them print again.
    for (QueuedJob& job : now)
        for (const QueuedJob& before : seen_)
            if (job.buffer == before.buffer && job.dos_path == before.dos_path)
                job.copies = std::max(job.copies, before.copies);
    seen_ = std::move(now);
    changes_seen_ = changes;
    printed_seen_ = printed;
}

void JobLedger::forget_delivered() {
    while (!printed_.empty() && printers_.delivered(printed_.front().mark)) printed_.pop_front();
}

std::vector<UndeliveredJob> JobLedger::undelivered() {
    look();
    forget_delivered();
    std::vector<UndeliveredJob> jobs;
    for (const Printed& p : printed_) jobs.push_back({p.job, std::nullopt});
    const std::vector<QueuedJob> queued = queue_.jobs();
    for (std::size_t k = 0; k < queued.size(); ++k) {
        UndeliveredJob j{queued[k], std::nullopt};
        if (k == 0) j.cut_after = queue_.printed_bytes();
        jobs.push_back(std::move(j));
    }
    return jobs;
}

}  // namespace session
