#pragma once
// The headless runner's `print PATH [--printer N] [--copies N] [--raw] [--delete]`: the same
// request as `zol print`, sent from an application of the run itself, which then goes on in
// virtual time until the spooler has answered.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "frontends/print_service/print_protocol.h"
#include "frontends/print_service/print_requester.h"
#include "frontends/session/scheduler.h"
#include "machine/dos/drive.h"

namespace script {

struct ParsedPrint {
    print_service::PrintArgs args;
    std::string error;  // for the script's author
};
// The words after "print".
ParsedPrint parse_print_words(std::string_view words);
// A request as those words, as a recording writes it: the path (DOS paths hold no blanks),
// then only the options that differ from the defaults.
std::string print_words(const print_service::PrintJob& job);

// Sends the request and gives the guest its turns until the reply, at most `wait_ms` of
// virtual time. `lines_in_use` is the spooler's queue now (Session::queued_print_jobs): the
// spooler takes the request in its next pass, before any printing step, so they decide
// whether it finds a free line. What to write in the transcript: "print: C:\... queued as job N",
// "print: C:\... not queued" when the spooler's lines were all taken (it drops such a request and
// answers all the same), or "print: error: ...".
std::string run_print(session::Scheduler& turns, print_service::PrintRequester& requester,
                      const print_service::PrintArgs& args, const machine::dos::Drive& drive,
                      int lines_in_use, int64_t wait_ms = 10'000);

// parse_print_words and run_print together, for a runner's `print` command.
struct PrintOutcome {
    bool ok = false;
    std::string line;  // the transcript line, or the error
};
// Unless `may_delete`, a --delete is dropped and the line says so.
PrintOutcome print_from_script(session::Scheduler& turns, print_service::PrintRequester& requester,
                               std::string_view words, const machine::dos::Drive& drive,
                               int lines_in_use, int64_t wait_ms = 10'000, bool may_delete = true);

}  // namespace script
