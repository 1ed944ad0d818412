#pragma once
// Where a printer port's characters go, one host job at a time: a file (appended to), a folder
// (one file per job), a command run once per job and fed the job on its standard input (for
// example `lp -d QUEUE`), a print queue of the host's print service (CUPS), PDF pages (a
// file per job in a folder, or one file for the session), or nowhere (the port is off line). A sink
// writes what it can without waiting and says how much it took; a failure (disk full, a command
// that exited non-zero or stopped reading, a server out of reach) is reported, never hidden, and
// whatever the sink had taken but not delivered comes back to the port, to be sent again. A byte
// is delivered only once the far side has said so: a command ended with status 0, the print
// service answered that it has the document.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace host {

struct SinkSpec {
    enum class Kind { none, file, folder, pipe, cups, pdf };
    Kind kind = Kind::none;
    std::string target = {};  // the file's path, the folder, the command line or the queue
    bool raw = false;         // cups: every job sent raw, not only the guest's raw ones
    bool a4 = false;          // pdf: pages of A4 paper, not US Letter (a target ending in / is
                              // a folder)
    // pipe: a command that has read nothing of what waits for it this long (real time) is
    // said to be stuck, and the port is off line until it reads again.
    uint32_t stall_ms = 30'000;
};

std::string describe(const SinkSpec& spec);  // as the command line writes it

struct SinkWrite {
    std::size_t written = 0;  // may be short of the request without a failure (a full pipe)
    bool failed = false;
    std::string error;
};

// What a sink's housekeeping found: a failure (with the bytes it took but could not deliver,
// oldest first), or nothing new.
struct SinkNews {
    bool failed = false;
    bool time_out = false;  // the failure is a service out of reach, not the printer
    std::string error;
    std::vector<uint8_t> returned;
    bool job_ended = false;  // the returned bytes end a job the sink was told had ended
    // Bytes just before the returned ones that reached the far side and then failed there (a
    // command read them and exited non-zero): they may or may not have printed, so they are
    // neither sent again nor delivered.
    uint64_t in_doubt = 0;
};

// The state of the printer behind the sink as the BIOS should show it.
enum class SinkState { ready, off_line, time_out };

class Sink {
  public:
    virtual ~Sink() = default;
    virtual SinkWrite write(std::span<const uint8_t> bytes) = 0;
    // The host job ends here: the command's input is closed, the job's file or document done.
    virtual void end_job() {}
    // Housekeeping, never waiting: a command that ended is reaped, a queue's state looked at.
    virtual SinkNews poll() { return {}; }
    // Bytes the sink took that are not known to be delivered yet.
    virtual std::size_t in_flight() const { return 0; }
    // The jobs those bytes belong to, the one still open counted.
    virtual std::size_t jobs_in_flight() const { return in_flight() > 0 ? 1 : 0; }
    // Drops the jobs it holds that it has not begun to deliver (the user gave them up); the
    // bytes dropped. A sink that delivers at once holds nothing to drop.
    virtual std::size_t drop_held() { return 0; }
    // Still finishing a job (a command not yet ended, a document not yet accepted).
    virtual bool busy() const { return false; }
    virtual SinkState state() const { return SinkState::ready; }
    virtual std::string state_reason() const { return ""; }
    // Waits at most `ms` of real time for the jobs the sink holds to be delivered; true when
    // nothing is left in flight.
    virtual bool settle(int ms) {
        (void)ms;
        return in_flight() == 0;
    }
};

struct SinkOpened {
    std::unique_ptr<Sink> sink;  // null for `none` and on failure
    std::string error;
};
// `port` (0..2) names the jobs: lpt1-0001.prn, "LPT1 job 1".
SinkOpened open_sink(const SinkSpec& spec, int port = 0);

// Why a file, folder or pdf sink cannot work at all (its folder is missing), or "".
std::string check_sink(const SinkSpec& spec);

}  // namespace host
