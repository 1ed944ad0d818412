#pragma once
// DOS on interrupt 0x21, as a ROM routine of the machine: the console's display character
// (the bell is counted and handed to the front-end), the current drive (always C:), date and
// time on the machine's clock, and the file functions on drive C: (open, close, read, move
// file pointer, delete, find first, and the disk transfer area find first writes to). Errors
// come back as DOS gives them: carry set and the error code in AX; a refusal the user can mend
// is also told to on_refusal. Functions it does not serve answer "invalid function" and are
// recorded as faults.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "machine/dos/dos_clock.h"
#include "machine/dos/drive.h"
#include "machine/dos/file_table.h"
#include "machine/machine.h"

namespace machine::dos {

struct DosConfig {
    std::filesystem::path drive_c = {};      // empty: a drive that holds nothing
    std::optional<DosDate> start_date = {};  // default: the host's local date
    std::optional<DosTime> start_time = {};  // default: the host's local time
    int max_open_files = 15;
    DriveOptions drive_options = {};
};

// The segment DOS keeps its own data in (the default disk transfer area at offset 0x80).
inline constexpr uint16_t DOS_SEGMENT = 0x0070;

class Dos {
  public:
    Dos(Machine& machine, DosConfig config);
    Dos(const Dos&) = delete;
    Dos& operator=(const Dos&) = delete;

    const Drive& drive() const { return drive_; }
    DosClock& clock() { return clock_; }
    uint64_t bells() const { return bells_; }
    // Called for every bell character displayed, e.g. to sound it.
    void on_bell(std::function<void()> sound) { on_bell_ = std::move(sound); }
    // Called with the path and the reason when the drive refuses a file for a reason the user
    // can mend (an ambiguous name, a file too large for DOS), e.g. to show it.
    void on_refusal(std::function<void(const std::string&)> show) { on_refusal_ = std::move(show); }
    int open_files() const { return files_.open_count(); }
    FarAddress transfer_area() const { return dta_; }

    // Deletes the host holds back until the file's printed bytes have left the machine:
    // `hold` is asked at each delete and answers a check that says when the file may go (or
    // that it is to be kept, and why), or none to delete it at once. The guest is told the
    // delete worked either way.
    //
    // Only the file that was read goes: a file read from its start is known by its identity
    // then, and a delete finds it deleted only while its name leads to that same unchanged
    // file (nor was it changed while it was read). A file kept is told to on_refusal.
    struct DeleteVerdict {
        enum class Is { waiting, may_go, kept } is = Is::waiting;
        std::string why;  // for kept
    };
    using DeleteCheck = std::function<DeleteVerdict()>;
    void hold_deletes(std::function<DeleteCheck()> hold) { hold_ = std::move(hold); }
    // Deletes the held files whose check passes now; answers the DOS paths still held.
    std::vector<std::string> finish_held_deletes();

  private:
    Completion call(Registers& r);
    void display(Registers& r);
    void get_date(Registers& r);
    void set_date(Registers& r);
    void get_time(Registers& r);
    void set_time(Registers& r);
    // In dos_files.cpp.
    void open(Registers& r);
    void close(Registers& r);
    void read(Registers& r);
    void seek(Registers& r);
    void remove(Registers& r);
    void find_first(Registers& r);
    std::optional<std::string> guest_path(const Registers& r);
    void refuse(Registers& r, uint16_t error, const std::string& path, const std::string& why);

    Machine& machine_;
    Drive drive_;
    DosClock clock_;
    FileTable files_;
    FarAddress dta_{0x0080, DOS_SEGMENT};
    uint64_t bells_ = 0;
    std::function<void()> on_bell_;
    std::function<void(const std::string&)> on_refusal_;
    std::function<DeleteCheck()> hold_;
    struct ReadAs {
        FileKey key;
        FileIdentity identity;
        bool changed = false;  // it was not the same file at every read
        std::string path;      // as the guest opened it
        bool at_end = false;   // the last read reached the end
    };
    struct HeldDelete {
        std::string path;
        DeleteCheck check;
        std::optional<ReadAs> read;
    };
    void note_read(const OpenFile& file, uint32_t from, bool at_end);
    // A file that was being read and is gone now: the guest's job of it stops short.
    void note_gone(const std::string& path);
    std::optional<ReadAs> take_read(std::string_view path);
    // Deletes the file if it is the one read; false (and the user told) when it is kept.
    bool remove_read(const std::string& path, const std::optional<ReadAs>& read, Removal& removed);
    void keep(const std::string& path, const std::string& why);
    std::vector<HeldDelete> held_;
    std::vector<ReadAs> reads_;  // the files read lately, newest last
};

// Carry and AX for a failure, carry clear for a success.
inline void dos_fail(Registers& r, uint16_t error) {
    r.ax = error;
    r.carry = true;
}
inline void dos_ok(Registers& r) {
    r.carry = false;
}

}  // namespace machine::dos
