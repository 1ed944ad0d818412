// Host jobs: a port's output is cut into jobs by idle time, each job a file of a folder or one
// run of a command; a command that fails keeps the port off line, the bytes it did not read
// go to the next run, and nothing is lost or doubled. At the end the ports deliver what they
// hold within a time limit. Commands are real processes: their end is waited for in short
// real waits, bounded; the idle time itself is virtual.
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>

#include "tests/printer/printer_fixture.h"

namespace printer_test {
namespace {

constexpr uint64_t IDLE_US = 5'000'000;

class PrinterJobTest : public PrinterTest {
  protected:
    void start_with(host::SinkSpec sink, uint64_t idle_us = IDLE_US) {
        PortConfig c;
        c.sink = std::move(sink);
        c.idle_us = idle_us;
        start(c);
        printers->on_report([this](const std::string& line) { reports.push_back(line); });
    }
    void print(std::string_view text) {
        for (char ch : text) ASSERT_TRUE(put(static_cast<uint8_t>(ch))) << "refused " << ch;
        printers->service();
    }
    // The host's turns while a real command runs, until `done` (at most 20 s of real time).
    bool eventually(const std::function<bool()>& done) {
        for (int i = 0; i < 4000; ++i) {
            printers->service();
            if (done()) return true;
            ::poll(nullptr, 0, 5);
        }
        return false;
    }
    bool all_delivered() {
        auto& p = printers->port(0);
        return p.delivered() == p.accepted() && !p.next_service_us().has_value();
    }
    std::string shell_path(std::string_view name) { return "'" + (folder / name).string() + "'"; }

