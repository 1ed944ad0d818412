#include "frontends/script/print_script.h"

#include <cstdlib>
#include <vector>

namespace script {

namespace {

std::vector<std::string> split_words(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

bool number(const std::string& s, int low, int high, int& out) {
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end != 0 || v < low || v > high) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

ParsedPrint parse_print_words(std::string_view text) {
    ParsedPrint p;
    const auto words = split_words(text);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        const bool has_value = i + 1 < words.size();
        int lpt = 0;
        if (w == "--raw") {
            p.args.raw = true;
        } else if (w == "--delete") {
            p.args.delete_after = true;
        } else if (w == "--printer" && has_value && number(words[i + 1], 1, 3, lpt)) {
            p.args.printer = lpt - 1;
            ++i;
        } else if (w == "--copies" && has_value && number(words[i + 1], 1, 32767, p.args.copies)) {
            ++i;
        } else if (w.rfind("--", 0) != 0 && p.args.file.empty()) {
            p.args.file = w;
        } else {
            p.error = "print: bad argument " + w +
                      " (print PATH [--printer 1-3] [--copies N] [--raw] [--delete])";
            return p;
        }
    }
    if (p.args.file.empty()) p.error = "print: no file given";
    return p;
}

std::string print_words(const print_service::PrintJob& job) {
    std::string words = job.dos_path;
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
    const int lines_in_use = setup.queued_jobs ? setup.queued_jobs() : 0;
    const print_service::PrintJob job{dos_path, args.printer, args.copies, args.raw,
                                      args.delete_after};
    if (std::string error = requester.send(job); !error.empty())
        return {State::refused, "print: refused: " + error};
    const auto& time = turns.desktop().machine().time();
    const uint64_t until = time.now_us() + static_cast<uint64_t>(wait_ms) * 1000;
    int replies = 0;
    while (replies == 0 && time.now_us() < until) {
        turns.run_for_ms(10);
        replies = requester.take_replies();
    }
    if (replies == 0) return {State::refused, "print: " + dos_path + ": no reply from the spooler"};
    if (lines_in_use >= print_service::PrintDesk::SPOOLER_LINES)
        return {State::not_queued, "print: " + dos_path + " not queued: the spooler's " +
                                       std::to_string(print_service::PrintDesk::SPOOLER_LINES) +
                                       " lines are taken (it answered all the same)"};
    return {State::queued,
            "print: " + dos_path + " queued as job " + std::to_string(lines_in_use + 1)};
}

PrintOutcome print_from_script(session::Scheduler& turns, print_service::PrintRequester& requester,
                               std::string_view words, const print_service::DeskSetup& setup,
                               int64_t wait_ms) {
    const ParsedPrint parsed = parse_print_words(words);
    if (!parsed.error.empty()) return {PrintOutcome::State::refused, parsed.error};
    return run_print(turns, requester, parsed.args, setup, wait_ms);
}

}  // namespace script
