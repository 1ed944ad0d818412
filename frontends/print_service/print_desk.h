#pragma once
// The desktop's side of `zol print` requests, between the socket and the spooler. The spooler
// drops a request that finds its twelve lines taken and acknowledges it all the same, so a
// request is handed over only while a line is free; the others wait here, in order, and go in
// as lines free. A request is handed over only while the accessory sits in its event wait,
// one at a time: then nothing ("Add Name..." in a dialog, a click that the same pass handles)
// can take the last line before the request's turn, and its place is known. Each request is
// known by its id: a retry learns what became of the first try and never prints it twice.
//
// A client that stops waiting (it gave up, or was killed) before its request reached the
// spooler withdraws it (the server does not even submit a request it finds together with
// the client's end). One whose request was handed over already cannot take it back; its
// queueing is reported on the desktop instead.
//
// Its memory is bounded whatever clients send: at most WAITING_MAX requests wait (and one is
// handed over); of a request that was queued or refused only its id, a fingerprint of what it
// asked and its answer are kept, for the REMEMBERED newest, so that a retry is answered
// again. Every lookup is by id in a hash map.
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "desktop/protocol.h"
#include "frontends/print_service/print_protocol.h"
#include "frontends/print_service/print_requester.h"
#include "frontends/session/session.h"
#include "machine/dos/drive.h"

namespace print_service {

struct DeskSetup {
    const machine::dos::Drive* drive = nullptr;  // where the requested files are looked up
    PortKinds ports = {"none", "none", "none"};  // a port of kind "none" cannot print
    std::function<int()> queued_jobs;            // lines of the spooler's queue in use now
};

// The session's drive, its ports' kinds ("file", "pipe", "none"...) and its spooler's queue.
DeskSetup desk_setup(session::Session& session);

// Why the desktop cannot take the request (no accessory, a port that is none, a path outside
// drive C:, a file DOS cannot read), for the user, or "" with the file's DOS path in `dos_path`.
// Every request is checked so, whether from `zol print` or a script's print line.
std::string request_refusal(desktop::Desktop& desktop, const DeskSetup& setup,
                            const PrintArgs& args, std::string& dos_path);

class PrintDesk {
  public:
    static constexpr int SPOOLER_LINES = desktop::PRINT_QUEUE_JOBS;
    static constexpr std::size_t WAITING_MAX = 256;
    static constexpr std::size_t REMEMBERED = 1024;  // requests whose ids a retry can find

    PrintDesk(desktop::Desktop& desktop, DeskSetup setup);

    // A new request, or another try of one already known by its id: where it stands now.
    Answer submit(const PrintArgs& args);
    // Where the request with this id stands; refused for an id never seen. A waiting
    // request's place is the number of lines that must free before it goes in.
    Answer answer(const std::string& id) const;
    // Its answer will not change within a few turns: it is queued or refused, or waits for a
    // line to free. One handed over, or next in line for a free line, is about to be queued.
    bool settled(const std::string& id) const;
    // Its client stopped waiting before it had an answer: a request that did not reach the
    // spooler yet is withdrawn; one that did is queued all the same, and that is reported.
    void client_left(const std::string& id);
    // Takes the spooler's replies and hands waiting requests over as lines free.
    void poll();

    std::size_t waiting() const { return waiting_.size(); }
    // The requests waiting for a line and the one handed over without a reply yet, in order:
    // what a quit leaves unprinted.
    std::vector<PrintJob> unqueued_jobs() const;
    // Requests kept in full (waiting or handed over), and answers kept for retries.
    std::size_t requests_held() const { return live_.size(); }
    std::size_t answers_remembered() const { return settled_.size(); }
    // Waiting, or handed over with the spooler's reply still to come.
    std::size_t not_yet_queued() const { return waiting_.size() + sent_.size(); }
    const PortKinds& ports() const { return setup_.ports; }
    // What the user should know and no client hears: requests queued after their client left.
    void on_event(std::function<void(const std::string&)> report) { report_ = std::move(report); }
    // Each request as it goes to the spooler (a recording writes it down).
    void on_handed_over(std::function<void(const PrintJob&)> seen) {
        handed_over_ = std::move(seen);
    }

  private:
    struct Request {
        enum class State { waiting, sent };
        PrintArgs args;
        std::string dos_path;
        State state = State::waiting;
        int place = 0;  // in the spooler's queue, once sent
        bool client_waits = true;
    };
    // What is kept of a request once it was queued or refused.
    struct Settled {
        uint64_t asked = 0;                         // fingerprint of its PrintArgs
        std::list<std::string>::iterator in_order;  // its id in settled_order_
        Answer answer;
    };
    Request* find(const std::string& id);
    const Request* find(const std::string& id) const;
    Answer answer_of(const Request& r) const;
    int lines_ahead(const std::string& id) const;  // queued, handed over, and waiting before it
    bool spooler_listens();
    void hand_over();
    // The request leaves the live ones with its final answer, the oldest answer forgotten
    // beyond REMEMBERED.
    void settle(const std::string& id, uint64_t asked, Answer answer);
    void forget_settled(const std::string& id);
    void report(const std::string& line);

    desktop::Desktop& desktop_;
    DeskSetup setup_;
    PrintRequester requester_;
    std::unordered_map<std::string, Request> live_;     // waiting or handed over
    std::unordered_map<std::string, Settled> settled_;  // queued or refused
    // The ids of settled_, the oldest first: each leaves with its entry.
    std::list<std::string> settled_order_;
    std::deque<std::string> waiting_;  // ids, in order
    std::deque<std::string> sent_;     // ids handed over whose reply has not come, in order
    std::function<void(const std::string&)> report_;
    std::function<void(const PrintJob&)> handed_over_;
};

}  // namespace print_service
