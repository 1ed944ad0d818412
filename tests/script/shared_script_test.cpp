// Scripts are shared: a played one gets no power the user did not give, and what a recording
// writes reads back exactly, whatever its names hold, wherever the recording is taken.
#include <gmock/gmock.h>

#include <filesystem>
#include <sstream>

#include "frontends/print_service/print_requester.h"
#include "frontends/script/print_script.h"
#include "frontends/script/runner.h"
#include "frontends/script/script.h"
#include "frontends/script/start_line.h"
#include "tests/support/temp_folder.h"

namespace script {
namespace {

namespace fs = std::filesystem;
using session::Word;
using ::testing::HasSubstr;
using ::testing::Not;

struct Played {
    int code;
    std::string out, err;
};

// Played as zol --headless --script SCRIPT would, with `options` given on the command line.
Played play(const fs::path& script, const session::GivenOptions& given,
            const session::SessionOptions& options = {}) {
    std::ostringstream out, err;
    const int code = run_script_file(script.string(), options, out, err, given);
    return {code, out.str(), err.str()};
}

// A start line that asks for a command as printer, a drive elsewhere and a print line that
// deletes: untrusted, none of it happens and each is said; --trust-script lets it all happen.
TEST(SharedScript, ItChoosesNoPrinterNoDriveElsewhereAndDeletesNothing) {
    test_support::TempFolder dir;
    dir.write("elsewhere/SECRET.TXT", "secret\n");
    dir.write("shared/MEMO.TXT", "memo\n");
    const fs::path touched = dir / "X";
    dir.write("shared/day.zol", "start --lpt1 \"pipe:cat > /dev/null; touch " + touched.string() +
                                    "\" --drive C=" + (dir / "elsewhere").string() +
                                    " --lpt-idle 1\n"
                                    "print C:\\SECRET.TXT --delete\n"
                                    "wait 3s\n");
    const Played shared = play(dir / "shared" / "day.zol", {});
    EXPECT_THAT(shared.err, HasSubstr("day.zol:1: start: --lpt1 \"pipe:cat"));
    EXPECT_THAT(shared.err, HasSubstr("--drive C=" + (dir / "elsewhere").string() + " ignored"));
    EXPECT_THAT(shared.err, HasSubstr("--trust-script"));
    EXPECT_FALSE(fs::exists(touched)) << "the command ran";
    EXPECT_TRUE(fs::exists(dir / "elsewhere" / "SECRET.TXT"));

    // Given a drive and printer of its own, the replay prints; the script's --delete is
    // dropped and said.
    dir.write("mine/SECRET.TXT", "mine\n");
    session::SessionOptions own;
    own.dos.drive_c = dir / "mine";
    own.printers.ports[0].sink = {host::SinkSpec::Kind::file, (dir / "out.prn").string()};
    const Played mine = play(dir / "shared" / "day.zol", {Word::drive, Word::lpt1}, own);
    ASSERT_EQ(mine.code, 0) << mine.err;
    EXPECT_THAT(mine.out, HasSubstr("queued as job 1 (--delete ignored"));
    EXPECT_TRUE(fs::exists(dir / "mine" / "SECRET.TXT"));
    EXPECT_FALSE(fs::exists(touched));

    const Played trusted = play(dir / "shared" / "day.zol", {Word::trust_script});
    EXPECT_EQ(trusted.code, 0) << trusted.err;
    EXPECT_THAT(trusted.err, Not(HasSubstr("ignored")));
    EXPECT_TRUE(fs::exists(touched)) << trusted.out << trusted.err;
    EXPECT_FALSE(fs::exists(dir / "elsewhere" / "SECRET.TXT")) << "printed, then deleted";
}

// A drive inside the recording's folder travels with it; one that climbs out does not.
TEST(SharedScript, ARecordingsDriveInsideItsFolderTravels) {
    test_support::TempFolder dir;
    session::SessionOptions recorded;
    recorded.dos.drive_c = dir / "rec" / "drive";
    fs::create_directories(recorded.dos.drive_c);
    EXPECT_THAT(start_words(recorded, dir / "rec" / "day.zol"), HasSubstr("--drive C=drive "));
    EXPECT_THAT(start_words(recorded, dir / "other" / "day.zol"),
                HasSubstr("--drive C=" + recorded.dos.drive_c.string()));
    EXPECT_THAT(start_words(recorded, dir / "rec" / "day.zol", false), Not(HasSubstr("--drive")));

    // Copied elsewhere and played from there, it takes the copy's drive.
    dir.write("copy/drive/MEMO.TXT", "memo\n");
    dir.write("copy/day.zol", "start " + start_words(recorded, dir / "rec" / "day.zol") +
                                  "\nprint C:\\MEMO.TXT\nwait 1s\n");
    session::SessionOptions printer;
    printer.printers.ports[0].sink = {host::SinkSpec::Kind::file, (dir / "out.prn").string()};
    const Played copy = play(dir / "copy" / "day.zol", {Word::lpt1}, printer);
    EXPECT_EQ(copy.code, 0) << copy.err;
    EXPECT_THAT(copy.out, HasSubstr("print: C:\\MEMO.TXT queued as job 1"));

    fs::create_directories(dir / "outside");
    dir.write("copy/out.zol", "start --drive C=../outside\n");
    const Played out = play(dir / "copy" / "out.zol", {});
    EXPECT_EQ(out.code, 0) << out.err;
    EXPECT_THAT(out.err, HasSubstr("--drive C=../outside ignored"));
}

// What the recorder writes of names holding #, \, quotes and blanks reads back as it was,
// through the script parser as a replay reads it.
TEST(SharedScript, NastyNamesReadBackExactly) {
    for (const std::string path : {"C:\\A#B.TXT", "C:\\DIR\\X.TXT", "C:\\A\"B.TXT", "C:\\A B.TXT",
                                   "C:\\A\\\\B.TXT", "C:\\#"}) {
        const print_service::PrintJob job{path, 1, 3, true, false};
        const Script parsed = parse_script("print " + print_words(job) + "  # a comment\n");
        ASSERT_TRUE(parsed.ok()) << print_words(job) << ": " << parsed.errors[0].message;
        const ParsedPrint back = parse_print_words(parsed.commands.at(0).text);
        ASSERT_EQ(back.error, "") << print_words(job);
        EXPECT_EQ(back.args.file, path) << print_words(job);
        EXPECT_EQ(back.args.printer, 1);
        EXPECT_EQ(back.args.copies, 3);
    }

    test_support::TempFolder dir;
    for (const std::string name : {"d#x", "d\\y", "say \"hi\"", "two  blanks", "end\\"}) {
        session::SessionOptions recorded;
        recorded.dos.drive_c = dir / name;
        fs::create_directories(recorded.dos.drive_c);
        recorded.printers.ports[1].sink = {host::SinkSpec::Kind::file,
                                           (dir / name).string() + "/o#.txt"};
        recorded.printers.ports[2].sink = {host::SinkSpec::Kind::pipe, "echo \"" + name + "\" # x"};
        const std::string words = start_words(recorded);
        const Script parsed = parse_script("start " + words + "\n");
        ASSERT_TRUE(parsed.ok()) << words;
        session::SessionOptions replay;
        ASSERT_EQ(apply_start_words(start_command(parsed)->text, {}, replay), "") << words;
        EXPECT_EQ(replay.dos.drive_c, recorded.dos.drive_c) << words;
        EXPECT_EQ(replay.printers.ports[1].sink.target, recorded.printers.ports[1].sink.target);
        EXPECT_EQ(replay.printers.ports[2].sink.target, recorded.printers.ports[2].sink.target);
    }
}

}  // namespace
}  // namespace script
