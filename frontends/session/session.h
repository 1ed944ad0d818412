#pragma once
// One running system: the machine, the desktop on it, the accessory loaded as the machine's
// guest, and the scheduler that gives the guest its turns. Front-ends and scenario tests
// build on this; each Session starts from a fresh load of the accessory. Only one Session may hold
// the accessory at a time, since the accessory's state is the process's one data segment.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/desktop.h"
#include "frontends/session/job_ledger.h"
#include "frontends/session/print_queue.h"
#include "frontends/session/scheduler.h"
#include "machine/dos/dos_services.h"
#include "machine/machine.h"
#include "machine/printer/printers.h"

namespace session {

struct SessionOptions {
    bool virtual_time = true;
    desktop::DesktopConfig desktop;
    machine::dos::DosConfig dos = {};  // drive C: (none unless given), start date, time
    machine::printer::PrinterConfig printers = {};  // LPT1-LPT3 (all off line unless given)
};

class Session {
  public:
    explicit Session(SessionOptions options = {});
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    machine::Machine& machine() { return *machine_; }
    desktop::Desktop& desktop() { return *desktop_; }
    machine::dos::Dos& dos() { return *dos_; }
    machine::printer::Printers& printers() { return *printers_; }
    Scheduler& scheduler() { return *scheduler_; }

    // Loads the accessory and runs it until it first waits.
    void start();
    bool started() const { return started_; }
    // The print jobs the accessory's spooler holds now (0 before the start): what a user loses
    // by ending the session.
    int queued_print_jobs() const;

    // At the end: the printers deliver what they hold, within `ms` of real time; a line for
    // the user for each port that could not, and for each file kept because of it.
    std::vector<std::string> finish(int ms = 10'000);
    // What the session has not delivered (after finish: what the ports could not deliver):
    // the jobs printed whose bytes a port still holds, then the spooler's queue.
    std::vector<UndeliveredJob> undelivered_jobs();

  private:
    // The end of a host turn (the scheduler calls it after each): the printers hand on what
    // they took, end idle jobs, try failed sinks again; files printed with --delete go once
    // their bytes have left the printers.
    void end_turn();

    std::unique_ptr<machine::Machine> machine_;
    std::unique_ptr<desktop::Desktop> desktop_;
    std::unique_ptr<machine::dos::Dos> dos_;
    std::unique_ptr<machine::printer::Printers> printers_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<PrintQueueView> queue_;
    std::unique_ptr<JobLedger> ledger_;
    bool started_ = false;
    machine::printer::Printers::Mark last_delete_ = {};  // the marks at the last delete
};

}  // namespace session
