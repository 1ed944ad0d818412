#pragma once
// A notification server of the tests' own: an X server (Xvfb, on a free display), a private
// session bus (dbus-daemon with a configuration that activates nothing, so no other server
// can start on it) and dunst with a configuration of its own, all in a fresh temporary
// folder, all ended by their pids. DBUS_SESSION_BUS_ADDRESS points at the bus while it lives.
// What dunst showed is read back from its history.
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"
#include "tests/support/x_server.h"

namespace notify_test {

class NotificationServer {
  public:
    NotificationServer();
    ~NotificationServer();
    NotificationServer(const NotificationServer&) = delete;
    NotificationServer& operator=(const NotificationServer&) = delete;

    // Starts everything and waits for dunst to own its name; an error text, or "".
    std::string start();
    // The summaries of the notifications shown so far, oldest first.
    std::vector<std::string> shown() const;

  private:
    std::string run(const std::string& command) const;

    test_support::TempFolder temp_;
    std::filesystem::path dir_;
    std::unique_ptr<test_support::XServer> x_;  // dunst will not start without a display
    std::string address_;
    pid_t bus_ = -1, dunst_ = -1;
};

// Whether the programs the server needs are installed.
bool notification_server_installed();

}  // namespace notify_test
