// Sinks that fail under a printing spooler: a file on a full disk, a command that has stopped
// reading, a sink that takes part of a write and then breaks, and one that stalls. The port
// goes off line (or busy) and keeps what it took; the spooler waits; once the host gives the
// port a working sink again, the job comes out whole, with no character lost or printed twice.
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "accessory/spooler/spooler.h"
#include "tests/faults/print_run.h"

namespace fault_test {
namespace {

using host::Sink;
using host::SinkSpec;
using host::SinkWrite;
using machine::printer::PortConfig;

JobSpec lines_job() {
    JobSpec job{"LINES.TXT", "", 0, 2, false};
    for (int i = 0; i < 300; ++i) job.text += "\tline " + std::to_string(i) + "\r\n";
    return job;
}

std::string expected_of(const std::vector<JobSpec>& jobs) {
    std::string printed;
    char last = 0;
    for (const auto& job : jobs) append_expected(printed, job, last);
    return printed;
}

// Runs until the port has failed and the spooler has been held up by it for a while. A
// command's end is real: it is waited for, in short real waits, for at most 30 s.
void run_until_failed(PrintRun& run) {
    auto& port = run.session().printers().port(0);
    for (int i = 0; i < 6000 && port.failure().empty(); ++i) {
        run.session().scheduler().run_for_ms(20);
        if (port.failure().empty()) ::poll(nullptr, 0, 5);
    }
    ASSERT_FALSE(port.failure().empty());
    // Short of the port's own retry, which would find the sink as broken or working again.
    run.session().scheduler().run_for_ms(machine::printer::SINK_RETRY_US / 1000 - 500);
    EXPECT_FALSE(port.failure().empty());
    EXPECT_GT(spool_count, 0);  // nothing finishes on a port that is off line
}

TEST(FailingSink, FullDiskThenAWorkingFile) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    PrintRun run;
    const std::vector<JobSpec> jobs = {lines_job(), {"RAW.TXT", "raw\tbytes\r\n", 0, 1, true}};
    for (const auto& job : jobs) run.add_file(job);
    std::array<PortConfig, 3> ports;
    ports[0].sink = {host::SinkSpec::Kind::file, "/dev/full"};
    run.start(ports);
    for (const auto& job : jobs) run.send(job);
    run_until_failed(run);
    auto& port = run.session().printers().port(0);
    EXPECT_GT(port.buffered(), 0u);
    ASSERT_TRUE(port.replace_sink(host::open_sink(run.port_sink(0)).sink));
    ASSERT_TRUE(run.drain());
    EXPECT_EQ(run.printed(0), expected_of(jobs));
}

// The command closes its standard input at once and exits: what it did not read is kept. The
// job is larger than the port's backlog and the socket together, so the spooler is still at
// it however late the command's end is seen.
TEST(FailingSink, CommandThatStoppedReadingThenAWorkingFile) {
    PrintRun run;
    std::array<PortConfig, 3> ports;
    const std::string command = "exec 0<&-; exit 0";
    ports[0].sink = {host::SinkSpec::Kind::pipe, command};
    JobSpec big{"BIG.TXT", "", 0, 1, false};
    for (int i = 0; big.text.size() < 300'000; ++i)
        big.text += "\trow " + std::to_string(i) + "\r\n";
    const std::vector<JobSpec> jobs = {big};
    for (const auto& job : jobs) run.add_file(job);
    run.start(ports);
    run.send(jobs[0]);
    run_until_failed(run);
    auto& port = run.session().printers().port(0);
    EXPECT_EQ(port.failure().rfind("pipe:" + command + " stopped reading; ", 0), 0u)
        << port.failure();
    ASSERT_TRUE(port.replace_sink(host::open_sink(run.port_sink(0)).sink));
    ASSERT_TRUE(run.drain());
    EXPECT_EQ(run.printed(0), expected_of(jobs));
}

// Takes at most `chunk` bytes a write (short writes without failure, as a full pipe does),
// and fails for good after `limit` bytes, keeping nothing of the write that failed.
class FlakySink : public host::Sink {
  public:
    FlakySink(std::string& out, std::size_t chunk, std::size_t limit)
        : out_(out), chunk_(chunk), limit_(limit) {}
    host::SinkWrite write(std::span<const uint8_t> bytes) override {
        host::SinkWrite w;
        w.written = std::min({bytes.size(), chunk_, limit_ - taken_});
        out_.append(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(w.written));
        taken_ += w.written;
        if (taken_ == limit_ && w.written < bytes.size()) {
            w.failed = true;
            w.error = "the cable came out";
        }
        return w;
    }

  private:
    std::string& out_;
    std::size_t chunk_, limit_, taken_ = 0;
};

TEST(FailingSink, SinksThatTakePartOfEachWriteAndBreak) {
    std::string out;  // outlives the port and its sink
    PrintRun run;
    const std::vector<JobSpec> jobs = {lines_job(), {"TAIL.TXT", "tail\t.", 0, 3, false}};
    for (const auto& job : jobs) run.add_file(job);
    run.start();
    auto& port = run.session().printers().port(0);
    std::mt19937 rng(12);
    const std::size_t total = expected_of(jobs).size();
    std::size_t given = 0;
    int failures = 0;
    ASSERT_TRUE(port.replace_sink(std::make_unique<FlakySink>(out, 7, 500)));
    for (const auto& job : jobs) run.send(job);
    // Each time a sink breaks, the next one comes after a second, with its own limits, until
    // the remainder fits.
    std::size_t failed_at_ms = 0, ms = 0;
    ASSERT_TRUE(run.drain(30 * 60 * 1000, 1'000'000, [&] {
        ms += 20;
        if (port.failure().empty()) return;
        if (failed_at_ms == 0) {
            failed_at_ms = ms;
            ++failures;
        }
        if (ms < failed_at_ms + 1000) return;
        given += 1;
        const std::size_t limit = given < 6 ? 100 + rng() % 2000 : total * 2;
        port.replace_sink(std::make_unique<FlakySink>(out, 1 + rng() % 300, limit));
        failed_at_ms = 0;
    }));
    for (int i = 0; i < 1000 && port.buffered() > 0; ++i) port.flush();
    EXPECT_GE(failures, 3);
    EXPECT_EQ(out, expected_of(jobs));
}

// A sink that takes nothing for a while without failing, as a command that stops reading
// does: the port keeps what it took, turns busy once its backlog is full, and the job goes
// on where it stopped when the sink takes again.
class StalledSink : public host::Sink {
  public:
    StalledSink(std::string& out, const bool& open) : out_(out), open_(open) {}
    host::SinkWrite write(std::span<const uint8_t> bytes) override {
        if (!open_) return {};
        out_.append(bytes.begin(), bytes.end());
        return {bytes.size(), false, ""};
    }

  private:
    std::string& out_;
    const bool& open_;
};

TEST(FailingSink, StalledSinkHoldsThePortBusyAtItsBacklog) {
    std::string out;
    bool open = false;
    PrintRun run;
    JobSpec big{"BIG.TXT", "", 0, 1, true};
    for (int i = 0; big.text.size() < 100'000; ++i) big.text += "row " + std::to_string(i) + "\r\n";
    run.add_file(big);
    run.start();
    auto& port = run.session().printers().port(0);
    ASSERT_TRUE(port.replace_sink(std::make_unique<StalledSink>(out, open)));
    run.send(big);
    run.session().scheduler().run_for_ms(10'000);
    EXPECT_EQ(out, "");
    EXPECT_GE(port.buffered(), 64u * 1024u);
    EXPECT_LT(port.buffered(), big.text.size());
    EXPECT_EQ(port.status() & machine::printer::STATUS_NOT_BUSY, 0);
    EXPECT_EQ(spool_count, 1);
    open = true;
    ASSERT_TRUE(run.drain(30 * 60 * 1000, 1'000'000));
    port.flush();
    EXPECT_EQ(out, big.text);
}

// A file printed with delete stays on the drive while any of its bytes are still in the
// port: it goes at the first host turn after the sink has taken the last of them, and at the
// end of a session whose sink never took them it is kept and named.
TEST(FailingSink, ADeletedJobsFileStaysUntilItsBytesLeftThePort) {
    for (const bool sink_opens : {true, false}) {
        SCOPED_TRACE(sink_opens);
        std::string out;
        bool open = false;
        PrintRun run;
        const JobSpec job{"GOES.TXT", "the text\r\n", 0, 1, false, true};
        run.add_file(job);
        run.start();
        auto& port = run.session().printers().port(0);
        ASSERT_TRUE(port.replace_sink(std::make_unique<StalledSink>(out, open)));
        run.send(job);
        run.session().scheduler().run_for_ms(3000);
        EXPECT_EQ(run.requester(0).take_replies(), 1);
        ASSERT_EQ(spool_count, 0);  // the spooler is done: the port holds the bytes
        EXPECT_GT(port.buffered(), 0u);
        EXPECT_TRUE(run.on_drive(job));
        if (sink_opens) {
            open = true;
            run.session().scheduler().service_guest();  // a host turn
            EXPECT_EQ(out, "the text\r\n\f");
            EXPECT_FALSE(run.on_drive(job));
        } else {
            const auto lines = run.session().finish(50);
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_EQ(lines[0], "LPT1: 11 characters were not delivered to " +
                                    host::describe(run.port_sink(0)));
            EXPECT_EQ(lines[1],
                      "C:\\GOES.TXT is kept: what was printed from it was not all delivered");
            EXPECT_TRUE(run.on_drive(job));
        }
    }
}

// A delete held while the sink is off line takes only the file that was printed: one
// replaced under its name, or changed in place (its size or its time), stays, and the user
// is told; the file left as it was printed goes.
TEST(FailingSink, AHeldDeleteTakesOnlyTheFileThatWasPrinted) {
    namespace fs = std::filesystem;
    struct Case {
        const char* change;
        std::function<void(const fs::path&)> apply;
        bool kept;
    };
    const auto write = [](const fs::path& path, const char* text) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    };
    const Case cases[] = {
        {"untouched", [](const fs::path&) {}, false},
        {"replaced",
         [&](const fs::path& path) {
             write(path.string() + ".new", "the new memo\r\n");
             fs::rename(path.string() + ".new", path);
         },
         true},
        {"rewritten in place", [&](const fs::path& path) { write(path, "a longer memo\r\n"); },
         true},
        {"touched",
         [](const fs::path& path) {
             fs::last_write_time(path, fs::last_write_time(path) + std::chrono::hours(1));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        std::string out;
        bool open = false;
        PrintRun run;
        const JobSpec job{"MEMO.TXT", "the memo\r\n", 0, 1, false, true};
        run.add_file(job);
        run.start();
        std::vector<std::string> told;
        run.session().dos().on_refusal([&](const std::string& line) { told.push_back(line); });
        auto& port = run.session().printers().port(0);
        ASSERT_TRUE(port.replace_sink(std::make_unique<StalledSink>(out, open)));
        run.send(job);
        run.session().scheduler().run_for_ms(3000);
        ASSERT_EQ(spool_count, 0);  // printed: the delete waits for the sink
        const fs::path memo = run.port_file(0).parent_path() / "drive" / job.name;
        c.apply(memo);
        std::ifstream changed(memo, std::ios::binary);
        const std::string left{std::istreambuf_iterator<char>(changed), {}};
        open = true;
        run.session().scheduler().service_guest();  // a host turn
        EXPECT_EQ(out, "the memo\r\n\f");
        EXPECT_EQ(run.on_drive(job), c.kept);
        if (c.kept) {
            std::ifstream still(memo, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(still), {}), left);
            ASSERT_EQ(told.size(), 1u);
            EXPECT_EQ(told[0],
                      "C:\\MEMO.TXT is kept: it was changed or replaced after it was printed");
        } else {
            EXPECT_TRUE(told.empty()) << told.front();
        }
    }
}

// A file deleted while it prints ends its job short, and the user is told; one printed to
// its end and deleted afterwards is no news.
TEST(FailingSink, AFileDeletedWhileItPrintsIsSaid) {
    for (const bool mid_print : {true, false}) {
        SCOPED_TRACE(mid_print);
        PrintRun run;
        const JobSpec job = lines_job();
        run.add_file(job);
        std::array<PortConfig, 3> ports;
        ports[0].chars_per_second = 1000;  // the job takes several seconds
        run.start(ports);
        std::vector<std::string> told;
        run.session().dos().on_refusal([&](const std::string& line) { told.push_back(line); });
        run.send(job);
        if (!mid_print) {
            ASSERT_TRUE(run.drain());
        }
        run.session().scheduler().run_for_ms(1000);
        std::filesystem::remove(run.port_file(0).parent_path() / "drive" / job.name);
        ASSERT_TRUE(run.drain());
        if (mid_print) {
            ASSERT_EQ(told.size(), 1u);
            EXPECT_EQ(told[0],
                      "C:\\LINES.TXT was deleted while it was printed: its job stops short");
            EXPECT_LT(run.printed(0).size(), expected_of({job}).size());
        } else {
            EXPECT_TRUE(told.empty()) << told.front();
            EXPECT_EQ(run.printed(0), expected_of({job}));
        }
    }
}

}  // namespace
}  // namespace fault_test
