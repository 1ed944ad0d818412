// What a session has not delivered, job by job, as it would be kept at a quit: jobs the
// spooler printed into a port that could not hand them on (a print service out of reach),
// the job being printed with how far it got, and the jobs still queued; not a job the user
// took away, whose file (queued with delete) goes at once although the port holds bytes.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <sstream>

#include "frontends/script/driver.h"
#include "frontends/script/runner.h"
#include "frontends/session/kept_queue.h"
#include "tests/support/temp_folder.h"

namespace script {
namespace {

// A sink that takes nothing until it is opened.
class StalledSink : public host::Sink {
  public:
    explicit StalledSink(const bool& open) : open_(open) {}
    host::SinkWrite write(std::span<const uint8_t> bytes) override {
        if (!open_) return {};
        return {bytes.size(), false, ""};
    }

  private:
    const bool& open_;
};

TEST(Undelivered, PrintedButHeldQueuedAndCutJobsAreListedAndTakenAwayOnesAreNot) {
    test_support::TempFolder drive;
    drive.write("A.TXT", "a\r\n");
    drive.write("B.TXT", std::string(3000, 'b'));
    drive.write("C.TXT", "c");
    drive.write("D.TXT", "d");
    session::SessionOptions options;
    options.dos.drive_c = drive.path();
    auto& port = options.printers.ports[0];
    port.sink = {host::SinkSpec::Kind::file, (drive / "lpt1.prn").string()};
    options.printers.ports[1].sink = {host::SinkSpec::Kind::file, (drive / "lpt2.prn").string()};
    // A's 4 bytes (with its form feed), then 1,000 of B's: the printer goes off line there.
    port.faults = {{machine::printer::Condition::off_line, 1004, std::nullopt, 0}};
    session::Session session(options);
    Driver driver(session);
    driver.start();
    bool open = false;
    ASSERT_TRUE(session.printers().port(0).replace_sink(std::make_unique<StalledSink>(open)));

    ASSERT_TRUE(driver.print("C:\\A.TXT").ok);
    ASSERT_TRUE(driver.wait_ms(1000).ok);
    EXPECT_EQ(session.queued_print_jobs(), 0);  // printed, but only into the port
    ASSERT_TRUE(driver.print("C:\\B.TXT --copies 2 --delete").ok);
    ASSERT_TRUE(driver.print("C:\\C.TXT --raw --printer 2").ok);
    ASSERT_TRUE(driver.print("C:\\D.TXT --delete").ok);
    ASSERT_TRUE(driver.wait_ms(5000).ok);
    ASSERT_TRUE(driver.menu("Print Spooler").ok);
    ASSERT_TRUE(driver.click_object("Print Spooler", 2 + 2).ok);  // D's line
    ASSERT_TRUE(driver.click_object("Print Spooler", 15).ok);     // Delete Name
    EXPECT_FALSE(std::filesystem::exists(drive / "D.TXT"));

    const auto jobs = session.undelivered_jobs();
    ASSERT_EQ(jobs.size(), 3u);
    EXPECT_EQ(jobs[0].job.dos_path, "C:\\A.TXT");
    EXPECT_FALSE(jobs[0].cut_after);
    EXPECT_EQ(jobs[1].job.dos_path, "C:\\B.TXT");
    EXPECT_EQ(jobs[1].job.copies, 2);
    EXPECT_TRUE(jobs[1].job.delete_after);
    EXPECT_EQ(jobs[1].cut_after, 1000u);
    EXPECT_EQ(jobs[2].job.dos_path, "C:\\C.TXT");
    EXPECT_TRUE(jobs[2].job.raw);
    EXPECT_EQ(jobs[2].job.printer, 1);
    EXPECT_FALSE(jobs[2].cut_after);

    // Once the port has handed A on, A is delivered.
    open = true;
    session.scheduler().service_guest();
    const auto left = session.undelivered_jobs();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].job.dos_path, "C:\\B.TXT");
    EXPECT_TRUE(std::filesystem::exists(drive / "B.TXT"));
}

// A headless run that ends before its printer could print keeps the jobs for the next desktop
// of its drive, says so, and its exit says that output was not delivered.
TEST(Undelivered, AHeadlessRunKeepsWhatItCouldNotDeliver) {
    test_support::TempFolder home;
    home.write("drive/A.TXT", "a");
    home.write("drive/B.TXT", "b");
    home.write("day.zol", "print C:\\A.TXT\nprint C:\\B.TXT --copies 3\nwait 100ms\n");
    const char* state = std::getenv("XDG_STATE_HOME");
    const std::string saved = state ? state : "";
    setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
    session::SessionOptions options;
    options.dos.drive_c = home / "drive";
    auto& port = options.printers.ports[0];
    port.sink = {host::SinkSpec::Kind::file, (home / "lpt1.prn").string()};
    port.faults = {{machine::printer::Condition::off_line, 0, std::nullopt, 0}};
    std::ostringstream out, err;
    EXPECT_EQ(run_script_file((home / "day.zol").string(), options, out, err), 3) << err.str();
    const auto file = session::kept_queue_file("");
    EXPECT_NE(err.str().find("zol: 2 print jobs not printed are kept for the next start of this "
                             "drive in " +
                             file.string() +
                             ":\nzol:   C:\\A.TXT\nzol:   "
                             "C:\\B.TXT (3 copies)\n"),
              std::string::npos)
        << err.str();
    EXPECT_EQ(session::kept_jobs(file, home / "drive"),
              (std::vector<session::KeptJob>{{"C:\\A.TXT", 1, false, 0, false, 0},
                                             {"C:\\B.TXT", 3, false, 0, false, 0}}));
    if (state) {
        setenv("XDG_STATE_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_STATE_HOME");
    }
}

}  // namespace
}  // namespace script
