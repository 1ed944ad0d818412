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

// A command that fails as the session ends is not lost in the end's wait: its failure is
// said, and what it did not take is named as not delivered. What a command read before it
// failed is not delivered either, so a file printed with --delete stays.
TEST(Runner, ACommandThatFailsAtTheEndIsSaidAndItsFileKept) {
    struct Case {
        std::string command;
        std::vector<std::string> said;  // on standard error
        const char* kept;               // why, in the transcript; none: deleted
    };
    const std::string dir = ::testing::TempDir() + "runner-pipe-end";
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
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::ofstream(dir + "/MEMO.TXT") << "the memo\r\n";
        const std::string script = dir + "/print.zol";
        std::ofstream(script) << "menu Print Spooler\nprint C:\\MEMO.TXT --delete\nwait 3s\n";
        session::SessionOptions options;
        options.dos.drive_c = dir;
        options.printers.ports[0].sink = {host::SinkSpec::Kind::pipe, c.command};
        std::ostringstream out, err;
        run_script_file(script, options, out, err, {session::Word::trust_script});  // --delete
        for (const std::string& line : c.said) EXPECT_THAT(err.str(), HasSubstr(line));
        if (c.said.empty()) {
            EXPECT_EQ(err.str(), "");
        }
        EXPECT_EQ(std::filesystem::exists(dir + "/MEMO.TXT"), c.kept != nullptr);
        if (c.kept) {
            EXPECT_THAT(out.str(), HasSubstr("C:\\MEMO.TXT is kept: " + std::string(c.kept)));
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace script
