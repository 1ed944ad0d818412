// A window session recorded as a script and played back headless: the same final picture,
// pixel for pixel, and the same printed bytes, byte for byte. The window runs on SDL's dummy
// drivers and on virtual time that the test moves on as a user's pauses would; `zol print`
// reaches it through its socket from a thread, as from another program.
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "desktop/screen/png.h"
#include "frontends/print_client/print_command.h"
#include "frontends/script/form_view.h"
#include "frontends/script/recorder.h"
#include "frontends/script/runner.h"
#include "frontends/sdl/interactive.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

using test_support::read_file;

// Holds one session and one window at a time. A test may close both and open another pair in the
// same folder, which is how a recording or a script meets files that are already there.
class RecordReplay : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The process id keeps test processes that run side by side out of each other's folders.
        dir = fs::path(::testing::TempDir()) / ("zol_record_" + std::to_string(getpid()));
        fs::remove_all(dir);
        for (const char* sub : {"drive", "run", "replay"}) fs::create_directories(dir / sub);
        // A runtime folder has to belong to its user alone (mode 0700), while create_directories
        // leaves the mode to the umask.
        fs::permissions(dir / "run", fs::perms::owner_all, fs::perm_options::replace);
        // The environment is shared by the whole process, so the window and the client thread of
        // print_from_outside find the same runtime folder.
        setenv("XDG_RUNTIME_DIR", (dir / "run").c_str(), 1);
        // The text begins with "name" and holds that word once, so the printed copies can be told
        // apart by it later.
        std::ofstream(dir / "drive" / "TABS.TXT") << "name\tsize\nzol\t1\n";
        options.dos.drive_c = dir / "drive";
        // A fixed date and time make the run repeatable and give the recording's start line a
        // known text. Starting at 30 seconds past, the Clock reaches a new minute within the long
        // pause of the replay test.
        options.dos.start_date = machine::dos::DosDate{1988, 3, 14};
        options.dos.start_time = machine::dos::DosTime{9, 26, 30, 0};
        options.printers.ports[0].sink = {host::SinkSpec::Kind::file, (dir / "live.txt").string()};
    }
    // The window was opened on the session, so it has to go first.
    void TearDown() override {
        front.reset();
        session.reset();
        fs::remove_all(dir);
    }
    // Only opens the window: the caller still attaches a recorder or a script and then calls
    // start(). A failed ASSERT leaves just this helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE before they use the window.
    void open_window() {
        session = std::make_unique<session::Session>(options);
        std::string error;
        sdl::InteractiveOptions window;
        // At scale 1 a window position is a screen position, so the rectangles the desktop reports
        // serve directly as mouse positions.
        window.presenter.scale = 1;
        front = sdl::Interactive::open(*session, window, error);
        ASSERT_TRUE(front) << error;
    }
    void open_window(const fs::path& recording) {
        ASSERT_NO_FATAL_FAILURE(open_window());
        std::string error;
        auto recorder = script::Recorder::open(recording.string(), error);
        ASSERT_TRUE(recorder) << error;
        // The start line is written and the recorder handed over before start(), so the recording
        // covers the window from its first moment.
        recorder->begin(script::start_words(options));
        front->record(std::move(recorder));
        front->start();
    }
    // Each event is followed by a refresh, so its effect is on the desktop before the next step
    // looks at it.
    void handle(const SDL_Event& e) {
        front->handle(e);
        front->refresh();
    }
    void button(Uint32 type, int x, int y, int clicks = 1) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.clicks = static_cast<Uint8>(clicks);
        e.button.x = x, e.button.y = y;
        handle(e);
    }
    void click(int x, int y) {
        button(SDL_MOUSEBUTTONDOWN, x, y);
        button(SDL_MOUSEBUTTONUP, x, y);
    }
    void move(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x, e.motion.y = y;
        handle(e);
    }
    void type(SDL_Scancode key, uint16_t modifiers = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = key;
        e.key.keysym.mod = modifiers;
        handle(e);
    }
    // The user does nothing for `ms`: the loop sleeps as the window's would, turn by turn.
    void pause(uint64_t ms) {
        auto& time = session->machine().time();
        const uint64_t until = time.now_us() + ms * 1000;
        while (time.now_us() < until) {
            // At least 1 ms passes each turn, so the loop ends even when sleep_ms() is 0. The min
            // below stops exactly at the end: after pause(499), pause(1) lands on 500 ms, which
            // the play test relies on.
            const uint64_t sleep_us = std::max<uint64_t>(1000, uint64_t{front->sleep_ms()} * 1000);
            time.advance_to_us(std::min(until, time.now_us() + sleep_us));
            front->refresh();
        }
    }
    // Goes the way a user does, by mouse through the Desk menu, so the recording gets real moves
    // and clicks. Entries are compared whole, with the two blanks the menu puts before them.
    void choose(const std::string& entry) {
        auto& menu = session->desktop().menu_bar();
        const auto title = menu.desk_title();
        click(title.x + 4, title.y + 4);
        const auto lines = menu.lines();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i] != "  " + entry) continue;
            const auto line = menu.line(i);
            move(line.x + 10, line.y + 4);  // the highlight follows the pointer
            click(line.x + 10, line.y + 8);
        }
    }
    desktop::Rect object(const std::string& window, int number) {
        const auto w = script::find_window(session->desktop(), window);
        EXPECT_TRUE(w && w->tree) << window;
        return script::form_objects(session->desktop().memory(), *w->tree).at(number).rect;
    }
    // Plays a script given as text. The script is attached before start(), and the lines ahead of
    // its first wait have already run when this returns.
    void open_playing(const std::string& text) {
        ASSERT_NO_FATAL_FAILURE(open_window());
        script::LoadedScript script;
        std::ostringstream errors;
        ASSERT_EQ(script::load_script_text("played.zol", text, errors, script), 0) << errors.str();
        front->play(std::move(script));
        front->start();
    }
    std::string calculator_shows() {
        const auto w = script::find_window(session->desktop(), "Calculator");
        if (!w || !w->tree) return "(closed)";
        // Object 1 of the form is the display. Its number is padded with blanks on the left, which
        // are cut off, so tests compare just "7" or "36".
        const std::string text =
            script::form_objects(session->desktop().memory(), *w->tree)[1].text;
        return text.substr(text.find_first_not_of(' '));
    }
    // `zol print` from another program, while the window goes on serving.
    void print_from_outside(const std::string& file, int copies) {
        print_service::PrintArgs args;
        args.id = "record-replay";
        args.file = file;
        args.copies = copies;
        int code = -1;
        std::string message;
        // The request waits for the window's answer, and the window is served by this thread, so
        // the client needs one of its own.
        std::thread client([&] {
            code = print_client::request_print(args, print_service::default_socket_path(), 5000,
                                               message);
        });
        for (int turns = 0; code < 0 && turns < 5000; ++turns) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) front->handle(e);
            front->refresh();
            usleep(1000);  // a real client on a real socket: bounded by the turns
        }
        // The client writes to locals of this method, and destroying a thread that was not joined
        // ends the program, so the join comes before the ASSERT, which may return.
        client.join();
        ASSERT_EQ(code, 0) << message;
    }

    fs::path dir;
    session::SessionOptions options;
    std::unique_ptr<session::Session> session;
    std::unique_ptr<sdl::Interactive> front;
};

