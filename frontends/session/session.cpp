#include "frontends/session/session.h"

#include <cstdio>
#include <cstdlib>

#include "accessory/accessory.h"
#include "desktop/dialogs/file_source.h"

namespace session {

namespace {
// The accessory's data segment exists once per process.
bool accessory_in_use = false;
}  // namespace

Session::Session(SessionOptions options)
    : machine_(std::make_unique<machine::Machine>(options.virtual_time
                                                      ? machine::TimeSource::virtual_time()
                                                      : machine::TimeSource::real())),
      desktop_(std::make_unique<desktop::Desktop>(*machine_, options.desktop)),
      dos_(std::make_unique<machine::dos::Dos>(*machine_, std::move(options.dos))),
      printers_(
          std::make_unique<machine::printer::Printers>(*machine_, std::move(options.printers))),
      scheduler_(std::make_unique<Scheduler>(*desktop_, printers_.get())),
      queue_(std::make_unique<PrintQueueView>(*machine_)),
      ledger_(std::make_unique<JobLedger>(*queue_, *printers_)) {
    // The file selector shows what DOS finds on drive C:.
    desktop_->display().set_file_source(std::make_unique<desktop::DriveSource>(dos_->drive()));
    // A file printed with --delete stays until what was printed from it has left the ports,
    // and stays for good when some of that may not have printed; the file of a job the user
    // took away goes at once, printed or not. Its characters were taken
    // after the delete before it (a wider stretch than the file's own: keeping is the safe
    // side).
    dos_->hold_deletes([this]() -> machine::dos::Dos::DeleteCheck {
        if (!ledger_->job_leaving_printed()) return nullptr;
        using Verdict = machine::dos::Dos::DeleteVerdict;
        const auto from = last_delete_, to = printers_->mark();
        last_delete_ = to;
        auto check = [printers = printers_.get(), from, to]() -> Verdict {
            if (printers->in_doubt(from, to))
                return {Verdict::Is::kept,
                        "what was printed from it went to a printer that "
                        "failed as it took it, and may not have printed"};
            if (printers->delivered(to)) return {Verdict::Is::may_go, ""};
            return {Verdict::Is::waiting, ""};
        };
        return check().is == Verdict::Is::may_go ? nullptr
                                                 : machine::dos::Dos::DeleteCheck(std::move(check));
    });
    scheduler_->on_turn_end([this] { end_turn(); });
    desktop_->on_event_wait([](void* ledger) { static_cast<JobLedger*>(ledger)->look(); },
                            ledger_.get());
}

void Session::end_turn() {
    printers_->service();
    dos_->finish_held_deletes();
    ledger_->forget_delivered();
}

std::vector<UndeliveredJob> Session::undelivered_jobs() {
    return started_ ? ledger_->undelivered() : std::vector<UndeliveredJob>{};
}

std::vector<std::string> Session::finish(int ms) {
    std::vector<std::string> lines = printers_->drain(ms);
    for (const auto& path : dos_->finish_held_deletes())
        lines.push_back(path + " is kept: what was printed from it was not all delivered");
    return lines;
}

// A session that never started leaves the flag alone, since another one may hold the accessory.
// The unload runs in the body, while the machine and the other parts still exist.
Session::~Session() {
    if (started_) {
        machine_->unload();
        accessory_in_use = false;
    }
}

int Session::queued_print_jobs() const {
    return started_ ? queue_->count() : 0;
}

void Session::start() {
    if (started_) return;
    if (accessory_in_use) {
        std::fprintf(stderr, "zol: a second session cannot load the accessory\n");
        std::abort();
    }
    accessory_in_use = true;
    started_ = true;
    machine_->load(accessory_program());
    scheduler_->service_guest();
}

}  // namespace session
