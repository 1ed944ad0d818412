/*
 * Carries a script's print command from its words to a line for the transcript. print_from_script
 * parses the words, takes out a --delete that is not allowed, and passes the arguments to
 * run_print, which has the request checked, sends it and turns the scheduler until a reply arrives
 * or the time is up. The reply does not tell whether the job was queued, so that is worked out
 * from the queue length read before sending. print_words goes the other way and writes a job as
 * words.
 */
#include "frontends/script/print_script.h"

#include <vector>

#include "frontends/session/words.h"

namespace script {

// On a failure args may be partly filled, so a caller has to look at error first. Options and the
// path may come in any order, and an option given twice keeps its last value.
ParsedPrint parse_print_words(std::string_view text) {
    ParsedPrint p;
    const std::string usage = " (print PATH [--printer 1-3] [--copies N] [--raw] [--delete])";
    std::vector<std::string> words;
    if (!session::split_words(text, words)) {
        p.error = "print: a quote is not closed";
        return p;
    }
    session::OptionValues values;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        const session::OptionWord* word = session::find_option_word(w);
        if (!w.starts_with("--")) {
            if (!p.args.file.empty()) {
                p.error = "print: one file a line, not also " + w + usage;
                return p;
            }
            p.args.file = w;
        } else if (word == nullptr || !(word->places & session::PRINT_LINE)) {
            p.error = "print: unknown option " + w + usage;
            return p;
        } else if (word->value.empty()) {
            values[word->word] = "true";
        } else if (i + 1 == words.size()) {
            p.error = "print: " + w + " needs a value" + usage;
            return p;
        } else {
            // The next word is taken as the value whatever it looks like, even if it starts with
            // "--", and the loop then goes on after it.
            values[word->word] = words[++i];
        }
    }
    if (std::string bad = print_service::print_args_from(values, p.args); !bad.empty()) {
        p.error = "print: " + bad;
        return p;
    }
    if (p.args.file.empty()) p.error = "print: no file given";
    return p;
}

std::string print_words(const print_service::PrintJob& job) {
    std::string words = session::quote_word(job.dos_path);
    // Printers count from 0 in a job and from 1 in the words: printer 2 is written as "--printer
    // 3", and printer 0 is left out as the default.
    if (job.printer != 0) words += " --printer " + std::to_string(job.printer + 1);
    if (job.copies != 1) words += " --copies " + std::to_string(job.copies);
    if (job.raw) words += " --raw";
    if (job.delete_after) words += " --delete";
    return words;
}

PrintOutcome run_print(session::Scheduler& turns, print_service::PrintRequester& requester,
                       const print_service::PrintArgs& args, const print_service::DeskSetup& setup,
                       int64_t wait_ms) {
    using State = PrintOutcome::State;
    std::string dos_path;
    if (std::string why = print_service::request_refusal(turns.desktop(), setup, args, dos_path);
        !why.empty())
        return {State::refused, "print: refused: " + why};
    // Read before sending, as the new request would otherwise be counted among the lines already
    // in use. Without a queued_jobs function the queue is taken to be empty.
    const int lines_in_use = setup.queued_jobs ? setup.queued_jobs() : 0;
    const print_service::PrintJob job{dos_path, args.printer, args.copies, args.raw,
                                      args.delete_after};
    if (std::string error = requester.send(job); !error.empty())
        return {State::refused, "print: refused: " + error};
    const auto& time = turns.desktop().machine().time();
    const uint64_t until = time.now_us() + static_cast<uint64_t>(wait_ms) * 1000;
    int replies = 0;
    // Time moves in steps of 10 ms, so the reply is noticed at most about one step late; the
    // default wait of 10,000 ms gives an end 10,000,000 us from now.
    while (replies == 0 && time.now_us() < until) {
        turns.run_for_ms(10);
        replies = requester.take_replies();
    }
    if (replies == 0) return {State::refused, "print: " + dos_path + ": no reply from the spooler"};
    if (lines_in_use >= print_service::PrintDesk::SPOOLER_LINES)
        return {State::not_queued, "print: " + dos_path + " not queued: the spooler's " +
                                       std::to_string(print_service::PrintDesk::SPOOLER_LINES) +
                                       " lines are taken (it answered all the same)"};
    // With two lines in use the new job is the third, hence "job 3".
    return {State::queued,
            "print: " + dos_path + " queued as job " + std::to_string(lines_in_use + 1)};
}

PrintOutcome print_from_script(session::Scheduler& turns, print_service::PrintRequester& requester,
                               std::string_view words, const print_service::DeskSetup& setup,
                               int64_t wait_ms, bool may_delete) {
    ParsedPrint parsed = parse_print_words(words);
    if (!parsed.error.empty()) return {PrintOutcome::State::refused, parsed.error};
    const bool dropped = parsed.args.delete_after && !may_delete;
    // Cleared before run_print, so the request that reaches the spooler never carries it. A
    // refused request deletes nothing anyway, and its line stays as it is.
    if (dropped) parsed.args.delete_after = false;
    PrintOutcome outcome = run_print(turns, requester, parsed.args, setup, wait_ms);
    if (dropped && outcome.state != PrintOutcome::State::refused)
        outcome.line +=
            " (--delete ignored: a script deletes no files unless zol runs with "
            "--trust-script)";
    return outcome;
}

}  // namespace script
