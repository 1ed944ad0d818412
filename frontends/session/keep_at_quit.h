#pragma once
// What a quit does with the print jobs a session did not deliver: they are kept for the next
// start of its drive (kept_queue.h) and named for the user; the next desktop of that drive
// queues them again, the one that was cut from its start.
#include <string>
#include <vector>

#include "frontends/session/kept_queue.h"
#include "frontends/session/session.h"

namespace session {

// The jobs the session did not deliver (after Session::finish), then `waiting` (requests not
// yet handed to the spooler), as kept jobs.
std::vector<KeptJob> jobs_to_keep(Session& session, const std::vector<KeptJob>& waiting);

// Keeps `jobs` in `file` for the session's drive (after the ones kept already, when the
// session did not take those); the lines that tell the user, for standard error.
std::vector<std::string> keep_at_quit(Session& session, const std::vector<KeptJob>& jobs,
                                      const std::filesystem::path& file, bool after_those_kept);

// Lines for a start that queues kept jobs again: what is printed again, the cut one from its
// start.
std::vector<std::string> describe_resumed(const std::vector<KeptJob>& jobs);

}  // namespace session
