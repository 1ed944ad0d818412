#pragma once
// The running desktop's end of `zol print`: it listens on the user's local socket, turns each
// request into a DOS path on drive C: and hands it to the spooler through a PrintRequester,
// and answers the client once the spooler's reply has come. It never blocks: the front-end's
// loop calls poll() (and may wait for fd() to become readable).
#include <deque>
#include <filesystem>
#include <functional>
#include <string>

#include "frontends/print_client/print_requester.h"
#include "machine/dos/drive.h"
#include "frontends/print_client/print_socket.h"

namespace print_client {

class PrintServer {
  public:
    PrintServer(desktop::Desktop& desktop, machine::dos::Drive drive);
    ~PrintServer();
    PrintServer(const PrintServer&) = delete;
    PrintServer& operator=(const PrintServer&) = delete;

    // Starts listening; an error text, or "". A socket left behind by a desktop that ended is
    // replaced; one that a running desktop answers on is not.
    std::string listen(const std::filesystem::path& socket);
    int fd() const { return listener_.get(); }
    void poll();
    // Requests being read or waiting for the spooler's reply: poll() again soon.
    bool busy() const { return !clients_.empty(); }
    // For the transcript: what happened to each request.
    void on_event(std::function<void(const std::string&)> report) { report_ = std::move(report); }

  private:
    struct Client {
        Fd fd;
        std::string received;
        bool handed_over = false;  // waiting for the spooler's reply
        std::string dos_path;
    };
    void accept_clients();
    bool read_request(Client& client);  // false when the client is done with
    void answer(Client& client, const std::string& line);

    [[maybe_unused]] desktop::Desktop& desktop_;
    machine::dos::Drive drive_;
    PrintRequester requester_;
    Fd listener_;
    std::filesystem::path socket_;
    std::deque<Client> clients_;
    std::function<void(const std::string&)> report_;
};

}  // namespace print_client
