// The cups: sink against a real print service of the test's own (see private_cupsd.h): each
// host job is one CUPS job whose bytes equal what the spooler printed; a stopped queue holds
// the spooler and the job comes out whole once the queue runs again; a service that is not
// running is reported once and nothing is lost once it starts. The spooler runs on virtual
// time; the service is real, so what it does is waited for in short bounded waits.
#include <gtest/gtest.h>

#include <sstream>

#include "accessory/spooler/spooler.h"
#include "host/cups/cups_service.h"
#include "tests/cups/dropping_proxy.h"
#include "tests/cups/private_cupsd.h"
#include "tests/faults/print_run.h"

namespace cups_test {
namespace {

using fault_test::JobSpec;
using fault_test::PrintRun;
using host::SinkSpec;
using machine::printer::PortConfig;

constexpr uint64_t IDLE_US = 5'000'000;

JobSpec text_job(const char* name, int lines) {
    JobSpec job{name, "", 0, 1, false};
    for (int i = 0; i < lines; ++i)
        job.text += "\t" + std::string(name) + " line " + std::to_string(i) + "\r\n";
    return job;
}

class CupsSinkTest : public ::testing::Test {
  protected:
    void start(uint32_t cps = 0) {
        std::array<PortConfig, 3> ports;
        ports[0].sink = {host::SinkSpec::Kind::cups, "cap"};
        ports[0].idle_us = IDLE_US;
        ports[0].chars_per_second = cps;
        run.start(ports);
        run.session().printers().on_report(
            [this](const std::string& line) { reports.push_back(line); });
    }
    machine::printer::PrinterPort& port() { return run.session().printers().port(0); }
    // Host turns of 1 ms of virtual time until `done`, waiting a little real time between
    // them for the service, at most 15 s of real time.
    template <class Done>
    bool turns_until(Done done) {
        return within_ms(15'000, [&] {
            run.session().scheduler().run_for_ms(1);
            return done();
        });
    }
    // The spooler prints the job; the port's idle time then ends it as a host job.
    void print_job(const JobSpec& job) {
        run.send(job);
        ASSERT_TRUE(run.drain());
        run.session().scheduler().run_for_ms(IDLE_US / 1000 + 100);
    }
    std::string expected(const JobSpec& job) {
        std::string printed;
        fault_test::append_expected(printed, job, last_);
        return printed;
    }
    bool port_ready() {
        using namespace machine::printer;
        return (port().status() & (STATUS_NOT_BUSY | STATUS_IO_ERROR)) == STATUS_NOT_BUSY;
    }