TEST_F(RecordReplay, TheReplayShowsTheSameScreenAndPrintsTheSameBytes) {
    const fs::path recording = dir / "session.zol";
    open_window(recording);
    choose("Calculator");
    pause(700);
    // Computes 12 * 3. The keypad's times key is the one looked for in the recording, as keycode
    // 0x372A.
    for (const SDL_Scancode key : {SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_2, SDL_SCANCODE_KP_MULTIPLY,
                                   SDL_SCANCODE_KP_3, SDL_SCANCODE_EQUALS}) {
        type(key);
        pause(130);
    }
    pause(1500);
    choose("Clock");
    // The rectangle is read from the open form, so the click meets the field wherever the Clock's
    // window lies; the keys 1 and 0 then go there.
    const desktop::Rect hour = object("Clock", 5);
    click(hour.x + hour.w / 2, hour.y + hour.h / 2);
    type(SDL_SCANCODE_1);
    type(SDL_SCANCODE_0);
    pause(2000);
    print_from_outside("C:\\TABS.TXT", 2);
    choose("Print Spooler");
    pause(75'000);  // a minute goes by on the Clock while the jobs print
    // This picture, session-1.png beside the recording, is what the replayed screens are compared
    // with.
    type(SDL_SCANCODE_F12);
    pause(250);
    // The recording is finished and both objects are gone before the files are read and the
    // replays build sessions of their own.
    front->finish();
    front.reset();
    session.reset();

    const std::string script = read_file(recording);
    // A leading line break in the text sought ties it to the start of a script line.
    for (const char* line :
         {"# recorded by zol " ZOL_VERSION, "start --date 3/14/1988 --time 09:26:30", "\nmove ",
          "\nclick ", "\nkeycode 0x372A", "\nwait 130ms\n", "\nprint C:\\TABS.TXT --copies 2\n",
          "\nscreenshot session-1.png\n"})
        EXPECT_THAT(script, HasSubstr(line));
    const std::string live_printed = read_file(dir / "live.txt");
    // The first "name" stands at the very start of the output; a last one found elsewhere proves
    // that a second copy followed.
    ASSERT_EQ(live_printed.find("name"), 0u);
    ASSERT_NE(live_printed.rfind("name"), 0u) << "two copies";

    // Headless, on virtual time, with a printer and drive of its own, played from another
    // folder: the screenshots go beside the script, never over the recorded ones.
    session::SessionOptions replay;
    // No date or time is set here: they have to come from the recording's start line.
    replay.dos.drive_c = dir / "drive";
    replay.printers.ports[0].sink = {host::SinkSpec::Kind::file, (dir / "replay.txt").string()};
    const session::GivenOptions given{session::Word::drive, session::Word::lpt1};
    // Runs a script with another current folder and returns its exit code and error text. Empty
    // shots means that pictures go beside the script. The current folder belongs to the whole
    // process, so it is put back before returning.
    const auto play = [&](const fs::path& script, const fs::path& shots) {
        const fs::path here = fs::current_path();
        fs::current_path(dir / "replay");
        std::ostringstream out, err;
        const int code = script::run_script_file(script.string(), replay, out, err, given, shots);
        fs::current_path(here);
        return std::make_pair(code, err.str());
    };
    const std::string live_shot = read_file(dir / "session-1.png");
    // Played in place, the script's screenshot would land on the recorded session-1.png, so the
    // run must fail with code 1 and leave that file as it was.
    const auto beside_live = play(recording, {});
    EXPECT_EQ(beside_live.first, 1);
    EXPECT_THAT(beside_live.second, HasSubstr("is not a screenshot of this run"));
    EXPECT_EQ(read_file(dir / "session-1.png"), live_shot) << "the recorded picture is kept";
    // Removed so that the bytes compared next come from the next run alone.
    fs::remove(dir / "replay.txt");

    // The recording moved to another folder is played from the same place as before.
    fs::create_directories(dir / "moved");
    // Just the script is copied, not its picture, so the name session-1.png is free in the new
    // folder.
    fs::copy_file(recording, dir / "moved" / "session.zol");
    const auto moved = play(dir / "moved" / "session.zol", {});
    ASSERT_EQ(moved.first, 0) << moved.second;
    EXPECT_TRUE(fs::is_empty(dir / "replay")) << "nothing in the folder it was played from";
    EXPECT_EQ(read_file(dir / "replay.txt"), live_printed);
    fs::remove(dir / "replay.txt");
    // Into a folder of the user's choosing.
    const auto chosen = play(recording, dir / "replay");
    ASSERT_EQ(chosen.first, 0) << chosen.second;

    const auto live = desktop::read_png((dir / "session-1.png").string());
    ASSERT_TRUE(live.error.empty()) << live.error;
    // Decoded pixels are compared, not file bytes, so the PNG encoding plays no part. Read errors
    // are checked first, as two unreadable pictures could otherwise count as equal.
    for (const fs::path& shot :
         {dir / "moved" / "session-1.png", dir / "replay" / "session-1.png"}) {
        const auto played = desktop::read_png(shot.string());
        ASSERT_TRUE(played.error.empty()) << played.error;
        EXPECT_TRUE(live.pixels == played.pixels) << "the final screens differ: " << shot;
    }
    EXPECT_EQ(read_file(dir / "replay.txt"), live_printed);
}

// F12 while recording writes beside the recording, past the pictures already there, and
// under a name the replay's screenshot line takes.
TEST_F(RecordReplay, F12BesideARecordingNeverReplacesAPictureThere) {
    // Takes the first number, so F12 has to go on to day-2.png, and the script line must name that
    // same file.
    std::ofstream(dir / "day-1.png") << "an earlier session's";
    open_window(dir / "day.zol");
    type(SDL_SCANCODE_F12);
    front->finish();
    EXPECT_EQ(read_file(dir / "day-1.png"), "an earlier session's");
    EXPECT_TRUE(desktop::read_png((dir / "day-2.png").string()).error.empty());
    EXPECT_THAT(read_file(dir / "day.zol"), HasSubstr("\nscreenshot day-2.png\n"));
    // The window goes before the session here too: open_window replaces the session first, which
    // would leave the old window on a session that is gone.
    front.reset();
    session.reset();

    open_window(dir / ".hidden.zol");  // a name no screenshot line takes
    type(SDL_SCANCODE_F12);
    front->finish();
    // The pictures are then named "screenshot" instead of after the recording, and the numbers
    // start at 1.
    EXPECT_THAT(read_file(dir / ".hidden.zol"), HasSubstr("\nscreenshot screenshot-1.png\n"));
}

// Played in the window, a script's screenshots go where the headless runner puts them.
TEST_F(RecordReplay, PlayedInTheWindowTheScreenshotsGoBesideTheScriptOrIntoShots) {
    fs::create_directories(dir / "rec");
    std::ofstream(dir / "rec" / "p.zol") << "menu Calculator\nscreenshot calc.png\n";
    // An empty path stands for the default, beside the script; the second round names a folder.
    // The choice is made when the script is loaded, before a window exists.
    for (const fs::path& shots : {fs::path(), dir / "replay"}) {
        script::LoadedScript script;
        std::ostringstream errors;
        ASSERT_EQ(script::load_script((dir / "rec" / "p.zol").string(), errors, script, shots), 0)
            << errors.str();
        ASSERT_NO_FATAL_FAILURE(open_window());
        front->play(std::move(script));
        front->start();
        pause(100);
        EXPECT_FALSE(front->playing());
        const fs::path written = (shots.empty() ? dir / "rec" : shots) / "calc.png";
        EXPECT_TRUE(desktop::read_png(written.string()).error.empty()) << written;
        front.reset();
        session.reset();
    }
    EXPECT_FALSE(fs::exists("calc.png")) << "nothing in the current folder";
}

TEST_F(RecordReplay, PlayedInTheWindowEachLineComesInItsTimeAndTheUserCannotDisturbIt) {
    // The sum 7+1 gives 8, so the expectation of 9 fails on purpose, to show what a failure does
    // to the play.
    open_playing("menu Calculator\nkey 7\nwait 500ms\nkey +1=\nexpect text Calculator 1 \"9\"\n");
    EXPECT_EQ(calculator_shows(), "7");
    EXPECT_TRUE(front->playing());
    EXPECT_LE(front->sleep_ms(), 500u) << "the loop wakes for the next line";
    // Had this key been taken, the display would show 79 after the pause instead of 7.
    type(SDL_SCANCODE_KP_9);  // the user's keys are not taken while it plays
    // One millisecond short of the script's wait: the next line must not come early, and the
    // pause(1) after it must bring it.
    pause(499);
    EXPECT_EQ(calculator_shows(), "7");
    pause(1);
    EXPECT_EQ(calculator_shows(), "8");
    EXPECT_FALSE(front->playing()) << "a failed expectation ends the play";
    type(SDL_SCANCODE_KP_4);
    EXPECT_EQ(calculator_shows(), "4") << "and the session goes on";
}

TEST_F(RecordReplay, EscapeStopsThePlay) {
    open_playing("menu Calculator\nwait 1s\nkey 5\n");
    type(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(front->playing());
    // Well past the script's wait of 1 s, so a play that was still alive would have typed its 5 by
    // now.
    pause(2000);
    EXPECT_EQ(calculator_shows(), "0");
    type(SDL_SCANCODE_KP_4);
    EXPECT_EQ(calculator_shows(), "4");
}

TEST_F(RecordReplay, ARecordingThatCannotBeWrittenIsReportedAndTheSessionGoesOn) {
    std::string error;
    // The folder does not exist, so opening itself fails: no recorder is returned, and the reason
    // is in error.
    EXPECT_FALSE(script::Recorder::open((dir / "no" / "such" / "folder.zol").string(), error));
    EXPECT_THAT(error, HasSubstr("cannot write the recording"));

    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to fill";
    open_window("/dev/full");  // opens, and every write fails
    ASSERT_TRUE(front->recording());
    choose("Calculator");
    // Written text may sit in a buffer, so the full device can go unnoticed until a flush; this
    // forces the failure to show now.
    front->flush_recording();
    EXPECT_FALSE(front->recording()) << "recording stopped";
    type(SDL_SCANCODE_KP_7);
    EXPECT_EQ(calculator_shows(), "7") << "the session goes on";
}

}  // namespace
