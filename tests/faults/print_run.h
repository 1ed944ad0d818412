#pragma once
// One accessory on the machine's own DOS and printer ports, printing files from a fresh host
// folder: drive C: is the folder, LPT1-LPT3 append to lpt1.prn ... lpt3.prn in it. Jobs go in
// by print request from host applications; `drain` runs the desktop in virtual time until the
// queue is empty and every request was answered, fixing printers that hold until cleared as
// a user would, after a while.
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontends/print_service/print_requester.h"
#include "frontends/session/session.h"
#include "tests/faults/job_model.h"
#include "tests/support/temp_folder.h"

namespace fault_test {

class PrintRun {
  public:
    PrintRun();
    ~PrintRun();
    PrintRun(const PrintRun&) = delete;
    PrintRun& operator=(const PrintRun&) = delete;

    std::filesystem::path port_file(int port) const;
    host::SinkSpec port_sink(int port) const;
    // Writes the job's file on drive C: (and remembers it for `expected`).
    void add_file(const JobSpec& job);
    bool on_drive(const JobSpec& job) const;
    // Starts the session; ports keep their faults and speed, and get the file sinks unless
    // a sink is given.
    void start(std::array<machine::printer::PortConfig, 3> ports = {});
    session::Session& session() { return *session_; }
    print_service::PrintRequester& requester(int n);  // made on first use
    void send(const JobSpec& job, int requester = 0);

    // Runs until nothing is queued or waiting and the ports hold nothing, or `max_ms` of virtual
    // time went by; a port that stays not ready with nothing to end it is set ready after
    // `clear_after_ms`. `each_turn` runs after each 20 ms of virtual time. False when time ran out.
    bool drain(uint64_t max_ms = 30 * 60 * 1000, uint64_t clear_after_ms = 2000,
               const std::function<void()>& each_turn = nullptr);
    int clears() const { return clears_; }
    // What the port's file holds, after the ports handed their buffers on.
    std::string printed(int port);

  private:
    test_support::TempFolder temp_;
    std::filesystem::path dir_ = temp_.path();
    std::unique_ptr<session::Session> session_;
    std::vector<std::unique_ptr<print_service::PrintRequester>> requesters_;
    int clears_ = 0;
};

// "C:\NAME" for a job.
std::string dos_path(const JobSpec& job);

}  // namespace fault_test
