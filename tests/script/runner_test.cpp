// Running whole scripts: the transcript on the output, failures naming their line, and the
// exit codes of the zol command's script runs.
#include <gmock/gmock.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "frontends/script/runner.h"
#include "tests/support/script_run.h"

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
// end, what it could not deliver is named there too.
TEST(Runner, ASinkFailureIsSaidOnStandardErrorAndInTheTranscript) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const std::string dir = ::testing::TempDir() + "runner-sink-failure";
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/A.TXT") << "a line\r\n";
    const std::string script = dir + "/print.zol";
    std::ofstream(script) << "menu Print Spooler\nprint C:\\A.TXT\nwait 12s\n";
    session::SessionOptions options;
    options.dos.drive_c = dir;
    options.printers.ports[0].sink = {host::SinkSpec::Kind::file, "/dev/full"};
    std::ostringstream out, err;
    EXPECT_EQ(run_script_file(script, options, out, err), 0) << err.str();
    const std::string said =
        "LPT1: /dev/full: No space left on device; off line, tried again every 5 s";
    EXPECT_THAT(out.str(), HasSubstr(said + "\n"));
    EXPECT_EQ(err.str(),
              "zol: " + said + "\n" +
                  "zol: LPT1: 9 characters were not delivered to file:/dev/full (/dev/full: No "
                  "space left on device)\n");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace script
