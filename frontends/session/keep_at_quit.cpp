/*
 * Gathers the jobs left at a quit, hands them to keep_jobs under the session's drive folder, and
 * words the outcome for the user. jobs_to_keep comes first, and its list is what keep_at_quit
 * takes; describe_resumed words the other end, when a later start queues them again.
 */
#include "frontends/session/keep_at_quit.h"

namespace session {

namespace {

std::string jobs_text(std::size_t n) {
    return n == 1 ? "1 print job" : std::to_string(n) + " print jobs";
}

}  // namespace

std::vector<KeptJob> jobs_to_keep(Session& session, const std::vector<KeptJob>& waiting) {
    std::vector<KeptJob> jobs;
    // A cut_after of 0 stands for a job that was not cut, so one stopped before its first byte is
    // kept like one still waiting.
    for (const UndeliveredJob& u : session.undelivered_jobs())
        jobs.push_back({u.job.dos_path, u.job.copies, u.job.raw, u.job.printer, u.job.delete_after,
                        u.cut_after.value_or(0)});
    jobs.insert(jobs.end(), waiting.begin(), waiting.end());
    return jobs;
}

std::vector<std::string> keep_at_quit(Session& session, const std::vector<KeptJob>& jobs,
                                      const std::filesystem::path& file, bool after_those_kept) {
    std::vector<std::string> lines;
    if (jobs.empty()) return lines;
    const std::filesystem::path drive = session.dos().drive().folder();
    const bool one = jobs.size() == 1;
    // Kept jobs are filed under their drive's folder, so without a folder there is nothing to file
    // them under.
    if (drive.empty()) {
        lines.push_back(jobs_text(jobs.size()) + (one ? " not printed is" : " not printed are") +
                        " lost: drive C: has no folder to find " + (one ? "it" : "them") +
                        " in again");
    } else if (const std::string failed = keep_jobs(file, drive, jobs, after_those_kept);
               !failed.empty()) {
        lines.push_back(jobs_text(jobs.size()) + " not printed" +
                        " could not be kept for the next start (" + failed + "):");
    } else {
        lines.push_back(jobs_text(jobs.size()) + (one ? " not printed is" : " not printed are") +
                        " kept for the next start of this drive in " + file.string() + ":");
    }
    // The jobs are named after each of the three headings, so the user also learns which ones were
    // lost.
    for (const KeptJob& job : jobs) lines.push_back("  " + describe(job));
    return lines;
}

std::vector<std::string> describe_resumed(const std::vector<KeptJob>& jobs) {
    std::vector<std::string> lines;
    if (jobs.empty()) return lines;
    // One line holds everything: two jobs, one with cut_after 1024, give "2 print jobs" and then a
    // single "again from its start" part.
    std::string line = "queued again from the last quit: " + jobs_text(jobs.size());
    for (const KeptJob& job : jobs)
        if (job.cut_after > 0)
            line += "; " + job.dos_path + " again from its start (it was cut after " +
                    std::to_string(job.cut_after) + " bytes)";
    lines.push_back(line);
    return lines;
}

}  // namespace session
