// The desktop with the real accessory, driven through the test driver: the messages the
// desktop generates for menu choices, clicks on lower windows, closers and movers, and what
// the accessory makes of them.
#include <gmock/gmock.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "desktop/dialogs/alert.h"
#include "desktop/screen/screen_painter.h"
#include "frontends/script/driver.h"
#include "tests/support/temp_folder.h"

namespace script {
namespace {

using ::testing::HasSubstr;

// Runs a whole session with the accessory in it, drives it with menu choices, clicks, keys and
// simulated time, and checks the results in window data, screen pixels and transcript lines. The
// fixture gives each test a fresh, started session and collects every echoed line. Tests that care
// only about later events note the transcript's size first and count from there. The two suites at
// the end build their own sessions, because the clock, the drive and the printer sink are options
// given at construction.
class DriverTest : public ::testing::Test {
  protected:
    // The order of these members matters: the driver is built on the session and its callback
    // appends to the transcript, so both must be constructed before it and destroyed after it.
    session::Session session;
    std::vector<std::string> transcript;  // every line, as the driver echoes them
    Driver driver{session, [this](const std::string& line) { transcript.push_back(line); }};
    void SetUp() override { driver.start(); }

    // A missing window is recorded as a failure but the test goes on with an empty WindowInfo,
    // since a fatal assertion cannot be used in a function that returns a value.
    WindowInfo window(std::string_view name) {
        auto w = driver.window(name);
        EXPECT_TRUE(w) << name;
        return w.value_or(WindowInfo{});
    }
    // Transcript lines from `from` on that hold `text`.
    int lines_with(std::string_view text, std::size_t from = 0) {
        int n = 0;
        const auto& t = transcript;
        // Adds one for each line that holds the text, however often the text occurs in it.
        for (std::size_t i = from; i < t.size(); ++i) n += t[i].find(text) != std::string::npos;
        return n;
    }
    // The grid rule for a window's x: a remainder of 0 to 3 goes down to the multiple of 16, and 4
    // to 15 goes up, because those have bit 2 or 3 set. So 115 becomes 112 and 116 becomes 128.
    static int16_t align_x16(int v) {
        return static_cast<int16_t>((v & 0xfff0) + ((v & 0x0c) ? 16 : 0));
    }
};

TEST_F(DriverTest, AMenuChoiceOpensTheToolsWindowOnTopOnTheGrid) {
    ASSERT_TRUE(driver.menu("Calculator").ok);
    const WindowInfo w = window("Calculator");
    EXPECT_TRUE(w.open);
    EXPECT_EQ(w.outer.x % 16, 0);
    EXPECT_EQ(session.desktop().windows().top(), w.handle);
    ASSERT_TRUE(w.tree) << "the form on the work area is known";
    // The whole work area was asked to be redrawn.
    char redraw[96];
    // The rectangle is taken from the window itself, so a redraw of only part of the work area
    // would not match this text.
    std::snprintf(redraw, sizeof redraw, ": 20 0 0 %d %d %d %d %d", w.handle, w.work.x, w.work.y,
                  w.work.w, w.work.h);
    EXPECT_EQ(lines_with(redraw), 1);
    EXPECT_TRUE(driver.expect_seen("message 40").ok);
    EXPECT_TRUE(driver.expect_seen("accessory sees message 20").ok);
    EXPECT_FALSE(driver.menu("Calendar").ok);
}

// The first click yields message 21 and nothing else for the accessory; only a second click at the
// same point gets through as a click.
TEST_F(DriverTest, AClickOnALowerWindowTopsItAndIsNoClick) {
    driver.menu("Calculator");
    driver.menu("Clock");
    const WindowInfo calc = window("Calculator");
    // The Clock was opened last and must be on top here, otherwise the first click would already
    // belong to the Calculator.
    ASSERT_NE(session.desktop().windows().top(), calc.handle);
    const std::size_t from = transcript.size();
    ASSERT_TRUE(
        driver.click(static_cast<int16_t>(calc.work.x + 2), static_cast<int16_t>(calc.work.y + 2))
            .ok);
    EXPECT_EQ(lines_with(": 21 0 0 " + std::to_string(calc.handle), from), 1);
    EXPECT_EQ(lines_with("sees click", from), 0);
    EXPECT_TRUE(driver.expect_top("Calculator").ok);
    // Now on top, the same click is the accessory's.
    driver.click(static_cast<int16_t>(calc.work.x + 2), static_cast<int16_t>(calc.work.y + 2));
    // Still counted from before the first click, so exactly one line means that only the second
    // click arrived.
    EXPECT_EQ(lines_with("sees click", from), 1);
}

TEST_F(DriverTest, TheCloserClosesTheWindowAndGivesTheHandleBack) {
    driver.menu("Clock");
    const WindowInfo clock = window("Clock");
    driver.click(static_cast<int16_t>(clock.outer.x + 5), static_cast<int16_t>(clock.outer.y + 5));
    EXPECT_TRUE(driver.expect_seen("message 22").ok);
    EXPECT_TRUE(driver.expect_window("Clock", false).ok);
    // Closing alone would leave the handle known to the window manager; a null result shows that
    // it was deleted too.
    EXPECT_EQ(session.desktop().windows().find(clock.handle), nullptr) << "deleted";
    EXPECT_TRUE(driver.expect_top("none").ok);
    // It opens again where it was.
    driver.menu("Clock");
    // Only the place is compared, since the handle was given back and the new window need not have
    // the same one.
    EXPECT_EQ(window("Clock").outer, clock.outer);
}

TEST_F(DriverTest, DraggingTheMoverMovesTheWindowOntoTheGrid) {
    driver.menu("Calculator");
    const WindowInfo before = window("Calculator");
    // Grabs the title row 60 pixels in, well to the right of the closer, which answers a click 5
    // pixels in.
    const int16_t x = static_cast<int16_t>(before.outer.x + 60),
                  y = static_cast<int16_t>(before.outer.y + 8);
    ASSERT_TRUE(driver.drag(x, y, static_cast<int16_t>(x + 37), static_cast<int16_t>(y + 30)).ok);
    EXPECT_TRUE(driver.expect_seen("message 28").ok);
    const WindowInfo after = window("Calculator");
    // Windows start on a multiple of 16, and 37 is 32 + 5, so the remainder 5 rounds up and the
    // window lands 48 pixels to the right. The vertical move of 30 is not rounded.
    EXPECT_EQ(after.outer.x, align_x16(before.outer.x + 37));
    EXPECT_EQ(after.outer.y, before.outer.y + 30);
    EXPECT_EQ(after.outer.w, before.outer.w);
    EXPECT_TRUE(after.tree) << "the form followed the window";
    EXPECT_TRUE(driver.expect_seen("accessory sees message 20").ok) << "and was redrawn";
    EXPECT_TRUE(driver.expect_faults(0).ok) << driver.expect_faults(0).error;
}

TEST_F(DriverTest, TheDragOutlineFollowsThePointerWhileTheButtonIsHeld) {
    driver.menu("Calculator");
    const WindowInfo before = window("Calculator");
    auto& screen = session.desktop().display().screen();
    // A copy of the pixels, while screen is a reference to the live display. Every later check
    // compares the live pixels with this picture.
    const std::vector<uint8_t> still = screen.pixels();
    const int16_t x = static_cast<int16_t>(before.outer.x + 60),
                  y = static_cast<int16_t>(before.outer.y + 8);
    // The outline of the window where it would land: its top left pixel is inverted.
    const auto outlined = [&](int dx, int dy) {
        const int px = before.outer.x + dx, py = before.outer.y + dy;
        // Pixels are stored row by row, one byte each, so the index is the row times the screen
        // width plus the column.
        const std::size_t at = static_cast<std::size_t>(py) * desktop::SCREEN_WIDTH + px;
        return screen.pixels()[at] != still[at];
    };
    ASSERT_TRUE(driver.press(x, y).ok);
    EXPECT_EQ(screen.pixels(), still) << "no outline before the pointer moves";
    struct Step {
        int dx, dy;
    };
    // The offsets are measured from the point of the press, not from the previous step. The
    // outline follows them exactly, without the grid's rounding.
    for (const Step s : {Step{40, 30}, Step{-20, 50}, Step{100, 10}}) {
        ASSERT_TRUE(driver.move(static_cast<int16_t>(x + s.dx), static_cast<int16_t>(y + s.dy)).ok);
        EXPECT_TRUE(outlined(s.dx, s.dy)) << s.dx << "," << s.dy;
        // The opposite corner: the last pixel lies at width - 1 and height - 1 from the first.
        EXPECT_TRUE(outlined(s.dx + before.outer.w - 1, s.dy + before.outer.h - 1));
        EXPECT_EQ(window("Calculator").outer, before.outer) << "the window waits for the release";
    }
    // Checked after the third step, so the pixel inverted by the first step must have been
    // restored on the way.
    EXPECT_FALSE(outlined(40, 30)) << "the earlier outline is gone";
    ASSERT_TRUE(driver.release(static_cast<int16_t>(x + 100), static_cast<int16_t>(y + 10)).ok);
    const WindowInfo after = window("Calculator");
    // The release applies the grid: 100 is 96 + 4, and the remainder 4 rounds up, so the window
    // moves 112 pixels although the outline stood at 100.
    EXPECT_EQ(after.outer.x, align_x16(before.outer.x + 100));
    EXPECT_EQ(after.outer.y, before.outer.y + 10);
    // Nothing of the outline stays: the screen is what a fresh painting of it would be.
    const std::vector<uint8_t> moved = screen.pixels();
    // The copy above has to be taken before this repaint, or the comparison would set the screen
    // against itself.
    desktop::ScreenPainter(session.desktop()).repaint_all();
    driver.wait_ms(10);
    EXPECT_EQ(screen.pixels(), moved);
}

TEST_F(DriverTest, AboutShowsTheDesktopsAlertAndTheAccessoryWaitsMeanwhile) {
    driver.menu("Clock");
    auto& desk = session.desktop();
    const desktop::Rect title = desk.menu_bar().desk_title();
    const desktop::Rect about = desk.menu_bar().line(0);
    driver.click(static_cast<int16_t>(title.x + 4), static_cast<int16_t>(title.y + 4));
    driver.click(static_cast<int16_t>(about.x + 8), static_cast<int16_t>(about.y + 8));
    ASSERT_TRUE(desk.input().own_dialog_open());
    // The cast gives null for an empty dialog as well as for one of another type, so the assertion
    // after it covers both.
    const auto* alert = dynamic_cast<const desktop::Alert*>(desk.display().dialog.get());
    ASSERT_NE(alert, nullptr);
    std::string all;
    for (const auto& l : alert->text().lines) all += l + "\n";
    EXPECT_THAT(all, HasSubstr("ZOL desktop " ZOL_VERSION));
    EXPECT_THAT(all, HasSubstr("Licence"));
    EXPECT_TRUE(driver.expect_seen("desktop: about: ZOL desktop").ok);
    // The accessory is not resumed while the alert is up, not even by its minute.
    EXPECT_FALSE(session.scheduler().guest_ready());
    EXPECT_FALSE(session.scheduler().guest_deadline_us().has_value());
    const std::size_t seen = transcript.size();
    // More than a minute, so that a minute's tick falls due while the alert is up.
    driver.wait_ms(61'000);
    EXPECT_EQ(lines_with("accessory sees", seen), 0);
    // Keys go to the alert: Return answers it and the screen comes back.
    driver.key("\r");
    EXPECT_FALSE(desk.input().own_dialog_open());
    EXPECT_EQ(desk.display().dialog, nullptr);
    driver.wait_ms(10);
    // The count from the same starting point was zero just before Return, so these lines can only
    // have come after the alert was answered.
    EXPECT_GT(lines_with("accessory sees", seen), 0) << "the accessory goes on";
    EXPECT_TRUE(driver.expect_faults(0).ok);
}

TEST_F(DriverTest, ChoosingAnOpenButCoveredToolTopsTheSameWindow) {
    driver.menu("Calculator");
    const int16_t handle = window("Calculator").handle;
    driver.menu("Print Spooler");
    EXPECT_TRUE(driver.expect_top("Print Spooler").ok);
    driver.menu("Calculator");
    EXPECT_TRUE(driver.expect_top("Calculator").ok);
    // The same handle shows that the window was brought up again, not deleted and created anew.
    EXPECT_EQ(window("Calculator").handle, handle);
}

TEST_F(DriverTest, ClosingTheAccessoriesClosesEveryToolWindow) {
    driver.menu("Calculator");
    driver.menu("Clock");
    const desktop::Rect where = window("Calculator").outer;
    ASSERT_TRUE(driver.close_accessories().ok);
    EXPECT_TRUE(driver.expect_window("Calculator", false).ok);
    EXPECT_TRUE(driver.expect_window("Clock", false).ok);
    // Three lines with only two windows open: the number of these messages does not follow the
    // number of open windows.
    EXPECT_EQ(lines_with("accessory sees message 41"), 3);
    driver.menu("Calculator");
    // The place outlives the closing, so the tool opens again where it stood.
    EXPECT_EQ(window("Calculator").outer, where);
}

TEST_F(DriverTest, KeysGoToTheApplicationOnTop) {
    driver.menu("Clock");
    auto& desk = session.desktop();
    desktop::Application& other = desk.add_host_application("other");
    // The window belongs to the host application, so once it is opened on top, keys go to that
    // application's input queue and not to the accessory.
    const int16_t h = desk.windows().create(other.id, 0x0B, {});
    desk.change_windows(
        [&](desktop::WindowManager& m) {
            return m.open(h, {300, 200, 200, 100});
        },
        h);
    const std::size_t from = transcript.size();
    driver.key("5");
    EXPECT_EQ(lines_with("accessory sees key", from), 0);
    ASSERT_EQ(other.input.size(), 1u);
    // The high byte is the keyboard's scan code for the key, 06, and the low byte is the character
    // '5', 35 in hex.
    EXPECT_EQ(other.input.front().key, 0x0635);
    // With this window closed the Clock is on top again, and the same key now reaches the
    // accessory.
    desk.change_windows([&](desktop::WindowManager& m) { return m.close(h); });
    driver.key("5");
    EXPECT_EQ(lines_with("accessory sees key 0x0635", from), 1);
}

TEST_F(DriverTest, ClickingAnObjectAimsAtItsCentre) {
    EXPECT_FALSE(driver.click_object("Calculator", 7).ok) << "no such window yet";
    driver.menu("Calculator");
    std::string shown;
    ASSERT_TRUE(driver.show("Calculator", shown).ok);
    EXPECT_THAT(shown, HasSubstr("window \"Calculator\" open"));
    const std::size_t from = transcript.size();
    ASSERT_TRUE(driver.click_object("Calculator", 0).ok);
    const WindowInfo w = window("Calculator");
    // Object 0 covers the whole work area, so its centre is the work area's, with halves rounded
    // down by integer division.
    EXPECT_EQ(lines_with("sees click " + std::to_string(w.work.x + w.work.w / 2) + "," +
                             std::to_string(w.work.y + w.work.h / 2),
                         from),
              1);
    const Outcome missing = driver.click_object("Calculator", 999);
    EXPECT_FALSE(missing.ok);
    EXPECT_THAT(missing.error, HasSubstr("no object 999"));
}

// Each call here is meant to fail. What counts is that the error names what was found, so that a
// failing script can be understood from its message.
TEST_F(DriverTest, ExpectationsSayWhatTheyFound) {
    driver.menu("Clock");
    const Outcome top = driver.expect_top("Calculator");
    EXPECT_FALSE(top.ok);
    EXPECT_THAT(top.error, HasSubstr("but it is \"Clock\""));
    const Outcome open = driver.expect_window("Calculator", true);
    EXPECT_THAT(open.error, HasSubstr("not there"));
    const Outcome text = driver.expect_text("Clock", 0, "never");
    EXPECT_FALSE(text.ok);
    EXPECT_THAT(text.error, HasSubstr("reads \"\""));
    const Outcome rect = driver.expect_rect("Clock", {1, 2, 3, 4});
    EXPECT_THAT(rect.error, HasSubstr("but it is at"));
    EXPECT_FALSE(driver.expect_seen("no such line").ok);
    EXPECT_FALSE(driver.expect_faults(5).ok);
    EXPECT_FALSE(driver.click(700, 10).ok);
}

TEST_F(DriverTest, AScreenshotIsAPngFileInTheShotFolder) {
    driver.menu("Calculator");
    const test_support::TempFolder temp;
    const std::filesystem::path& folder = temp.path();
    driver.set_shot_folder(folder);
    const Outcome r = driver.screenshot("calculator.png");
    ASSERT_TRUE(r.ok) << r.error;
    std::ifstream file(folder / "calculator.png", std::ios::binary);
    // Zeroed first, so a short or missing file fails the comparison instead of reading unset
    // bytes.
    char signature[8] = {};
    file.read(signature, 8);
    // A PNG file begins with one non-text byte followed by the letters PNG, hence the offset of 1.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    // A full path is refused even though it points into the shot folder.
    EXPECT_FALSE(driver.screenshot((folder / "elsewhere.png").string()).ok) << "a plain name only";
}

// The transcript goes to the echo whole; `expect seen` keeps only a bounded tail of what it
// has not matched yet, and says when it could not look further back.
TEST_F(DriverTest, ExpectSeenLooksAtABoundedTailOfTheTranscript) {
    auto& desk = session.desktop();
    desk.say("early marker");
    const std::size_t from = transcript.size();
    // The bound is inclusive, so one line more than the tail holds is said. That pushes out both
    // the marker and filler 0, and leaves filler 1 as the oldest line still kept.
    for (std::size_t i = 0; i <= Driver::SEEN_LINES_KEPT; ++i)
        desk.say("filler " + std::to_string(i));
    EXPECT_EQ(transcript.size() - from, Driver::SEEN_LINES_KEPT + 1) << "the echo has every line";
    const Outcome early = driver.expect_seen("early marker");
    EXPECT_FALSE(early.ok);
    EXPECT_THAT(early.error, HasSubstr("2 before them were not looked at"));
    // The failed search above used nothing up, so the oldest kept line can still be matched. Each
    // match then moves the starting point past the line it found, and the next one reaches the
    // end.
    EXPECT_TRUE(driver.expect_seen("filler 1").ok);
    EXPECT_TRUE(driver.expect_seen("filler " + std::to_string(Driver::SEEN_LINES_KEPT)).ok);
    EXPECT_FALSE(driver.expect_seen("filler").ok) << "nothing after the last match";
}

TEST_F(DriverTest, DateAndTimeGoToDos) {
    EXPECT_TRUE(driver.date(2, 29, 2024).ok);
    EXPECT_TRUE(driver.time(23, 59, 30).ok);
    EXPECT_FALSE(driver.date(2, 30, 2023).ok) << "DOS refuses it";
    EXPECT_FALSE(driver.date(13, 1, 2024).ok);
    EXPECT_FALSE(driver.time(24, 0, 0).ok);
    // The refused dates left the last good one in place. The clock was set 30 seconds before
    // midnight, so simulated time passing here could turn the date to 1 March.
    EXPECT_EQ(session.dos().clock().date(), (machine::dos::DosDate{2024, 2, 29}));
}

}  // namespace
}  // namespace script

namespace script {
namespace {

TEST(DriverWait, AWaitEndsWithTheScreenFree) {
    session::SessionOptions options;
    options.dos.start_date = machine::dos::DosDate{2024, 6, 1};
    // Starting exactly on a minute fixes when the tick comes and makes 01 the minute shown after
    // it.
    options.dos.start_time = machine::dos::DosTime{12, 0, 0, 0};
    session::Session session(options);
    Driver driver(session);
    driver.start();
    driver.menu("Clock");
    // The minute's tick comes at 60 s; with its window open the Clock holds the screen for
    // half a second from then.
    const uint64_t start = session.machine().time().now_us();
    // Ends 100 ms into the half second during which the screen is held, so the driver has to run
    // on until about 60.5 s. A wait that stopped on time would leave the screen held and fail the
    // next two checks.
    driver.wait_ms(60'100);
    EXPECT_FALSE(session.desktop().screen_held());
    EXPECT_GE(session.machine().time().now_us() - start, 60'500'000u);
    EXPECT_TRUE(driver.expect_text("Clock", 7, "01").ok)
        << driver.expect_text("Clock", 7, "01").error;
}

}  // namespace
}  // namespace script

namespace script {
namespace {

// A job's file that another gets to share its DOS name with (a host file equal but for case)
// while it prints: the spooler's next block is refused, and the transcript says why.
TEST(DriverDrive, AFileThatBecomesAmbiguousWhilePrintingIsRefusedWithTheReason) {
    const test_support::TempFolder temp;
    const std::filesystem::path& folder = temp.path();
    std::filesystem::create_directory(folder / "drive");
    // Far longer than one block of 2048 bytes, so the job is still under way when the second file
    // appears. The temporary stream closes at the end of the statement, which puts the whole text
    // on disk before the session starts.
    std::ofstream(folder / "drive" / "CASE.TXT") << std::string(20'000, 'x');
    session::SessionOptions options;
    options.dos.drive_c = folder / "drive";
    options.printers.ports[0].sink = {host::SinkSpec::Kind::file, (folder / "lpt1.prn").string()};
    {
        // The inner scope ends the session before the printed file is measured.
        session::Session session(options);
        std::vector<std::string> transcript;
        Driver driver(session, [&](const std::string& line) { transcript.push_back(line); });
        driver.start();
        ASSERT_TRUE(driver.print("C:\\CASE.TXT --raw").ok);
        // Has to come after the print request, so that the job starts while the name is still
        // unambiguous. It needs a host file system that tells case apart; elsewhere this would
        // overwrite the job's own file.
        std::ofstream(folder / "drive" / "case.txt") << "another file";
        driver.wait_ms(10'000);
        int said = 0;
        for (const auto& line : transcript)
            said += line.rfind("dos: C:\\CASE.TXT: CASE.TXT is ambiguous", 0) == 0;
        // At least one line, not exactly one, since the refusal may be reported again within the
        // ten seconds.
        EXPECT_GE(said, 1);
        // Characters the port has taken may still be held there, so they are written out before
        // the file's size is checked.
        session.printers().flush();
    }
    EXPECT_EQ(std::filesystem::file_size(folder / "lpt1.prn"), 2048u) << "the first block only";
    // The refused job must leave its source file in place.
    EXPECT_TRUE(std::filesystem::exists(folder / "drive" / "CASE.TXT"));
}

}  // namespace
}  // namespace script
