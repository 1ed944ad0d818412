// Running whole scripts: the transcript on the output, failures naming their line, and the
// exit codes of the zol command's script runs.
#include <gmock/gmock.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "frontends/script/runner.h"
#include "frontends/session/kept_queue.h"
#include "tests/support/script_run.h"
#include "tests/support/temp_folder.h"

namespace script {
namespace {

using ::testing::HasSubstr;

using script_run::run;
using script_run::ScriptRun;

TEST(Runner, AScriptRunsToItsEndAndPrintsTheTranscript) {
    const ScriptRun r =
        run("menu Calculator\n"
            "expect window Calculator open\n"
            "expect top Calculator\n"
            "show Calculator\n"
            "wait 1s\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("message 40 from 0 to 1"));
    EXPECT_THAT(r.out, HasSubstr("accessory sees message 20"));
    EXPECT_THAT(r.out, HasSubstr("window \"Calculator\" open"));
    EXPECT_EQ(r.err, "");
}

TEST(Runner, AFailedExpectationStopsTheRunAndNamesItsLine) {
    const ScriptRun r =
        run("menu Clock\n"
            "# the clock is on top, not the calculator\n"
            "expect top Calculator\n"
            "menu Calculator\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_THAT(
        r.err,
        HasSubstr(
            "_AFailedExpectationStopsTheRunAndNamesItsLine.zol:3: expected \"Calculator\" on top"));
    EXPECT_THAT(r.out, ::testing::Not(HasSubstr("message 40 from 0 to 1: 40 0 0 0 1")))
        << "line 4 never ran";
}

TEST(Runner, QuitEndsTheRunThere) {
    const ScriptRun r = run("quit\nexpect top Calculator\n");
    EXPECT_EQ(r.code, 0);
}

TEST(Runner, ParseErrorsStopTheRunBeforeItStarts) {
    const ScriptRun r = run("menu Clock\nhop 3\nwait soon\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_THAT(r.err,
                HasSubstr("_ParseErrorsStopTheRunBeforeItStarts.zol:2: unknown command \"hop\""));
    EXPECT_THAT(r.err,
                HasSubstr("_ParseErrorsStopTheRunBeforeItStarts.zol:3: wait needs one duration"));
    EXPECT_EQ(r.out, "") << "nothing ran";
}

TEST(Runner, AScriptThatCannotBeReadIsAnError) {
    const struct {
        std::string path;
        const char* says;
    } cases[] = {
        {::testing::TempDir() + "no/such.zol", "cannot read the script"},
        {::testing::TempDir(), "it is a folder"},
    };
    for (const auto& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(run_script_file(c.path, {}, out, err), 2) << c.path;
        EXPECT_THAT(err.str(), HasSubstr(c.says)) << c.path;
        EXPECT_EQ(out.str(), "") << "nothing ran";
    }
}

// A printer whose sink fails is said on standard error and in the transcript, once; at the
// end, what it could not deliver is named there too, and the run exits 3.
// A script run from a fresh folder `dir` that is drive C: and holds FILE.TXT with `text`,
// LPT1 printing into `sink`. The jobs it keeps for the next start of the drive are taken away
// after it.
struct PrintingRun {
    int code = 0;
    std::string out, err;
};
PrintingRun run_printing(const std::string& dir, const std::string& text, const std::string& lines,
                         host::SinkSpec sink, const session::GivenOptions& given = {}) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/FILE.TXT") << text;
    const std::string script = dir + "/print.zol";
    std::ofstream(script) << lines;
    session::SessionOptions options;
    options.dos.drive_c = dir;
    options.printers.ports[0].sink = std::move(sink);
    std::ostringstream out, err;
    PrintingRun r;
    r.code = run_script_file(script, options, out, err, given);
    r.out = out.str(), r.err = err.str();
    std::string error;
    session::take_kept_jobs(session::kept_queue_file(""), dir, error);
    return r;
}

TEST(Runner, ASinkFailureIsSaidOnStandardErrorAndInTheTranscript) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const test_support::TempFolder temp;
    const std::string dir = (temp / "run").string();
    const PrintingRun r =
        run_printing(dir, "a line\r\n", "menu Print Spooler\nprint C:\\FILE.TXT\nwait 12s\n",
                     {host::SinkSpec::Kind::file, "/dev/full"});
    EXPECT_EQ(r.code, 3) << r.err;
    const std::string said =
        "LPT1: /dev/full: No space left on device; off line, tried again every 5 s";
    EXPECT_THAT(r.out, HasSubstr(said + "\n"));
    // The job is kept for the next desktop of the drive.
    EXPECT_EQ(r.err,
              "zol: " + said + "\n" +
                  "zol: LPT1: 9 characters were not delivered to file:/dev/full (/dev/full: No "
                  "space left on device)\n"
                  "zol: 1 print job not printed is kept for the next start of this drive in " +
                  session::kept_queue_file("").string() + ":\nzol:   C:\\FILE.TXT\n");
}

// A command that fails as the session ends is not lost in the end's wait: its failure is
// said, and what it did not take is named as not delivered. What a command read before it
// failed is not delivered either, so a file printed with --delete stays.
TEST(Runner, ACommandThatFailsAtTheEndIsSaidAndItsFileKept) {
    struct Case {
        std::string command;
        std::vector<std::string> said;  // on standard error
        const char* kept;               // why, in the transcript; none: deleted
    };
    const test_support::TempFolder temp;
    const std::string dir = (temp / "run").string();
    const std::string out_file = dir + "/out.prn";
    const Case cases[] = {
        {"exit 4",
         {"LPT1: 11 characters were not delivered to pipe:exit 4 (pipe:exit 4 exited with "
          "status 4; 11 bytes it did not read are kept)"},
         "what was printed from it was not all delivered"},
        {"cat > '" + out_file + "'; exit 3",
         {"exited with status 3; the 11 bytes it read may not have printed",
          "LPT1: 11 characters went to pipe:cat > '" + out_file + "'; exit 3" +
              " as it failed: they may not have printed"},
         "what was printed from it went to a printer that failed as it took it, and may not have "
         "printed"},
        {"cat > '" + out_file + "'", {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const PrintingRun r = run_printing(
            dir, "the memo\r\n", "menu Print Spooler\nprint C:\\FILE.TXT --delete\nwait 3s\n",
            {host::SinkSpec::Kind::pipe, c.command}, {session::Word::trust_script});  // --delete
        for (const std::string& line : c.said) EXPECT_THAT(r.err, HasSubstr(line));
        if (c.said.empty()) {
            EXPECT_EQ(r.err, "");
        }
        EXPECT_EQ(std::filesystem::exists(dir + "/FILE.TXT"), c.kept != nullptr);
        if (c.kept) {
            EXPECT_THAT(r.out, HasSubstr("C:\\FILE.TXT is kept: " + std::string(c.kept)));
        }
    }
}

}  // namespace
}  // namespace script

namespace script {
namespace {

namespace fs = std::filesystem;
using ::testing::Not;

// A folder of the test's own, with drive C: in it.
class RunnerFolder : public ::testing::Test {
  protected:
    RunnerFolder() {
        fs::create_directories(dir / "drive");
        std::ofstream(dir / "drive" / "A.TXT") << "a line\r\n";
        options.dos.drive_c = dir / "drive";
        options.printers.ports[0].sink = {host::SinkSpec::Kind::file, (dir / "lpt1.prn").string()};
        // What a run leaves undelivered is kept for the next desktop: here, not the user's.
        if (const char* state = std::getenv("XDG_STATE_HOME")) saved_state = state;
        setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);
    }
    ~RunnerFolder() override {
        if (saved_state) {
            setenv("XDG_STATE_HOME", saved_state->c_str(), 1);
        } else {
            unsetenv("XDG_STATE_HOME");
        }
    }
    std::optional<std::string> saved_state;