    PrivateCupsd cupsd;  // first: CUPS_SERVER is set before the sink's thread starts
    PrintRun run;
    std::vector<std::string> reports;
    char last_ = 0;
};

TEST_F(CupsSinkTest, TwoPrintJobsAreTwoCupsJobsWithThePrintedBytes) {
    ASSERT_EQ(cupsd.start(), "");
    const JobSpec first = text_job("FIRST.TXT", 40), second = text_job("SECOND.TXT", 300);
    run.add_file(first);
    run.add_file(second);
    start();
    print_job(first);
    print_job(second);
    ASSERT_TRUE(within_ms(15'000, [&] { return cupsd.captured().size() == 2; }));
    const auto jobs = cupsd.captured();
    EXPECT_EQ(jobs.begin()->second, expected(first));
    EXPECT_EQ(std::next(jobs.begin())->second, expected(second));
    ASSERT_TRUE(within_ms(15'000, [&] {
        std::istringstream listed(cupsd.run("lpstat -W completed -o cap"));
        int lines = 0;
        for (std::string line; std::getline(listed, line);) lines += line.starts_with("cap-");
        return lines == 2;
    }));
    EXPECT_TRUE(reports.empty()) << reports.front();
}

TEST_F(CupsSinkTest, AStoppedQueueHoldsTheSpoolerAndTheJobComesOutWhole) {
    ASSERT_EQ(cupsd.start(), "");
    const JobSpec job = text_job("LONG.TXT", 1000);
    run.add_file(job);
    start(2000);  // a printer of 2,000 characters a second: the job takes a while
    run.send(job);
    run.session().scheduler().run_for_ms(1000);
    ASSERT_GT(port().accepted(), 0u);
    cupsd.run("cupsdisable cap");
    ASSERT_TRUE(turns_until([&] { return port().status() == machine::printer::STATUS_IO_ERROR; }));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "LPT1: the print queue 'cap' is paused - printing waits");
    const uint64_t held_at = port().accepted();
    run.session().scheduler().run_for_ms(3000);
    EXPECT_EQ(port().accepted(), held_at);  // the spooler waits
    EXPECT_EQ(spool_count, 1);

    cupsd.run("cupsenable cap");
    ASSERT_TRUE(turns_until([&] { return port_ready(); }));
    ASSERT_TRUE(run.drain());
    run.session().scheduler().run_for_ms(IDLE_US / 1000 + 100);
    ASSERT_TRUE(within_ms(15'000, [&] { return cupsd.captured().size() == 1; }));
    EXPECT_EQ(cupsd.captured().begin()->second, expected(job));
    EXPECT_EQ(reports.back(), "LPT1: printing again on cups:cap");
}

TEST_F(CupsSinkTest, AServerThatIsNotRunningIsReportedOnceAndLosesNothing) {
    const JobSpec job = text_job("WAITS.TXT", 100);
    run.add_file(job);
    start();
    run.send(job);
    ASSERT_TRUE(turns_until([&] { return !reports.empty(); }));
    EXPECT_EQ(reports[0], "LPT1: the print service does not answer - retrying every 5 s");
    // It is tried again, and said only once.
    within_ms(2500, [&] {
        run.session().scheduler().run_for_ms(20);
        return false;
    });
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_GT(spool_count, 0);

    ASSERT_EQ(cupsd.start(), "");
    ASSERT_TRUE(turns_until([&] { return port_ready(); }));
    ASSERT_TRUE(run.drain());
    run.session().scheduler().run_for_ms(IDLE_US / 1000 + 100);
    ASSERT_TRUE(within_ms(15'000, [&] { return cupsd.captured().size() == 1; }));
    EXPECT_EQ(cupsd.captured().begin()->second, expected(job));
}

// The service goes away after it made a job and before it answered the job's document (a
// relay in front of it breaks the connection at the first Send-Document, as it starts or once
// the whole document was sent): the job does not count as delivered; the half job is
// cancelled, the job is sent again and printed once, the user is told, and the file printed
// with --delete goes only once the service has it.
TEST_F(CupsSinkTest, ADocumentTheServiceDidNotAnswerIsSentAgain) {
    ASSERT_EQ(cupsd.start(), "");
    const auto relay = cupsd.socket().parent_path() / "relay.sock";
    ::setenv("CUPS_SERVER", relay.c_str(), 1);
    int job_id = 0;
    for (const auto when :
         {DroppingProxy::When::request_seen, DroppingProxy::When::document_sent}) {
        SCOPED_TRACE(static_cast<int>(when));
        DroppingProxy proxy(relay, cupsd.socket(), 1, when);
        JobSpec job =
            text_job(when == DroppingProxy::When::request_seen ? "HALF.TXT" : "ALL.TXT", 40);
        job.delete_after = true;
        run.add_file(job);
        reports.clear();
        if (job_id == 0) start();
        const std::size_t had = cupsd.captured().size();
        print_job(job);
        ASSERT_TRUE(
            turns_until([&] { return cupsd.captured().size() == had + 1 && !run.on_drive(job); }));
        EXPECT_EQ(proxy.dropped(), 1);
        EXPECT_EQ(cupsd.captured().rbegin()->second, expected(job));
        job_id += 2;  // the job cancelled, and the one sent again
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports[0],
                  "LPT1: cups:cap: the print service went away before it answered job " +
                      std::to_string(job_id - 1) + " (LPT1 job " + std::to_string(job_id / 2) +
                      "); it is cancelled there and sent again; off line, tried again "
                      "every 5 s");
        // Nothing is left waiting for a document.
        EXPECT_TRUE(within_ms(15'000, [&] { return cupsd.run("lpstat -o cap").empty(); }))
            << cupsd.run("lpstat -o cap");
        run.session().scheduler().run_for_ms(machine::printer::SINK_RETRY_US / 1000);
    }
}

// A service that goes away while the sink is connected to it is said in words, not with the
// text libcups kept from an earlier request that worked.
TEST_F(CupsSinkTest, AServerThatGoesAwayIsSaidInWords) {
    ASSERT_EQ(cupsd.start(), "");
    start();
    ASSERT_TRUE(turns_until([&] { return port_ready(); }));
    run.session().scheduler().run_for_ms(1500);  // a look at the queue that worked
    cupsd.stop();
    ASSERT_TRUE(turns_until([&] { return !reports.empty(); }));
    EXPECT_EQ(reports[0], "LPT1: the print service does not answer - retrying every 5 s");
}

TEST_F(CupsSinkTest, TheQueuesAreListedWithStateAndDefault) {
    const auto down = host::cups::list_queues();
    EXPECT_EQ(down.error.rfind("cannot reach the print server " + cupsd.socket().string(), 0), 0u)
        << down.error;
    ASSERT_EQ(cupsd.start(), "");
    cupsd.run("lpadmin -p spare -v capture:/nowhere && cupsreject spare");
    const auto listing = host::cups::list_queues();
    ASSERT_EQ(listing.error, "");
    ASSERT_EQ(listing.queues.size(), 2u);
    const auto& cap = listing.queues[0].name == "cap" ? listing.queues[0] : listing.queues[1];
    const auto& spare = listing.queues[0].name == "cap" ? listing.queues[1] : listing.queues[0];
    EXPECT_EQ(cap.name, "cap");
    EXPECT_TRUE(cap.is_default);
    EXPECT_TRUE(cap.state.accepting);
    EXPECT_EQ(spare.name, "spare");
    EXPECT_FALSE(spare.is_default);
    EXPECT_FALSE(spare.state.accepting);
    EXPECT_EQ(spare.state.printer, host::cups::QueueState::Printer::stopped);
}

}  // namespace
}  // namespace cups_test
