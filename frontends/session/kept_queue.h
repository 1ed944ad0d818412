#pragma once
// The print jobs a quit could not deliver, kept for the next start of the same drive in one
// file of the user's: $XDG_STATE_HOME/zol/queue, else ~/.local/state/zol/queue (a desktop
// started with --instance NAME keeps queue.NAME beside it). Each drive folder has its block
// of jobs. Writing replaces or extends one drive's block and keeps the others, under a lock,
// into a new file that is synced and then renamed over the old one: a crash leaves the old
// file or the new, never a part of one. Blocks of folders that no longer exist are dropped.
//
//   zol-queue 1
//   drive /home/u/.local/share/zol/drive-c
//   job printer=0 copies=2 raw=0 delete=1 cut=1024 path=C:\DOCS\MEMO.TXT
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace session {

struct KeptJob {
    std::string dos_path;
    int copies = 1;
    bool raw = false;
    int printer = 0;  // 0..2
    bool delete_after = false;
    uint32_t cut_after = 0;  // it was being printed: the bytes of it printed before the quit
    friend bool operator==(const KeptJob&, const KeptJob&) = default;
};

// The file for this instance ("" for the default one); empty when neither XDG_STATE_HOME
// nor HOME is set.
std::filesystem::path kept_queue_file(const std::string& instance);

// Replaces the drive's jobs with `jobs` (none: the drive's block goes), or adds them after
// the ones kept already; an error for the user, or "".
std::string keep_jobs(const std::filesystem::path& file, const std::filesystem::path& drive,
                      const std::vector<KeptJob>& jobs, bool after_those_kept = false);

// Takes the drive's jobs out of the file. `error` says why when the file could not be read
// or written again; the jobs are then left where they were.
std::vector<KeptJob> take_kept_jobs(const std::filesystem::path& file,
                                    const std::filesystem::path& drive, std::string& error);

// The drive's jobs in the file, leaving them there.
std::vector<KeptJob> kept_jobs(const std::filesystem::path& file,
                               const std::filesystem::path& drive);

// A job as the user reads it: "C:\MEMO.TXT (2 copies, LPT2, raw, deleted after)".
std::string describe(const KeptJob& job);

}  // namespace session
