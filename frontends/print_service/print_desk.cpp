/*
 * Accepts print requests, holds them until the spooler has a free line, and remembers recent
 * outcomes by request id. submit() puts a request in live_ and at the end of waiting_; hand_over()
 * moves its id to sent_ when the spooler listens; poll() matches replies to sent_ in order and
 * settles the request, which takes it out of live_ and stores its final answer. A refusal, or a
 * client that leaves while its request waits, settles it too. Requests move on only in submit()
 * and poll(), so poll() has to be called repeatedly.
 */
#include "frontends/print_service/print_desk.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <iterator>

#include "desktop/protocol.h"
#include "frontends/print_service/print_path.h"

namespace print_service {

namespace {

std::string port_name(int printer) {
    return "LPT" + std::to_string(printer + 1);
}

// Why DOS could not print the file at `dos_path`, or "".
std::string unreadable(const machine::dos::Drive& drive, const std::string& dos_path) {
    const machine::dos::Lookup found = drive.find(dos_path);
    if (!found.refused.empty()) return dos_path + ": " + found.refused;
    switch (found.error) {
        case 0:
            break;
        case 2:
            return dos_path + " does not exist";
        case 3:
            return "the folder of " + dos_path + " does not exist";
        default:
            return dos_path + " cannot be reached on drive C:";
    }
    if (found.entry.attributes & machine::dos::ATTR_DIRECTORY) return dos_path + " is a folder";
    const machine::dos::OpenedFile file = drive.open(dos_path, 0);
    if (!file.refused.empty()) return dos_path + ": " + file.refused;
    if (file.error) return dos_path + " cannot be read (" + std::strerror(errno) + ")";
    return "";
}

}  // namespace

DeskSetup desk_setup(session::Session& session) {
    // The setup points to the session's drive and its lambda holds the session by reference, so
    // the session must outlive it.
    DeskSetup setup{&session.dos().drive(), {}, [&session] { return session.queued_print_jobs(); }};
    for (int n = 0; n < machine::printer::PORTS; ++n) {
        const auto& sink = session.printers().port(n).config().sink;
        const std::string described = host::describe(sink);
        // The kind is the text before the first colon: "file:out.txt" would give "file". Without a
        // colon find returns npos and the whole text is kept, as with "none", which
        // request_refusal tests for.
        setup.ports[static_cast<std::size_t>(n)] = described.substr(0, described.find(':'));
    }
    return setup;
}

PrintDesk::PrintDesk(desktop::Desktop& desktop, DeskSetup setup)
    : desktop_(desktop), setup_(std::move(setup)), requester_(desktop, "zol print") {}

namespace {
uint64_t fingerprint(const PrintArgs& args) {
    // Lets a settled request be compared with a repeat without keeping its arguments. std::hash
    // promises equal results only within one run, so the value is for use in memory.
    return std::hash<std::string>{}(encode_request(args));
}
}  // namespace

PrintDesk::Request* PrintDesk::find(const std::string& id) {
    const auto it = live_.find(id);
    return it == live_.end() ? nullptr : &it->second;
}

const PrintDesk::Request* PrintDesk::find(const std::string& id) const {
    return const_cast<PrintDesk*>(this)->find(id);
}

void PrintDesk::settle(const std::string& id, uint64_t asked, Answer answer) {
    live_.erase(id);
    forget_settled(id);
    settled_order_.push_back(id);
    // The entry keeps the position of its id in settled_order_, so it can be dropped without a
    // search. The oldest stand at the front and go first once the limit is passed.
    settled_[id] = {asked, std::prev(settled_order_.end()), std::move(answer)};
    while (settled_.size() > REMEMBERED) forget_settled(settled_order_.front());
    assert(settled_order_.size() == settled_.size());
}

void PrintDesk::forget_settled(const std::string& id) {
    const auto it = settled_.find(id);
    if (it == settled_.end()) return;
    // `id` may be a reference to this very list element, so it must not be read after this; the
    // map erase goes by iterator.
    settled_order_.erase(it->second.in_order);
    settled_.erase(it);
}

std::vector<PrintJob> PrintDesk::unqueued_jobs() const {
    std::vector<PrintJob> jobs;
    for (const auto* ids : {&sent_, &waiting_})
        for (const std::string& id : *ids)
            if (const Request* r = find(id))
                jobs.push_back({r->dos_path, r->args.printer, r->args.copies, r->args.raw,
                                r->args.delete_after});
    return jobs;
}

void PrintDesk::report(const std::string& line) {
    if (report_) report_(line);
}

std::string request_refusal(desktop::Desktop& desktop, const DeskSetup& setup,
                            const PrintArgs& args, std::string& dos_path) {
    if (desktop.guest() == nullptr) return "the accessory is not running on this desktop";
    // This has to come first because args.printer is the index into ports just below.
    if (std::string bad = check_print_bounds(args.printer, args.copies); !bad.empty()) return bad;
    if (setup.ports[args.printer] == "none")
        return port_name(args.printer) + " has no printer on this desktop (its port is none)";
    if (setup.drive == nullptr) return "drive C: has no folder on this desktop";
    const std::string folder = setup.drive->folder().string();
    const DosPath path =
        dos_path_for(args.file, args.cwd.empty() ? folder : args.cwd, *setup.drive);
    if (!path.error.empty()) return path.error;
    dos_path = path.path;
    return unreadable(*setup.drive, dos_path);
}

Answer PrintDesk::submit(const PrintArgs& args) {
    if (!valid_request_id(args.id)) return {Answer::State::refused, 0, "the request has no id"};
    const uint64_t asked = fingerprint(args);
    if (Request* known = find(args.id)) {
        if (known->args != args)
            return {Answer::State::refused, 0, "the id " + args.id + " names another request"};
        // The same id with the same arguments is a client asking again: it counts as waiting once
        // more and gets the current state, without a second job.
        known->client_waits = true;
        return answer_of(*known);
    }
    if (const auto done = settled_.find(args.id); done != settled_.end()) {
        // A refused request printed nothing: this try starts afresh.
        if (done->second.answer.state != Answer::State::refused) {
            if (done->second.asked != asked)
                return {Answer::State::refused, 0, "the id " + args.id + " names another request"};
            return done->second.answer;
        }
        forget_settled(args.id);
    }
    Request r;
    r.args = args;
    std::string reason = request_refusal(desktop_, setup_, args, r.dos_path);
    if (reason.empty() && waiting_.size() >= WAITING_MAX)
        reason =
            "the desktop's waiting list is full (" + std::to_string(WAITING_MAX) + " requests)";
    if (!reason.empty()) {
        settle(args.id, asked, {Answer::State::refused, 0, reason});
        return {Answer::State::refused, 0, reason};
    }
    // hand_over() looks requests up in live_, so the entry must exist before hand_over() finds the
    // id in waiting_.
    live_.emplace(args.id, std::move(r));
    waiting_.push_back(args.id);
    hand_over();
    // Looked up anew by id: hand_over() may have sent the request, or settled it with an error and
    // erased it from live_.
    return answer(args.id);
}

// With exactly SPOOLER_LINES lines ahead the place is 1, and with two more ahead it is 3; with
// fewer ahead the sum is 0 or less and becomes 0.
Answer PrintDesk::answer_of(const Request& r) const {
    if (r.state == Request::State::sent) return {Answer::State::sent, 0, r.dos_path};
    // Waiting; its place: how many lines must free before it goes in, or 0 when a line is
    // free but the spooler does not listen (the desktop is busy with a dialog).
    return {Answer::State::waiting, std::max(0, lines_ahead(r.args.id) - SPOOLER_LINES + 1),
            r.dos_path};
}

Answer PrintDesk::answer(const std::string& id) const {
    if (const Request* r = find(id)) return answer_of(*r);
    if (const auto done = settled_.find(id); done != settled_.end()) return done->second.answer;
    return {Answer::State::refused, 0, "no request has the id " + id};
}

int PrintDesk::lines_ahead(const std::string& id) const {
    const auto at = std::find(waiting_.begin(), waiting_.end(), id);
    // Adds the jobs queued, the requests sent but not confirmed, and those before this one in
    // waiting_: 2 + 1 + 2 gives 5. An id that is not in waiting_ would count the whole list.
    return (setup_.queued_jobs ? setup_.queued_jobs() : 0) + static_cast<int>(sent_.size()) +
           static_cast<int>(at - waiting_.begin());
}

bool PrintDesk::settled(const std::string& id) const {
    const Request* r = find(id);
    if (r == nullptr) return true;  // queued, refused or unknown
    if (r->state == Request::State::sent) return false;
    return lines_ahead(id) >= SPOOLER_LINES;  // waiting: else it goes in within a few turns
}

void PrintDesk::client_left(const std::string& id) {
    Request* r = find(id);
    if (r == nullptr) return;
    r->client_waits = false;
    // A request already sent is not recalled; it stays live, and poll() reports its outcome
    // because no client is there to hear it.
    if (r->state != Request::State::waiting) return;
    waiting_.erase(std::find(waiting_.begin(), waiting_.end(), id));
    const std::string reason =
        "withdrawn: its client stopped waiting before it reached the spooler";
    report("zol print: " + r->dos_path + " " + reason);
    // The fingerprint is taken while r is still valid; settle() then erases the request r points
    // to.
    settle(id, fingerprint(r->args), {Answer::State::refused, 0, reason});
}

// The guest is in its multi-event wait, listening for messages: the pass that wait begins
// handles a message before anything else (a click on "Add Name...", say), so the lines in
// use now are the lines the spooler finds when it takes the request.
bool PrintDesk::spooler_listens() {
    const desktop::Application* guest = desktop_.guest();
    return guest != nullptr && guest->wait.kind == desktop::PendingWait::Kind::events &&
           (guest->wait.mask & desktop::EV_MESSAGE) != 0;
}

void PrintDesk::hand_over() {
    // One at a time: each request must find the spooler listening, not in the middle of a
    // pass that an earlier request began.
    while (!waiting_.empty() && sent_.empty() && spooler_listens()) {
        // sent_ is empty here, so queued_jobs() alone gives the lines in use. With 3 in use the
        // request becomes job 4.
        const int in_use = setup_.queued_jobs ? setup_.queued_jobs() : 0;
        if (in_use >= SPOOLER_LINES) return;
        const std::string id = waiting_.front();
        waiting_.pop_front();
        Request* r = find(id);
        const PrintJob job{r->dos_path, r->args.printer, r->args.copies, r->args.raw,
                           r->args.delete_after};
        if (std::string error = requester_.send(job); !error.empty()) {
            settle(id, fingerprint(r->args), {Answer::State::refused, 0, error});
            // A rejected request leaves sent_ empty, so the loop goes on to the next one; a
            // successful send ends it.
            continue;
        }
        if (handed_over_) handed_over_(job);
        r->state = Request::State::sent;
        r->place = in_use + 1;
        sent_.push_back(id);
    }
}

void PrintDesk::poll() {
    // The spooler answers in the order of the requests.
    for (int replies = requester_.take_replies(); replies > 0 && !sent_.empty(); --replies) {
        const std::string id = sent_.front();
        sent_.pop_front();
        Request* r = find(id);
        if (r == nullptr) continue;
        if (!r->client_waits)
            report("zol print: " + r->dos_path + " queued as job " + std::to_string(r->place) +
                   " after its client stopped waiting");
        settle(id, fingerprint(r->args), {Answer::State::queued, r->place, r->dos_path});
    }
    // Runs after the replies, because a request still in sent_ would hold the next one back.
    hand_over();
}

}  // namespace print_service
