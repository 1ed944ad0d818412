#pragma once
// The headless runner's `print PATH [--printer N] [--copies N] [--raw] [--delete]`: the same
// request as `zol print`, sent from an application of the run itself, which then goes on in
// virtual time until the spooler has answered.
#include <cstdint>
#include <string>
#include <string_view>

#include "frontends/print_service/print_desk.h"
#include "frontends/print_service/print_protocol.h"
#include "frontends/print_service/print_requester.h"
#include "frontends/session/scheduler.h"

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

struct PrintOutcome {
    enum class State { queued, not_queued, refused };
    State state = State::refused;
    std::string line;  // the transcript line, or why the request was refused
};

// Checks the request as the desktop checks every request (request_refusal), sends it and
// gives the guest its turns until the reply, at most `wait_ms` of virtual time. The spooler
// takes the request in its next pass, before any printing step, so the lines of its queue in
// use now (setup.queued_jobs) decide whether it finds a free line. The transcript line:
// "print: C:\... queued as job N", or "print: C:\... not queued" when the spooler's lines were
// all taken (it drops such a request and answers all the same); a refusal says why.
PrintOutcome run_print(session::Scheduler& turns, print_service::PrintRequester& requester,
                       const print_service::PrintArgs& args, const print_service::DeskSetup& setup,
                       int64_t wait_ms = 10'000);

// parse_print_words and run_print together, for a runner's `print` command.
// Unless `may_delete`, a --delete is dropped and the line says so.
PrintOutcome print_from_script(session::Scheduler& turns, print_service::PrintRequester& requester,
                               std::string_view words, const print_service::DeskSetup& setup,
                               int64_t wait_ms = 10'000, bool may_delete = true);

}  // namespace script
