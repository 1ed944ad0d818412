/*
 * Builds a temporary drive C: and a session around it, feeds it print requests and collects what
 * each port wrote. Files can be added before the session exists, but requesters, sending, draining
 * and reading output all use the session, so start must come first. Host applications and the
 * session's scheduler share one thread of control: nothing prints except while drain or the caller
 * runs the scheduler.
 */
#include "tests/faults/print_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "accessory/spooler/spooler.h"
#include "tests/support/temp_folder.h"

namespace fault_test {

namespace fs = std::filesystem;

PrintRun::PrintRun() {
    fs::create_directory(dir_ / "drive");
}

// Requesters were built on the session's desktop, so they go before it.
PrintRun::~PrintRun() {
    requesters_.clear();
    session_.reset();
}

fs::path PrintRun::port_file(int port) const {
    return dir_ / ("lpt" + std::to_string(port + 1) + ".prn");
}

host::SinkSpec PrintRun::port_sink(int port) const {
    return {host::SinkSpec::Kind::file, port_file(port).string()};
}

void PrintRun::add_file(const JobSpec& job) {
    // Binary mode keeps CR LF as given; the temporary stream closes at the end of the statement,
    // so the file is complete on return.
    std::ofstream(dir_ / "drive" / job.name, std::ios::binary) << job.text;
}

bool PrintRun::on_drive(const JobSpec& job) const {
    return fs::exists(dir_ / "drive" / job.name);
}

void PrintRun::start(std::array<machine::printer::PortConfig, 3> ports) {
    session::SessionOptions options;
    options.dos.drive_c = dir_ / "drive";
    options.dos.start_date = machine::dos::DosDate{2026, 12, 22};
    options.dos.start_time = machine::dos::DosTime{9, 0, 0, 0};
    for (int n = 0; n < 3; ++n) {
        if (ports[n].sink.kind == host::SinkSpec::Kind::none) ports[n].sink = port_sink(n);
        options.printers.ports[n] = std::move(ports[n]);
    }
    session_ = std::make_unique<session::Session>(std::move(options));
    session_->desktop().set_call_logging(false);
    session_->start();
}

print_service::PrintRequester& PrintRun::requester(int n) {
    // Fills every gap up to n: requester(4) on an empty list makes senders 0 to 4. Held by
    // pointer, earlier ones stay put as the list grows.
    while (static_cast<int>(requesters_.size()) <= n)
        requesters_.push_back(std::make_unique<print_service::PrintRequester>(
            session_->desktop(), "sender " + std::to_string(requesters_.size())));
    return *requesters_[static_cast<std::size_t>(n)];
}

void PrintRun::send(const JobSpec& job, int n) {
    EXPECT_EQ(
        requester(n).send({dos_path(job), job.printer, job.copies, job.raw, job.delete_after}), "");
}

bool PrintRun::drain(uint64_t max_ms, uint64_t clear_after_ms,
                     const std::function<void()>& each_turn) {
    constexpr uint64_t TURN_MS = 20;
    // Unbroken time without a ready time, per port; at the defaults, 100 turns of 20 ms reach 2000
    // and the port is set ready.
    std::array<uint64_t, 3> stuck_ms{};
    for (uint64_t ms = 0; ms < max_ms; ms += TURN_MS) {
        int waiting = 0;
        for (auto& r : requesters_) {
            r->take_replies();
            waiting += r->waiting();
        }
        std::size_t held = 0;
        for (int n = 0; n < 3; ++n) held += session_->printers().port(n).buffered();
        // An empty spool is not enough, since a port may still hold characters or a request its
        // reply.
        if (spool_count == 0 && waiting == 0 && held == 0) return true;
        session_->scheduler().run_for_ms(TURN_MS);
        for (int n = 0; n < 3; ++n) {
            auto& port = session_->printers().port(n);
            stuck_ms[n] = port.ready_at_us() ? 0 : stuck_ms[n] + TURN_MS;
            if (stuck_ms[n] >= clear_after_ms) {
                port.set_condition(machine::printer::Condition::ready);
                stuck_ms[n] = 0;
                ++clears_;
            }
        }
        if (each_turn) each_turn();
    }
    return false;
}

std::string PrintRun::printed(int port) {
    // Characters still buffered in the port would be missing from the file.
    session_->printers().port(port).flush();
    std::ifstream in(port_file(port), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string dos_path(const JobSpec& job) {
    return "C:\\" + job.name;
}

}  // namespace fault_test