    std::vector<std::string> reports;
};

TEST_F(PrinterJobTest, AFolderGetsOneFilePerJobNumberedAfterWhatIsThere) {
    folder.write("out/lpt1-0007.prn", "an older job");
    start_with({host::SinkSpec::Kind::folder, (folder / "out").string() + "/"});
    print("one");
    advance_us(IDLE_US - 1);
    printers->service();
    print(" more");  // within the idle time: the same job
    advance_us(IDLE_US);
    printers->service();
    print("two");
    advance_us(IDLE_US);
    printers->service();
    EXPECT_EQ(folder.read("out/lpt1-0007.prn"), "an older job");
    EXPECT_EQ(folder.read("out/lpt1-0008.prn"), "one more");
    EXPECT_EQ(folder.read("out/lpt1-0009.prn"), "two");
    EXPECT_FALSE(std::filesystem::exists(folder / "out/lpt1-0010.prn"));
}

// The host's turn may end long after the characters were taken: the job still ends where
// the port was idle, not where the sink got them.
TEST_F(PrinterJobTest, AJobEndsWhereThePortWasIdleHoweverLateTheTurnEnds) {
    start_with({host::SinkSpec::Kind::folder, folder.path().string() + "/"});
    for (char ch : std::string("one")) ASSERT_TRUE(put(static_cast<uint8_t>(ch)));
    advance_us(IDLE_US + 1);
    for (char ch : std::string("two")) ASSERT_TRUE(put(static_cast<uint8_t>(ch)));
    printers->service();
    EXPECT_EQ(folder.read("lpt1-0001.prn"), "one");
    EXPECT_EQ(folder.read("lpt1-0002.prn"), "two");
}

// On the host's clock a character is stamped with the moment the host turn holds, or with
// the clock read then when no turn holds it; either way a job ends where the port was idle.
// The idle spans are real, waited for in short polls.
TEST(PrinterRealClockTest, AJobEndsWhereThePortWasIdleOnTheHostsClock) {
    constexpr uint64_t idle_us = 200'000;
    test_support::TempFolder folder;
    machine::Machine m(machine::TimeSource::real());
    PrinterConfig config;
    config.ports[0].sink = {host::SinkSpec::Kind::folder, folder.path().string() + "/"};
    config.ports[0].idle_us = idle_us;
    Printers printers(m, std::move(config));
    const auto print = [&](std::string_view text) {
        for (char ch : text) {
            machine::Registers r;
            r.ax = static_cast<uint8_t>(ch);
            m.interrupt(0x17, r);
            ASSERT_EQ(r.ah(), STATUS_NOT_BUSY | STATUS_SELECTED) << ch;
        }
    };
    const auto stay_idle = [&] {
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::microseconds(idle_us + 1'000);
        while (std::chrono::steady_clock::now() < until) ::poll(nullptr, 0, 5);
    };
    print("one");
    stay_idle();
    {
        const machine::TimeSource::Held turn(m.time());
        print("two");
        stay_idle();  // the turn's moment does not move: the same job
        print(" more");
    }
    stay_idle();
    print("three");
    printers.drain(5'000);
    EXPECT_EQ(folder.read("lpt1-0001.prn"), "one");
    EXPECT_EQ(folder.read("lpt1-0002.prn"), "two more");
    EXPECT_EQ(folder.read("lpt1-0003.prn"), "three");
    EXPECT_FALSE(std::filesystem::exists(folder / "lpt1-0004.prn"));
}

// The command marks the end of each run of it, so the runs can be counted in its output.
TEST_F(PrinterJobTest, ACommandRunsOncePerJob) {
    struct Case {
        uint64_t idle_us;
        std::string expected;
    };
    for (const Case& c : {Case{IDLE_US, "AB|C|"}, Case{0, "ABC|"}}) {
        SCOPED_TRACE(c.idle_us);
        std::filesystem::remove(folder / "out.txt");
        start_with({host::SinkSpec::Kind::pipe, "{ cat; printf '|'; } >> " + shell_path("out.txt")},
                   c.idle_us);
        print("A");
        advance_us(IDLE_US / 2);
        print("B");
        advance_us(IDLE_US);
        printers->service();
        ASSERT_TRUE(eventually([&] { return c.idle_us == 0 || all_delivered(); }));
        print("C");
        advance_us(IDLE_US);
        EXPECT_TRUE(printers->drain(20'000).empty());
        EXPECT_EQ(folder.read("out.txt"), c.expected);
        EXPECT_TRUE(reports.empty()) << reports.front();
    }
}

// Each command fails on its first run only (a flag file says which run it is); the next
// run, after the retry interval, gets what the failed one did not read. What a command read
// before it failed is in doubt: not sent again, and not delivered.
TEST_F(PrinterJobTest, AFailedCommandKeepsThePortOffLineAndLosesNothing) {
    struct Case {
        const char* failing;
        const char* said;
        uint64_t in_doubt;
    };
    const Case cases[] = {
        {"exit 1", " exited with status 1; 12 bytes it did not read are kept", 0},
        {"dd bs=1 count=5 status=none; exit 0",
         " stopped reading; 7 bytes it did not read are kept", 0},
        {"dd bs=1 count=5 status=none; exit 3",
         " exited with status 3; the 5 bytes it read may not have printed (they are not sent "
         "again); 7 bytes it did not read are kept",
         5},
        {"dd bs=1 count=12 status=none; exit 4",
         " exited with status 4; the 12 bytes it read may not have printed (they are not sent "
         "again)",
         12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        folder.write("first-run", "");
        std::filesystem::remove(folder / "out.txt");
        reports.clear();
        const std::string command = "exec >> " + shell_path("out.txt") + "; if [ -e " +
                                    shell_path("first-run") + " ]; then rm " +
                                    shell_path("first-run") + "; " + c.failing + "; fi; cat";
        start_with({host::SinkSpec::Kind::pipe, command});
        print("Hello, world");
        advance_us(IDLE_US);
        ASSERT_TRUE(eventually([&] { return !reports.empty(); }));
        EXPECT_EQ(reports[0],
                  "LPT1: pipe:" + command + c.said + "; off line, tried again every 5 s");
        EXPECT_EQ(bios(2), STATUS_IO_ERROR);
        EXPECT_FALSE(put('!'));  // the spooler waits
        auto& port = printers->port(0);
        EXPECT_EQ(port.doubtful(), c.in_doubt);
        EXPECT_EQ(port.in_doubt(0, 12), c.in_doubt > 0);
        EXPECT_FALSE(port.in_doubt(c.in_doubt, 12));
        int status = 0;
        EXPECT_LE(::waitpid(-1, &status, WNOHANG), 0) << "a command was left unreaped";

        advance_us(SINK_RETRY_US);
        printers->service();
        EXPECT_EQ(bios(2), STATUS_NOT_BUSY | STATUS_SELECTED);
        ASSERT_TRUE(eventually([&] { return all_delivered(); }));
        EXPECT_EQ(folder.read("out.txt"), "Hello, world");
        ASSERT_EQ(reports.size(), 2u);
        EXPECT_EQ(reports[1], "LPT1: printing again on pipe:" + command);
    }
}

TEST_F(PrinterJobTest, AtTheEndWhatCanBeDeliveredIsAndTheRestIsNamed) {
    start_with({host::SinkSpec::Kind::pipe, "sleep 0.2; cat > " + shell_path("slow.txt")}, 0);
    std::string text;
    for (int i = 0; text.size() < 60'000; ++i) text += "line " + std::to_string(i) + "\n";
    print(text);
    EXPECT_TRUE(printers->drain(20'000).empty());
    printers.reset();
    EXPECT_EQ(folder.read("slow.txt"), text);

    start_with({host::SinkSpec::Kind::pipe, "exec sleep 30"}, 0);
    print("never read");
    const auto lost = printers->drain(100);
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0], "LPT1: 10 characters were not delivered to pipe:exec sleep 30");
    printers.reset();  // the command is ended, not left behind
    int status = 0;
    EXPECT_LE(::waitpid(-1, &status, WNOHANG), 0);
}

// What a command writes on its standard output goes to zol's standard error: what `lp` says
// ("request id is ...") is no part of a headless transcript on standard output.
TEST_F(PrinterJobTest, ACommandsOutputGoesToStandardError) {
    std::fflush(stdout);
    std::fflush(stderr);
    const int saved_out = ::dup(1), saved_err = ::dup(2);
    const int out = ::open((folder / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open((folder / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, 1);
    ::dup2(err, 2);
    start_with({host::SinkSpec::Kind::pipe, "cat > /dev/null; echo request id is cap-1"}, 0);
    print("a job");
    const auto lost = printers->drain(20'000);
    ::dup2(saved_out, 1);
    ::dup2(saved_err, 2);
    for (const int fd : {out, err, saved_out, saved_err}) ::close(fd);
    EXPECT_TRUE(lost.empty());
    EXPECT_EQ(folder.read("stdout"), "");
    EXPECT_EQ(folder.read("stderr"), "request id is cap-1\n");
}

// Whether the process is gone (or a zombie nobody reaped, as an orphan may be in a container).
bool gone(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    const auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

// A command that reads nothing of what waits for it is said to be stuck once the time-out
// passed, and the port is off line; at the end it is ended with everything it started.
TEST_F(PrinterJobTest, ACommandThatReadsNothingIsSaidStuckAndEndsWithItsGroup) {
    const std::string pid_file = (folder / "child.pid").string();
    const std::string command = "sleep 1000 & echo $! > '" + pid_file + "'; wait";
    host::SinkSpec sink{host::SinkSpec::Kind::pipe, command};
    sink.stall_ms = 200;
    start_with(sink, 0);
    print("never read");
    ASSERT_TRUE(eventually([&] { return !reports.empty(); }));
    EXPECT_EQ(reports[0], "LPT1: pipe:" + command + " has read nothing for 0.2 s");
    EXPECT_EQ(bios(2), STATUS_IO_ERROR);
    pid_t child = 0;
    ASSERT_TRUE(eventually([&] { return (std::ifstream(pid_file) >> child) && child > 0; }));
    EXPECT_FALSE(gone(child));
    const auto lost = printers->drain(100);
    ASSERT_EQ(lost.size(), 1u);
    printers.reset();
    bool ended = gone(child);
    for (int i = 0; i < 2000 && !ended; ++i, ended = gone(child)) ::poll(nullptr, 0, 5);
    EXPECT_TRUE(ended) << "the command's child was left running";
}

// A printer with an input buffer takes characters at once while there is room and then
// stays busy until half of it is printed: a host that sleeps until the port is ready wakes
// a few times a second, not for every character, and the printer keeps its speed.
TEST_F(PrinterTest, APrinterBufferWakesTheHostRarely) {
    struct Case {
        uint32_t buffer;
        uint64_t max_wakes;
    };
    constexpr uint64_t SECONDS = 10, CPS = 1000;
    for (const Case& c :
         {Case{0, 1000 * SECONDS}, Case{100, 20 * SECONDS}, Case{2048, 10 * SECONDS}}) {
        SCOPED_TRACE(c.buffer);
        PortConfig config = file_port();
        config.chars_per_second = CPS;
        config.buffer_bytes = c.buffer;
        start(config);
        const uint64_t end = m.time().now_us() + SECONDS * 1'000'000;
        uint64_t taken = 0, wakes = 0;
        while (m.time().now_us() < end) {
            while (put('x')) ++taken;
            ++wakes;
            const auto ready = printers->busy_until_us();
            ASSERT_TRUE(ready);
            m.time().advance_to_us(*ready);
        }
        EXPECT_LE(wakes, c.max_wakes);
        EXPECT_GE(taken, CPS * SECONDS);
        EXPECT_LE(taken, CPS * SECONDS + std::max<uint32_t>(c.buffer, 1));
    }
}

}  // namespace
}  // namespace printer_test
