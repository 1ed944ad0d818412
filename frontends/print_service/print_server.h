#pragma once
// The running desktop's end of `zol print`: it listens on the user's local socket, greets
// each client with its ports, reads one request and answers with what became of it (see
// print_protocol.h); the requests themselves go through a PrintDesk. It never blocks: the
// front-end's loop calls poll() when fd() becomes readable and at deadline_us().
//
// Under load and abuse it stays cheap: connections from other users are closed at once; at
// most `clients` are served together and the next ones are refused with a reason; each has
// `client_time_us` from its connection to its answer; when accept fails for want of
// descriptors or memory it stops listening for a while instead of waking the loop again and
// again. An idle client costs no wake-up: fd() is an epoll set that becomes readable only
// when a connection or a client's bytes arrive.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <optional>
#include <string>

#include "frontends/print_service/print_desk.h"
#include "frontends/print_service/print_socket.h"

namespace print_service {

struct ServerLimits {
    std::size_t clients = 32;
    uint64_t client_time_us = 5'000'000;
    uint64_t first_pause_us = 50'000;  // after a failed accept; doubled while it fails
    uint64_t longest_pause_us = 2'000'000;
};

class PrintServer {
  public:
    PrintServer(desktop::Desktop& desktop, DeskSetup setup, ServerLimits limits = {});
    ~PrintServer();
    PrintServer(const PrintServer&) = delete;
    PrintServer& operator=(const PrintServer&) = delete;

    // Starts listening; an error text, or "". A socket left behind by a desktop that ended is
    // replaced; one that a running desktop answers on is not.
    std::string listen(const std::filesystem::path& socket);
    int fd() const { return events_.get(); }
    void poll();
    // When poll() must run although fd() stayed quiet: a client's time limit, or the end of a
    // pause in accepting. None while nothing is due.
    std::optional<uint64_t> deadline_us() const;
    // Accepting has failed and is paused until deadline_us().
    bool accepting_paused() const { return paused_until_us_ != 0; }
    std::size_t clients() const { return clients_.size(); }
    PrintDesk& desk() { return desk_; }
    // For the transcript: each answer given, and what the desk reports.
    void on_event(std::function<void(const std::string&)> report);

  private:
    struct Client {
        Fd fd;
        uint64_t deadline_us = 0;
        std::string received;
        std::string id;  // set once the request was handed over and its answer is awaited
        bool done = false;
    };
    void accept_clients(uint64_t now);
    void pause_accepting(uint64_t now, int error);
    void serve(Client& client, uint64_t now);
    // Reads what arrived; false when the client closed its side.
    bool read_more(Client& client);
    void answer(Client& client, const Answer& answer);
    void watch(int fd, bool on);

    desktop::Desktop& desktop_;
    PrintDesk desk_;
    ServerLimits limits_;
    Fd listener_;
    Fd events_;  // epoll: the listener and every client
    std::filesystem::path socket_;
    std::list<Client> clients_;
    uint64_t paused_until_us_ = 0;  // 0: accepting
    uint64_t pause_us_ = 0;         // the length of the next pause
    std::function<void(const std::string&)> report_;
};

}  // namespace print_service
