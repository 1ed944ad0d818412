// Recordings as scripts: what the recorder writes for each kind of input, its waits, and the
// start line that a replay begins from, including the mistakes a replay refuses.
#include <gmock/gmock.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "frontends/script/recorder.h"
#include "frontends/script/start_line.h"
#include "tests/support/script_run.h"

namespace script {
namespace {

using ::testing::HasSubstr;

// What the recorder wrote for some input, without its two first lines.
class Recording : public ::testing::Test {
  protected:
    // The process id in the name keeps test processes that run side by side from writing to one
    // file. TearDown removes the file again, whether the test passed or failed.
    std::string path = ::testing::TempDir() + "zol_recorder_" + std::to_string(getpid()) + ".zol";
    std::unique_ptr<Recorder> recorder;
    void SetUp() override {
        std::string error;
        recorder = Recorder::open(path, error);
        // The tests call through this pointer without checking it, so a file that cannot be opened
        // has to stop the test here, with the reason.
        ASSERT_TRUE(recorder) << error;
        recorder->begin("--planes 4");
    }
    void TearDown() override { std::remove(path.c_str()); }
    // Reads the recording back while the recorder still exists, hence the flush first. The two
    // leading lines are checked and consumed here, so the tests compare only what their own input
    // produced. getline drops each line's end, and the loop puts it back.
    std::string lines() {
        recorder->flush();
        std::ifstream in(path);
        std::string line, out;
        std::getline(in, line);
        EXPECT_THAT(line, HasSubstr("# recorded by zol " ZOL_VERSION));
        std::getline(in, line);
        EXPECT_EQ(line, "start --planes 4");
        while (std::getline(in, line)) out += line + "\n";
        return out;
    }
};

// The recorder takes its times in microseconds: 100 * MS below comes out as "wait 100ms".
constexpr uint64_t MS = 1000;

// Waits run between the moments at which the written commands began. The drag is pressed at 100 ms
// and released at 200 ms, yet the double click at 300 ms follows "wait 200ms", counted from the
// press.
TEST_F(Recording, PressesAndReleasesBecomeClicksAndDrags) {
    // After the time and the position come the shift state, the click count and the button. A
    // count of 2 is written as "double", a button of 2 as "right".
    recorder->press(0, 10, 20, 0, 1, 1);
    recorder->release(80 * MS, 10, 20);  // where it went down: a click, at the press
    recorder->press(100 * MS, 30, 40, 0x02, 1, 1);
    recorder->move(150 * MS, 60, 70);  // a drag's way is not written
    recorder->release(200 * MS, 90, 80);
    recorder->press(300 * MS, 5, 6, 0x20, 2, 1);  // Num Lock alone is no shift
    recorder->release(310 * MS, 5, 6);
    recorder->press(400 * MS, 7, 8, 0x01, 1, 2);  // the right button: no release to wait for
    recorder->press(500 * MS, 1, 2, 0, 1, 1);
    // The click keeps the time of its press, 500 ms, so the key at 520 ms leaves a wait of 20 ms.
    recorder->key(520 * MS, 0x1C0D, 0);  // before the release: the press was a click
    EXPECT_EQ(lines(),
              "click 10 20\n"
              "wait 100ms\n"
              "drag 30 40 90 80 shift\n"
              "wait 200ms\n"
              "click 5 6 double\n"
              "wait 100ms\n"
              "click 7 8 right shift\n"
              "wait 100ms\n"
              "click 1 2\n"
              "wait 20ms\n"
              "keycode 0x1C0D\n");
}

TEST_F(Recording, MovesCountOnlyTheLastOfARunAndKeysKeepTheirShiftState) {
    recorder->move(10 * MS, 1, 1);
    recorder->move(20 * MS, 2, 2);
    recorder->move(30 * MS, 3, 3);
    // The moves collapse into the last one at 30 ms, which leaves 970 ms before this key. The
    // shift state 0x20 is written out here, although the same state adds nothing to a click.
    recorder->key(1000 * MS, 0x0231, 0x20);
    // Same moment as the key before, so no wait line stands between the two. The character in the
    // trailing comment is the low byte of the key word, 0x41 for A.
    recorder->key(1000 * MS, 0x1E41, 0x02);
    recorder->print(2000 * MS, "C:\\A.TXT --copies 2");
    recorder->screenshot(2000 * MS, "s-1.png");
    // The last command was at 2 s, so the 60 s up to the end become "wait 1m".
    recorder->end(62'000 * MS);  // idle at the end is kept
    EXPECT_EQ(lines(),
              "wait 30ms\n"
              "move 3 3\n"
              "wait 970ms\n"
              "keycode 0x0231 0x20  # 1\n"
              "keycode 0x1E41 0x02  # A\n"
              "wait 1s\n"
              "print C:\\A.TXT --copies 2\n"
              "screenshot s-1.png\n"
              "wait 1m\n");
}

TEST_F(Recording, WaitsAreRoundedFromTheStartSoThatRoundingNeverAddsUp) {
    // 7 ms apart each: rounded one by one they would be 10 ms each, 100 ms in all.
    for (int i = 1; i <= 10; ++i) recorder->key(static_cast<uint64_t>(i) * 7 * MS, 0x3920, 0);
    std::string all = lines();
    int total = 0;
    // Adds up the number after each "wait ", five characters on; stoi stops at the unit. The sum
    // counts milliseconds, which holds because these waits are all far shorter than a second.
    for (std::size_t at = all.find("wait "); at != std::string::npos;
         at = all.find("wait ", at + 1))
        total += std::stoi(all.substr(at + 5));
    // The last key is at 10 * 7 = 70 ms, already a multiple of ten, so waits measured from the
    // start must add up to exactly that.
    EXPECT_EQ(total, 70);
}

// The largest unit that divides the time without a remainder is used: 180,000 ms is 3 whole
// minutes, but 61,000 ms is not a whole number of minutes and stays in seconds.
TEST(WaitLine, TheShortestExactForm) {
    EXPECT_EQ(wait_line(1230), "wait 1230ms");
    EXPECT_EQ(wait_line(2000), "wait 2s");
    EXPECT_EQ(wait_line(180'000), "wait 3m");
    EXPECT_EQ(wait_line(61'000), "wait 61s");
}

TEST(StartLine, WordsAndOptionsGoBothWaysAndTheCommandLineWins) {
    session::SessionOptions recorded;
    recorded.dos.start_date = machine::dos::DosDate{1988, 3, 14};
    recorded.dos.start_time = machine::dos::DosTime{9, 5, 7, 0};
    recorded.desktop.colour_planes = 2;
    recorded.dos.drive_c = ::testing::TempDir();
    // A target with blanks and quotes of its own has to survive being written as words and split
    // again.
    recorded.printers.ports[1].sink = {host::SinkSpec::Kind::pipe, "lp -d \"office\""};
    for (auto& port : recorded.printers.ports) {
        port.chars_per_second = 400;
        port.buffer_bytes = 2048;
        port.idle_us = 5'000'000;
    }
    const std::string words = start_words(recorded);
    // The date is written without padding, while each part of the time gets two digits: 9, 5, 7
    // becomes 09:05:07.
    EXPECT_THAT(words, HasSubstr("--date 3/14/1988 --time 09:05:07 --planes 2"));

    session::SessionOptions replay;
    // An empty result means that the words were applied; otherwise it is the error text.
    ASSERT_EQ(apply_start_words(words, {}, replay), "");
    EXPECT_EQ(replay.dos.start_date, recorded.dos.start_date);
    EXPECT_EQ(replay.dos.start_time, recorded.dos.start_time);
    EXPECT_EQ(replay.desktop.colour_planes, 2);
    EXPECT_EQ(replay.dos.drive_c, recorded.dos.drive_c);
    EXPECT_EQ(replay.printers.ports[1].sink.kind, host::SinkSpec::Kind::pipe);
    EXPECT_EQ(replay.printers.ports[1].sink.target, "lp -d \"office\"");
    EXPECT_EQ(replay.printers.ports[2].chars_per_second, 400u);
    EXPECT_EQ(replay.printers.ports[2].buffer_bytes, 2048u);
    EXPECT_EQ(replay.printers.ports[2].idle_us, 5'000'000u);

    session::SessionOptions own;
    own.desktop.colour_planes = 1;
    own.dos.drive_c = "/elsewhere";  // need not exist: it is the replay's own, not checked here
    // Words for the options listed here are skipped, so planes and drive keep the replay's values,
    // while the date still comes from the recording.
    const session::GivenOptions given{session::Word::planes, session::Word::drive};
    ASSERT_EQ(apply_start_words(words, given, own), "");
    EXPECT_EQ(own.desktop.colour_planes, 1);
    EXPECT_EQ(own.dos.drive_c, "/elsewhere");
    EXPECT_EQ(own.dos.start_date, recorded.dos.start_date);
}

// A recording names the recording machine's folders; a replay that brings its own drive and
// printers (another machine, the web page) does not need them to exist.
TEST(StartLine, WhatTheReplayBringsItselfIsNotChecked) {
    const std::string words =
        "--date 1/2/1990 --drive C=/no/such/folder --lpt1 file:/no/such/folder/lpt1.txt "
        "--lpt2 file:/no/such/folder/ --planes 4";
    session::SessionOptions own;
    using session::Word;
    const session::GivenOptions given{Word::drive, Word::lpt1, Word::lpt2};
    ASSERT_EQ(apply_start_words(words, given, own), "");
    EXPECT_EQ(own.dos.start_date, (machine::dos::DosDate{1990, 1, 2}));
    // The skipped word leaves the port as it was, rather than setting a file sink.
    EXPECT_EQ(own.printers.ports[0].sink.kind, host::SinkSpec::Kind::none);
    // With lpt2 no longer listed as given, its word is applied again, and the missing folder is
    // refused under that option's name.
    EXPECT_THAT(apply_start_words(words, {Word::drive, Word::lpt1}, own),
                HasSubstr("start: --lpt2: "));
}

TEST(StartLine, AScriptStartsWhereItsStartLineSays) {
    // The expected texts follow from the start line: hour 23 reads as 11 on a twelve-hour clock,
    // and 1999 ends in 99.
    const auto r = script_run::run(
        "start --date 12/31/1999 --time 23:59:00 --planes 1\n"
        "menu Clock\n"
        "expect text Clock 5 \"11\"\n"
        "expect text Clock 18 \"99\"\n");
    EXPECT_EQ(r.code, 0) << r.err;
}

TEST(StartLine, ARecordingWithABadLineIsRefusedWithTheLineNamed) {
    struct Case {
        const char* script;
        const char* error;
    };
    // Each error starts at the colon after the script's path, so the line number is checked
    // without naming the file. The shift state 0x100 is one past the largest allowed.
    const Case cases[] = {
        {"start --planes 3\n", ":1: start: --planes: the screen has 1, 2 or 4 colour planes"},
        {"start --date 2/30/1990\n", ":1: start: --date"},
        {"start --lpt1 \"pipe:lp\n", ":1: start: a quote is not closed"},
        {"start --colour blue\n", ":1: start: unknown option --colour"},
        {"start --time\n", ":1: start: --time needs a value"},
        {"click 1 2\nstart --planes 4\n", ":2: start comes before every other command"},
        {"start --planes 4\nwait 10ms\nclick 10\n", ":3: "},
        {"start --planes 4\nkeycode 0x1C0D 0x100\n", ":2: a shift state is 0 to 0xFF"},
    };
    for (const Case& c : cases) {
        const auto r = script_run::run(c.script);
        EXPECT_EQ(r.code, 2) << c.script;
        EXPECT_THAT(r.err, HasSubstr(c.error)) << c.script;
        // Empty output shows that good lines ahead of the mistake, such as the click before a late
        // start line, did not run either.
        EXPECT_EQ(r.out, "") << "nothing ran: " << c.script;
    }
}

}  // namespace
}  // namespace script
