#pragma once
// A desktop with its `zol print` server on a socket in a fresh private folder: drive C: is
// the folder's "drive", LPT1 and LPT3 append to lpt1.prn and lpt3.prn, LPT2 is none. Clients
// run in threads of their own with real sockets while the test turns the desktop in virtual
// time; every line the server reports is kept in `events_`.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "frontends/print_service/print_server.h"
#include "frontends/session/session.h"
#include "tests/support/temp_folder.h"

namespace print_service {

class PrintServerTest : public ::testing::Test {
  protected:
    PrintServerTest();
    ~PrintServerTest() override;

    session::Session& session() { return *session_; }
    void start_server(ServerLimits limits = {});
    void add_file(const std::string& relative, const std::string& text);
    // A request with a fresh id unless one is given.
    PrintArgs request(const std::string& file, std::string id = "");

    struct Asked {
        int code = -1;
        std::string message;
    };
    // Clients asking at once, each in a thread, while the desktop turns here.
    std::vector<Asked> ask_together(const std::vector<PrintArgs>& requests,
                                    int timeout_ms = 10'000);
    Asked ask(const PrintArgs& args) { return ask_together({args}).front(); }
    // A client with nobody serving it here.
    Asked ask_alone(const PrintArgs& args, int timeout_ms);

    // One turn: the server, then the desktop for `ms` of virtual time.
    void pump_ms(uint64_t ms);
    bool print_all();  // until the queue is empty, in virtual time
    std::string printed(int port);
    int answers_given() const;

    test_support::TempFolder temp_;  // mode 0700
    std::filesystem::path folder_ = temp_.path(), socket_;
    std::unique_ptr<session::Session> session_;
    std::unique_ptr<PrintServer> server_;
    std::vector<std::string> events_;
    int next_id_ = 0;
};

// A client speaking raw bytes: it connects at once and reads the greeting when asked.
class RawClient {
  public:
    explicit RawClient(const std::filesystem::path& socket);
    void send(const std::string& bytes);
    // What has arrived (the server writes in its poll, so call that first): waits at most a
    // second for the first byte; empty when the connection stays silent.
    std::string received();
    bool closed_by_server();
    int fd() const { return fd_.get(); }

  private:
    Fd fd_;
};

}  // namespace print_service