    ScriptRun run_file(const fs::path& script, const std::string& text,
                       const fs::path& shots = {}) {
        fs::create_directories(script.parent_path());
        std::ofstream(script) << text;
        std::ostringstream out, err;
        const int code = run_script_file(script.string(), options, out, err, {}, shots);
        return {code, out.str(), err.str()};
    }

    test_support::TempFolder temp;
    fs::path dir = temp.path();
    session::SessionOptions options;
};

// A print line is checked as every `zol print` request is: refused with the reason, the run
// failed at its line, nothing claimed queued.
TEST_F(RunnerFolder, APrintLineTheDesktopWouldRefuseFailsWithTheReason) {
    // Past what DOS can address; sparse, so it takes no room.
    std::ofstream(dir / "drive" / "HUGE.TXT").close();
    fs::resize_file(dir / "drive" / "HUGE.TXT", uint64_t{4} << 30);
    const struct {
        const char* line;
        const char* reason;
    } cases[] = {
        {"print C:\\NOPE.TXT", "print: refused: C:\\NOPE.TXT does not exist"},
        {"print C:\\HUGE.TXT", "print: refused: C:\\HUGE.TXT"},
        {"print C:\\A.TXT --printer 2",
         "print: refused: LPT2 has no printer on this desktop (its port is none)"},
        {"print /etc/hostname", "print: refused: /etc/hostname is outside drive C:"},
    };
    for (const auto& c : cases) {
        const ScriptRun r = run_file(dir / "p.zol", std::string("menu Clock\n") + c.line + "\n");
        EXPECT_EQ(r.code, 1) << c.line;
        EXPECT_THAT(r.err, HasSubstr("p.zol:2: " + std::string(c.reason))) << c.line;
        EXPECT_THAT(r.out, Not(HasSubstr("queued as job"))) << c.line;
    }
    EXPECT_THAT(run_file(dir / "p.zol", "print C:\\HUGE.TXT\n").err, HasSubstr("4 GiB"));
}

// What a run was asked to print and did not deliver is said, and the run exits 3.
TEST_F(RunnerFolder, OutputNotDeliveredIsSaidAndTheRunExitsThree) {
    ScriptRun r = run_file(dir / "p.zol", "print C:\\A.TXT\nwait 12s\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");

    options.printers.ports[0].chars_per_second = 1;  // the first job takes the port for long
    std::string many;
    for (int i = 0; i < 13; ++i) many += "print C:\\A.TXT\n";
    r = run_file(dir / "p.zol", many);
    EXPECT_EQ(r.code, 3);
    EXPECT_THAT(r.err, HasSubstr("zol: 12 print jobs were still in the spooler's queue at the end "
                                 "of the script, not printed"));
    EXPECT_THAT(r.err, HasSubstr("zol: 1 print request was answered but not queued"));

    r = run_file(dir / "p.zol", "print C:\\A.TXT\nexpect top Calculator\n");
    EXPECT_EQ(r.code, 1) << "a failure is said first; the loss too";
    EXPECT_THAT(r.err, HasSubstr("1 print job was still in the spooler's queue"));
}

// Screenshots go beside the script wherever it is played from (or into --shots), as plain
// names, never over a file the run did not write.
TEST_F(RunnerFolder, ScreenshotsGoBesideTheScriptAndNowhereElse) {
    const fs::path here = fs::current_path();
    fs::create_directories(dir / "elsewhere");
    fs::current_path(dir / "elsewhere");
    const fs::path day = dir / "rec" / "day.zol";
    const std::string shot = "menu Calculator\nscreenshot day-1.png\nscreenshot day-1.png\n";
    ScriptRun r = run_file(day, shot);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(fs::is_empty(dir / "elsewhere"));
    const std::string first = [&] {
        std::ifstream in(dir / "rec" / "day-1.png", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    EXPECT_EQ(first.substr(1, 3), "PNG");

    // Played again: the picture of the earlier run is not this run's.
    r = run_file(day, shot);
    EXPECT_EQ(r.code, 1);
    EXPECT_THAT(r.err, HasSubstr("day.zol:2: " + (dir / "rec" / "day-1.png").string() +
                                 " is there already and is not a screenshot of this run"));

    // Into another folder, the same picture.
    r = run_file(day, shot, dir / "elsewhere");
    EXPECT_EQ(r.code, 0) << r.err;
    std::ifstream again(dir / "elsewhere" / "day-1.png", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), first);

    // A shared script naming a file of the user's is stopped before it runs.
    std::ofstream(dir / "bashrc") << "the user's own";
    r = run_file(day, "menu Clock\nscreenshot " + (dir / "bashrc").string() + "\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_THAT(r.err, HasSubstr("day.zol:2: screenshot \"" + (dir / "bashrc").string() +
                                 "\" names a folder"));
    std::ifstream bashrc(dir / "bashrc");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(bashrc), {}), "the user's own");
    fs::current_path(here);
}

}  // namespace
}  // namespace script
