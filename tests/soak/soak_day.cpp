/*
 * Drives one simulated day of random use against the real tools and reports the first thing that
 * goes wrong. run() opens the tools, sets the alarm and queues jobs, then for each minute performs
 * a random number of step() calls, tidies up so the Clock is on top, waits until just after the
 * minute begins and calls check_minute(). Actions go through the script driver and are followed by
 * after_step(), while results are read both from the screen and directly from the tools' own
 * state. fail() throws nothing: it fills result_.failure, and the loops and longer methods test
 * failed() to stop early. The random choices come from one seeded generator, so the order of draws
 * is part of what a seed reproduces.
 */
#include "tests/soak/soak_day.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include "accessory/clock/clock.h"
#include "accessory/clock/clock_form.h"
#include "accessory/spooler/spooler.h"
#include "desktop/event_wait.h"
#include "desktop/windows/window_frame.h"
#include "frontends/print_service/print_requester.h"
#include "frontends/script/driver.h"
#include "frontends/script/form_view.h"
#include "tests/support/temp_folder.h"

namespace soak_test {

namespace {

namespace fs = std::filesystem;
using machine::dos::DosClock;

// These strings serve both as menu entries and as window names for the driver. The random picks
// use rand_below(3), so a tool added here is not chosen until those calls change too.
const char* const TOOLS[] = {"Calculator", "Clock", "Print Spooler"};
// What the random keys type: the Calculator's keys and letters, Return, Backspace, Escape,
// a blank, and control codes that name the Clock's objects.
constexpr char KEYS[] = "0123456789.+-*/=%\\cCmMeErRq \r\b\x1b\x03\x05\x07\x09\x0b\x0d\x0f\x12";
// While jobs print, the loop takes a full pass once in 16000 polls: the Clock may show a new
// minute up to about 4 s late, so each minute is checked 5 s after it began.
constexpr int64_t CHECK_AFTER_MINUTE_MS = 5000;
// Steps stop this long before a minute ends, so tidying up fits in before it.
constexpr int64_t QUIET_BEFORE_MINUTE_MS = 3000;

// Days since 1 January 1970 in the Gregorian calendar. The year is counted from March, so that a
// leap day falls at its end and doy needs no leap test. For 1 January 1980, y becomes 1979, era 4,
// yoe 379, doy 306 and doe 138732, which gives 584388 + 138732 - 719468 = 3652.
int64_t days_from_civil(int y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// DOS's date and time in hundredths of a second since 1980.
int64_t dos_centiseconds(const DosClock& clock) {
    // The date is part of the sum so that the value keeps rising past midnight; with the time
    // alone, the offset in check_minute() would jump by a whole day there.
    const auto d = clock.date();
    const auto t = clock.time();
    return (days_from_civil(d.year, d.month, d.day) - days_from_civil(1980, 1, 1)) * 8'640'000 +
           t.hour * 360'000 + t.minute * 6000 + t.second * 100 + t.hundredths;
}

// Gives the last two digits of a number that is not negative: 7 becomes " 7", or "07" with
// zero_fill, and 2027 would become "27".
std::string two_digits(int v, bool zero_fill) {
    std::string s(2, ' ');
    if (v >= 10 || zero_fill) s[0] = static_cast<char>('0' + v / 10 % 10);
    s[1] = static_cast<char>('0' + v % 10);
    return s;
}

// Control characters and bytes from 127 up become a hex code, so Escape reads as \x1b in the list
// of steps. The cast to unsigned char keeps a negative char from printing as a long sign-extended
// number.
std::string visible(char c) {
    if (c >= 32 && c < 127) return std::string(1, c);
    char code[8];
    std::snprintf(code, sizeof code, "\\x%02x", static_cast<unsigned char>(c));
    return code;
}

// Owns everything one day needs: the folder, the session and what is built on it, the generator
// and the result. It cannot be copied, because of its unique_ptr members, nor moved, because it
// declares a destructor, so the this captured by the driver's callback stays valid.
class Day {
  public:
    explicit Day(const SoakConfig& config);
    ~Day();
    SoakResult run();

  private:
    // The failure text doubles as the stop flag, so whatever is stored in it must not be empty.
    bool failed() const { return !result_.failure.empty(); }
    void fail(const std::string& what);
    // Draws from 0 to n - 1 inclusive. n must be at least 1, since with 0 the upper bound would
    // wrap round to the largest 64-bit value.
    uint64_t rand_below(uint64_t n) {
        return std::uniform_int_distribution<uint64_t>(0, n - 1)(rng_);
    }
    void note(std::string step);
    desktop::Desktop& desk() { return session_->desktop(); }
    int64_t ms_to_next_minute();
    int16_t window_handle(const char* name);
    bool clock_on_top();
    void touch_clock_at(int16_t x, int16_t y);
    void step(int64_t budget_ms);
    void after_step();
    void answer_dialogs();
    void send_print_request();
    void bring_on_screen(const char* tool);
    void close_desk_menu();
    void check_calculator();
    void tidy_before_minute();
    void check_minute();
    void see_to_printers();

    SoakConfig config_;
    std::mt19937 rng_;
    test_support::TempFolder temp_;
    // Initialised from temp_, so it has to stay declared after it.
    fs::path dir_ = temp_.path();
    std::unique_ptr<session::Session> session_;
    std::unique_ptr<script::Driver> driver_;
    std::unique_ptr<print_service::PrintRequester> requester_;
    std::vector<std::string> files_;
    std::deque<std::string> recent_;
    std::deque<std::string> last_lines_;  // of the transcript
    SoakResult result_;
    int64_t offset_cs_ = 0;       // DOS time minus machine time at the last minute checked
    bool clock_touched_ = false;  // input went to the Clock since then: it may have set DOS time
    uint64_t bells_ = 0;          // at the last minute checked
    std::array<int, 3> stuck_minutes_{};
};

// The order matters: the files must exist before the session mounts their folder as drive C, and
// the session must exist before the driver is built on it.
Day::Day(const SoakConfig& config) : config_(config), rng_(config.seed) {
    fs::create_directory(dir_ / "drive");
    std::string letter, tabs, longer;
    for (int i = 0; i < 20; ++i) letter += "Dear reader, line " + std::to_string(i) + ".\r\n";
    for (int i = 0; i < 40; ++i) tabs += "a\tbb\tccc\t" + std::to_string(i) + "\r\n";
    for (int i = 0; i < 200; ++i)
        longer += "\tparagraph " + std::to_string(i) + " of a long file\r\n";
    const std::pair<const char*, std::string> contents[] = {
        {"LETTER.TXT", letter}, {"TABS.TXT", tabs}, {"LONG.TXT", longer}, {"NOTE.DOC", "note\f"}};
    for (const auto& [file, text] : contents) {
        // The stream is a temporary and closes at the end of this statement, so the text is on
        // disk before DOS opens the file. Binary mode keeps each carriage return and line feed as
        // written.
        std::ofstream(dir_ / "drive" / file, std::ios::binary) << text;
        files_.push_back(std::string("C:\\") + file);
    }
    session::SessionOptions options;
    options.desktop.colour_planes = config.colour_planes;
    options.dos.drive_c = dir_ / "drive";
    // Starting at six in the morning on the last day of a year makes a full day cross midnight
    // into 1 January 2027, so day, month and year all have to roll over on the Clock's form.
    options.dos.start_date = machine::dos::DosDate{2026, 12, 31};
    options.dos.start_time = machine::dos::DosTime{6, 0, 0, 0};
    for (int n = 0; n < 3; ++n)
        options.printers.ports[n].sink = {
            host::SinkSpec::Kind::file, (dir_ / ("lpt" + std::to_string(n + 1) + ".prn")).string()};
    // The slow one, which also goes off line, runs out of paper (until the user sees to it),
    // times out and stays busy for a while during the day.
    auto& slow = options.printers.ports[0];
    slow.chars_per_second = 300;
    using machine::printer::Condition;
    constexpr uint64_t HOUR_US = 3'600'000'000;
    // Off line comes at two hours for 20 s and the time-out at nine hours for 5 s. The paper fault
    // at five hours has 0 as its last value and does not end by itself; see_to_printers() ends it.
    slow.faults = {{Condition::off_line, std::nullopt, 2 * HOUR_US, 20'000'000},
                   {Condition::paper_out, std::nullopt, 5 * HOUR_US, 0},
                   {Condition::time_out, std::nullopt, 9 * HOUR_US, 5'000'000},
                   {Condition::busy, 3000, std::nullopt, 2'000'000}};
    session_ = std::make_unique<session::Session>(std::move(options));
    desk().set_call_logging(false);
    // The callback keeps the last 12 transcript lines for fail() and counts answered dialogs by
    // the wording of the line. If the driver's wording changes, result_.dialogs stays at 0 and the
    // one-day test, which expects more than 0, fails.
    driver_ = std::make_unique<script::Driver>(*session_, [this](const std::string& line) {
        last_lines_.push_back(line);
        if (last_lines_.size() > 12) last_lines_.pop_front();
        if (line.starts_with("file selector answered") || line.starts_with("alert answered"))
            ++result_.dialogs;
    });
}

Day::~Day() {
    // The requester and the driver were built on the session and its desktop, so they go first and
    // the session last.
    requester_.reset();
    driver_.reset();
    session_.reset();
}

void Day::fail(const std::string& what) {
    // Only the first failure is kept, since later ones are often its consequences, and the steps
    // listed below must be those that led to it. Callers still have to return or test failed()
    // themselves.
    if (failed()) return;
    const auto d = session_->dos().clock().date();
    const auto t = session_->dos().clock().time();
    char when[96];
    std::snprintf(when, sizeof when,
                  "seed %u, DOS %d/%d/%d %02d:%02d:%02d, virtual %.3f s: ", config_.seed, d.month,
                  d.day, d.year, t.hour, t.minute, t.second,
                  static_cast<double>(session_->machine().time().now_us()) / 1e6);
    result_.failure = when + what + "\nthe steps before:";
    for (const auto& s : recent_) result_.failure += "\n  " + s;
    result_.failure += "\nthe windows, top " + std::to_string(desk().top_window()) + ":";
    for (const auto& w : script::titled_windows(desk()))
        result_.failure += "\n  " + std::to_string(w.handle) + " " + w.title +
                           (w.open ? " open at " : " closed at ") + std::to_string(w.outer.x) +
                           "," + std::to_string(w.outer.y) + " " + std::to_string(w.outer.w) + "x" +
                           std::to_string(w.outer.h);
    result_.failure += "\nthe transcript's last lines:";
    for (const auto& line : last_lines_) result_.failure += "\n  " + line;
}

// Steps are noted before they are carried out, so the last entry in a failure report is the one
// that was under way. Only the latest 16 are kept.
void Day::note(std::string step) {
    recent_.push_back(std::move(step));
    if (recent_.size() > 16) recent_.pop_front();
}

// Measured on DOS's clock, which the Clock tool can set, and not on the machine's. The result runs
// from 10 to 60000 and is never 0: 12.34 s into a minute gives 60000 - 12340 = 47660, and exactly
// on the minute gives a full 60000.
int64_t Day::ms_to_next_minute() {
    const auto t = session_->dos().clock().time();
    return 60'000 - (t.second * 1000 + t.hundredths * 10);
}

// 0 stands for a window that is missing or closed. clock_on_top() rules it out before comparing,
// so a desktop whose top window is 0 does not pass for the Clock being on top.
int16_t Day::window_handle(const char* name) {
    const auto w = driver_->window(name);
    return w && w->open ? w->handle : 0;
}

bool Day::clock_on_top() {
    const int16_t clock = window_handle("Clock");
    return clock != 0 && desk().top_window() == clock && !desk().input().modal_active();
}

// A click there reaches the Clock's form, and may set the DOS time (the am/pm field does).
void Day::touch_clock_at(int16_t x, int16_t y) {
    // Must be called before the click is sent, because the click can change which window is on
    // top. w may be read only after clock_on_top() has held, which implies that the window exists;
    // the right and bottom edges lie outside it.
    const auto w = driver_->window("Clock");
    if (clock_on_top() && x >= w->outer.x && y >= w->outer.y && x < w->outer.x + w->outer.w &&
        y < w->outer.y + w->outer.h)
        clock_touched_ = true;
}

// What the accessory's multi-event wait could take but has not: messages, keys, and presses
// of the buttons it waits for (a press of another button stays until the next wake, which
// drops it). None while it waits only for a time.
std::size_t unread_events(const desktop::Application& guest) {
    const desktop::PendingWait& wait = guest.wait;
    if (wait.kind != desktop::PendingWait::Kind::events) return 0;
    std::size_t unread = (wait.mask & desktop::EV_MESSAGE) ? guest.messages.size() : 0;
    for (const desktop::InputEvent& e : guest.input) {
        if (e.kind == desktop::InputEvent::Kind::key && (wait.mask & desktop::EV_KEY)) ++unread;
        if (e.kind == desktop::InputEvent::Kind::button && (wait.mask & desktop::EV_BUTTON) &&
            desktop::press_matches(wait.request, e))
            ++unread;
    }
    return unread;
}

// The checks between steps: no fault, the accessory waiting again with nothing left unread,
// the screen free, no DOS file left open.
void Day::after_step() {
    // Counts each action that is followed by these checks, including the tidying and the answers
    // to dialogs, so the total exceeds the number of random steps.
    ++result_.steps;
    driver_->wait_ms(0);  // lets a timed wait inside the screen bracket run out
    const auto& faults = session_->machine().faults().all();
    if (!faults.empty()) {
        std::string what = "the machine recorded faults:";
        for (const auto& f : faults) what += "\n  " + f.source + ": " + f.what;
        fail(what);
        return;
    }
    const desktop::Application* guest = desk().guest();
    if (guest == nullptr || !guest->wait.active()) {
        fail("the accessory did not reach its next wait");
        return;
    }
    // During a dialog or a mouse-following wait the accessory is in the middle of a pass and may
    // rightly hold the screen or have a file open, so the remaining checks apply only between
    // passes.
    if (desk().input().modal_active()) return;
    if (desk().screen_held()) {
        fail("the accessory holds the screen between passes");
    } else if (const std::size_t unread = unread_events(*guest); unread > 0) {
        fail("the accessory waits for events with " + std::to_string(unread) + " of them unread");
    } else if (session_->dos().open_files() != 0) {
        fail(std::to_string(session_->dos().open_files()) + " DOS files open between passes");
    }
}

void Day::answer_dialogs() {
    // Answering one dialog may bring up another, hence the loop; the limit of 20 turns an endless
    // chain into a failure instead of a hang.
    for (int tries = 0; tries < 20 && desk().input().modal_active() && !failed(); ++tries) {
        const auto& dialog = desk().display().dialog;
        if (!dialog) {  // following the mouse: a click ends it
            note("click to end a mouse-following wait");
            driver_->click(desk().input().mouse_x(), desk().input().mouse_y());
        } else {
            // Kept in a local because chosen points into it. Cancel is preferred, so that a random
            // day tends to back out of dialogs; without one the first control is clicked.
            const auto controls = dialog->controls();
            const desktop::DialogControl* chosen = controls.empty() ? nullptr : &controls[0];
            for (const auto& c : controls)
                if (c.label == "Cancel") chosen = &c;
            if (chosen == nullptr) {
                note("key Escape in a dialog without controls");
                driver_->key("\x1b");
            } else {
                note("dialog: click " + chosen->label);
                driver_->click(static_cast<int16_t>(chosen->rect.x + chosen->rect.w / 2),
                               static_cast<int16_t>(chosen->rect.y + chosen->rect.h / 2));
            }
        }
        after_step();
    }
    if (!failed() && desk().input().modal_active()) fail("a modal wait that no answer ends");
}

void Day::send_print_request() {
    if (!requester_) requester_ = std::make_unique<print_service::PrintRequester>(desk(), "soak");
    // With six jobs queued or eight requests unanswered, this minute's request is dropped, which
    // keeps a slow or stopped printer from piling up work without end.
    if (spool_count >= 6 || requester_->waiting() >= 8) return;
    print_service::PrintJob job;
    job.dos_path = files_[rand_below(files_.size())];
    job.printer = static_cast<int>(rand_below(3));
    job.copies = 1 + static_cast<int>(rand_below(2));
    job.raw = rand_below(4) == 0;
    note("print " + job.dos_path + " LPT" + std::to_string(job.printer + 1) + " x" +
         std::to_string(job.copies) + (job.raw ? " raw" : ""));
    const std::string error = requester_->send(job);
    if (!error.empty()) fail("the print request did not go out: " + error);
    ++result_.jobs_sent;
}

void Day::step(int64_t budget_ms) {
    // The bands below share out 100: 30 form clicks, 25 keys, 7 menu choices, 10 clicks anywhere,
    // 5 drags, 3 dialog answers and 20 waits. budget_ms limits only the waits and must be
    // positive.
    const uint64_t kind = rand_below(100);
    if (kind < 30) {  // a click on an object of a tool's form
        const char* tool = TOOLS[rand_below(3)];
        const auto w = driver_->window(tool);
        if (!w || !w->open || !w->tree) {
            note(std::string("menu ") + tool);
            driver_->menu(tool);
        } else {
            // k is drawn as an index into this list and then passed to click_object() as the
            // object's number, so the list has to hold the objects in tree order from 0.
            const auto objects = script::form_objects(desk().memory(), *w->tree);
            const int k = static_cast<int>(rand_below(objects.size()));
            const desktop::Rect r = objects[static_cast<std::size_t>(k)].rect;
            // Checked whichever tool was picked, because the Clock's window may lie over the other
            // tool's object and receive the click.
            touch_clock_at(static_cast<int16_t>(r.x + r.w / 2),
                           static_cast<int16_t>(r.y + r.h / 2));
            note(std::string("click ") + tool + " " + std::to_string(k));
            driver_->click_object(tool, k);
        }
    } else if (kind < 55) {
        // The 1 taken off leaves out the string's terminating zero.
        const char c = KEYS[rand_below(sizeof KEYS - 1)];
        // With the Clock on top a key may change the DOS time, so check_minute() must accept a new
        // offset. The flag is raised before the key goes out, since the key could also change what
        // is on top.
        if (clock_on_top()) clock_touched_ = true;
        note("key " + visible(c));
        driver_->key(std::string(1, c));
    } else if (kind < 62) {
        const char* tool = TOOLS[rand_below(3)];
        note(std::string("menu ") + tool);
        driver_->menu(tool);
    } else if (kind < 72) {  // anywhere: menu bar, frames, closers, background
        const auto x = static_cast<int16_t>(rand_below(desktop::SCREEN_WIDTH));
        const auto y = static_cast<int16_t>(rand_below(desktop::SCREEN_HEIGHT));
        const bool shift = rand_below(5) == 0, right = rand_below(8) == 0,
                   twice = rand_below(6) == 0;
        touch_clock_at(x, y);
        note("click " + std::to_string(x) + "," + std::to_string(y) + (shift ? " shift" : "") +
             (right ? " right" : "") + (twice ? " double" : ""));
        driver_->click(x, y, shift, right, twice);
    } else if (kind < 77) {
        // Each coordinate is drawn in a statement of its own. Inside one call's argument list the
        // order of the draws would be unspecified, and the same seed could give another drag.
        const auto x1 = static_cast<int16_t>(rand_below(desktop::SCREEN_WIDTH));
        const auto y1 = static_cast<int16_t>(rand_below(desktop::SCREEN_HEIGHT));
        const auto x2 = static_cast<int16_t>(rand_below(desktop::SCREEN_WIDTH));
        const auto y2 = static_cast<int16_t>(rand_below(desktop::SCREEN_HEIGHT));
        touch_clock_at(x1, y1);
        note("drag " + std::to_string(x1) + "," + std::to_string(y1) + " to " + std::to_string(x2) +
             "," + std::to_string(y2));
        driver_->drag(x1, y1, x2, y2, rand_below(4) == 0);
    } else if (kind < 80) {
        // With no dialog open nothing is done, so the step is neither checked nor counted.
        if (!desk().input().modal_active()) return;
        note("answer the dialog");
        answer_dialogs();
        return;
    } else {
        const int64_t ms = static_cast<int64_t>(rand_below(8000));
        // Cutting the wait to the budget keeps it out of the quiet time: with 2500 ms left, a draw
        // of 7000 waits 2500.
        const int64_t wait = ms < budget_ms ? ms : budget_ms;
        note("wait " + std::to_string(wait) + " ms");
        driver_->wait_ms(wait);
    }
    after_step();
}

// Drags of the movers may have left a tool's window partly off the screen: its mover takes
// it back near the top left corner.
void Day::bring_on_screen(const char* tool) {
    // The window should be on top, or the drag could take hold of another one; both callers choose
    // the tool's menu entry first.
    const auto w = driver_->window(tool);
    if (failed() || !w || !w->open) return;
    auto on_screen = [](const desktop::Rect& r) {
        return r.x >= 0 && r.y >= 0 && r.x + r.w <= desktop::SCREEN_WIDTH &&
               r.y + r.h <= desktop::SCREEN_HEIGHT;
    };
    if (on_screen(w->outer)) return;
    const desktop::Window* window = desk().windows().find(w->handle);
    const desktop::Rect mover = desktop::mover_of(window->kind, window->outer);
    // A point of the mover that is on the screen.
    const int left = std::max<int>(mover.x, 0),
              right = std::min<int>(mover.x + mover.w, desktop::SCREEN_WIDTH);
    // Only the visible part of the mover's width is used: a mover from x = -50, 200 wide, gives
    // left 0, right 150 and x1 = 75. With the window also at -50, x2 is 75 + 50 + 16 = 141, a move
    // of 66 that puts its left edge at 16. In the same way its top goes to 40. y1 is not clamped,
    // so the mover's middle row has to be on the screen.
    const auto x1 = static_cast<int16_t>((left + right) / 2);
    const auto y1 = static_cast<int16_t>(mover.y + mover.h / 2);
    const auto x2 = static_cast<int16_t>(x1 - window->outer.x + 16);
    const auto y2 = static_cast<int16_t>(y1 - window->outer.y + 40);
    note(std::string("drag the mover of ") + tool + " " + std::to_string(x1) + "," +
         std::to_string(y1) + " to " + std::to_string(x2) + "," + std::to_string(y2));
    driver_->drag(x1, y1, x2, y2);
    after_step();
    // The window is looked up again, because w still holds the place from before the drag.
    if (!failed() && !on_screen(driver_->window(tool)->outer))
        fail(std::string("the window of ") + tool + " could not be brought back on the screen");
}

// Once an hour, the Calculator still computes: C, 12+3= with the mouse shows 15.
void Day::check_calculator() {
    // An open dialog or menu would take the clicks meant for the Calculator, so both are cleared
    // first.
    answer_dialogs();
    close_desk_menu();
    note("menu Calculator");
    driver_->menu("Calculator");
    after_step();
    bring_on_screen("Calculator");
    for (const int16_t key : {3, 3, 17, 18, 15, 19, 27}) {  // C C 1 2 + 3 =
        if (failed()) return;
        note("click Calculator " + std::to_string(key));
        const script::Outcome o = driver_->click_object("Calculator", key);
        if (!o.ok) fail("the Calculator's key cannot be clicked: " + o.error);
        after_step();
    }
    if (failed()) return;
    ++result_.calculator_checks;
    // Object 1 shows the number right-aligned, so the leading blanks are part of the expected
    // text.
    const script::Outcome o = driver_->expect_text("Calculator", 1, "            15");
    if (!o.ok) fail("the Calculator does not compute: " + o.error);
}

void Day::close_desk_menu() {
    if (failed() || !desk().menu_bar().is_open()) return;
    note("click 600,5 to close the Desk menu");  // on the bar, away from its titles
    driver_->click(600, 5);
    after_step();
}

// A printer that stays not ready with nothing to end it (out of paper) is seen to by the
// user after two minutes.
void Day::see_to_printers() {
    for (int n = 0; n < 3; ++n) {
        auto& port = session_->printers().port(n);
        // Counts the calls in a row at which the port has no time to become ready again. One that
        // is ready, or will be by itself, goes back to 0, so only the second such call in a row
        // leads to a reset.
        stuck_minutes_[n] = port.ready_at_us() ? 0 : stuck_minutes_[n] + 1;
        if (stuck_minutes_[n] < 2) continue;
        note("the user sees to LPT" + std::to_string(n + 1));
        port.set_condition(machine::printer::Condition::ready);
        stuck_minutes_[n] = 0;
        ++result_.printers_seen_to;
    }
}

// Before a minute ends: no dialog open, the Clock's window open and on top, in time mode, no
// first digit pending, every print request answered.
void Day::tidy_before_minute() {
    // The order matters: dialogs and the menu would swallow the later clicks, and the Clock's
    // objects can be clicked only once its window is open and on the screen. The clicks here do
    // not raise clock_touched_, so they must leave the DOS time alone.
    answer_dialogs();
    if (failed()) return;
    close_desk_menu();
    note("menu Clock");
    driver_->menu("Clock");
    after_step();
    bring_on_screen("Clock");
    if (first_digit_typed != 0) {
        note("click Clock hour to drop the digit typed");
        driver_->click_object("Clock", CLOCK_HOUR);
        after_step();
    }
    if (clock_in_alarm_mode()) {
        note("click Clock mode");
        driver_->click_object("Clock", CLOCK_MODE);
        after_step();
    }
    if (failed()) return;
    // All conditions are tested again together, since a later action may have undone an earlier
    // one, and the message names each that does not hold.
    if (desk().input().modal_active() || first_digit_typed != 0 || clock_in_alarm_mode() ||
        !clock_on_top() || desk().menu_bar().is_open()) {
        fail(std::string("the Clock could not be brought back to showing the time:") +
             (desk().input().modal_active() ? " a modal wait" : "") +
             (first_digit_typed != 0 ? " a digit pending" : "") +
             (clock_in_alarm_mode() ? " in alarm mode" : "") +
             (!clock_on_top() ? " not on top" : "") +
             (desk().menu_bar().is_open() ? " the Desk menu open" : ""));
        return;
    }
    if (requester_) {
        // Replies that have arrived are collected first, so that waiting() counts just the
        // requests still without an answer.
        requester_->take_replies();
        if (requester_->waiting() > 0)
            fail(std::to_string(requester_->waiting()) + " print requests are not answered");
    }
}

void Day::check_minute() {
    ++result_.minutes_checked;
    const DosClock& clock = session_->dos().clock();
    // DOS time minus machine time, in hundredths; it stays constant unless DOS time is set. Both
    // clocks are cut to whole hundredths, so a steady difference can come out one apart from check
    // to check, which is why a change of 1 is allowed.
    const int64_t offset = dos_centiseconds(clock) -
                           static_cast<int64_t>(session_->machine().time().now_us() / 10'000);
    if (!clock_touched_ && (offset - offset_cs_ > 1 || offset_cs_ - offset > 1)) {
        fail("DOS time moved " + std::to_string(offset - offset_cs_) +
             " hundredths away from the machine's clock without a setting");
        return;
    }
    if (offset != offset_cs_) ++result_.clock_sets;
    const auto d = clock.date();
    const auto t = clock.time();
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    // Hour, month and day are padded with a blank, minute and year with a zero. Five minutes past
    // midnight on 1 January 2027 must read "12", "05", "am", " 1", " 1" and "27".
    const std::pair<int16_t, std::string> shown[] = {
        {CLOCK_HOUR, two_digits(hour12, false)}, {CLOCK_MINUTE, two_digits(t.minute, true)},
        {CLOCK_AMPM, t.hour < 12 ? "am" : "pm"}, {CLOCK_MONTH, two_digits(d.month, false)},
        {CLOCK_DAY, two_digits(d.day, false)},   {CLOCK_YEAR, two_digits(d.year % 100, true)}};
    for (const auto& [object, text] : shown) {
        const script::Outcome o = driver_->expect_text("Clock", object, text);
        if (!o.ok) {
            fail("the Clock does not show the DOS time: " + o.error);
            return;
        }
    }
    // bells() is a running total, so the alarm counts as rung if the total has changed since the
    // last check. When the Clock was touched the test is skipped, as the time or the alarm may
    // have been changed within the minute.
    const uint64_t bells = session_->dos().bells();
    if (!clock_touched_ && alarm_on != 0 && t.hour == alarm_hour && t.minute == alarm_minute &&
        bells == bells_)
        fail("the alarm did not ring in its minute");
    // The values seen now become the base for the next minute, so a time set by the Clock is
    // accepted once and must then hold steady.
    offset_cs_ = offset;
    bells_ = bells;
    clock_touched_ = false;
}

SoakResult Day::run() {
    driver_->start();
    // The Clock comes last so that it ends up on top and receives the alarm keys typed next.
    for (const char* tool : {"Print Spooler", "Calculator", "Clock"}) {
        note(std::string("menu ") + tool);
        driver_->menu(tool);
        after_step();
    }
    // The alarm at 7:15 in the morning: alarm mode, the hour field, 07, the minute field, 15,
    // the alarm switch on, and back to the time.
    for (const char* keys : {"\x03", "\x05", "07", "\x07", "15"}) {
        note(std::string("key ") + keys);
        driver_->key(keys);
        after_step();
    }
    note("click Clock alarm switch");
    driver_->click_object("Clock", CLOCK_ALARM);
    after_step();
    note("key mode");
    driver_->key("\x03");
    after_step();
    if (!failed() &&
        (alarm_on == 0 || alarm_hour != 7 || alarm_minute != 15 || clock_in_alarm_mode()))
        fail("the alarm could not be set");
    // The first jobs, one of them on the slow printer.
    requester_ = std::make_unique<print_service::PrintRequester>(desk(), "soak");
    // The files alternate between the first two printers: LETTER.TXT and LONG.TXT go to LPT1, the
    // slow one, and TABS.TXT to LPT2.
    for (int i = 0; i < 3 && !failed(); ++i) {
        print_service::PrintJob job{files_[static_cast<std::size_t>(i)], i % 2, 1, false, false};
        note("print " + job.dos_path);
        if (!requester_->send(job).empty()) fail("the first print requests did not go out");
        ++result_.jobs_sent;
    }
    tidy_before_minute();
    driver_->wait_ms(ms_to_next_minute() + CHECK_AFTER_MINUTE_MS);
    // Taking the offset here makes the first check_minute() compare it with itself, so that check
    // covers mainly what the Clock shows. It also counts as a minute, which is why the tests
    // expect config.minutes + 1 checks.
    offset_cs_ = dos_centiseconds(session_->dos().clock()) -
                 static_cast<int64_t>(session_->machine().time().now_us() / 10'000);
    if (!failed()) check_minute();

    std::poisson_distribution<int> steps(config_.steps_per_minute);
    // At most one request goes out a minute: 2 an hour is a chance of 1 in 30 each minute, about
    // 48 over a full day.
    const double request_chance = config_.print_requests_per_hour / 60.0;
    for (int minute = 0; minute < config_.minutes && !failed(); ++minute) {
        if (std::uniform_real_distribution<double>(0, 1)(rng_) < request_chance)
            send_print_request();
        for (int n = steps(rng_); n > 0 && !failed(); --n) {
            // Worked out afresh for each step, because the step before took time or may have set
            // the DOS clock. At 20 s into the minute it is 40000 - 3000 = 37000 ms; once nothing
            // is left, the minute's remaining steps are dropped.
            const int64_t budget = ms_to_next_minute() - QUIET_BEFORE_MINUTE_MS;
            if (budget <= 0) break;
            step(budget);
        }
        if (failed()) break;
        // Half past each hour counted from the start, at minutes 30, 90 and so on to 1410, which
        // makes the 24 checks that the one-day test expects.
        if (minute % 60 == 30) check_calculator();
        tidy_before_minute();
        if (failed()) break;
        note("wait for the next minute");
        // Waits through the turn of the minute and 5 s beyond, when even a Clock that is late
        // because of printing should show the new time.
        driver_->wait_ms(ms_to_next_minute() + CHECK_AFTER_MINUTE_MS);
        after_step();
        if (!failed()) check_minute();
        see_to_printers();
        // The check left the Clock on top; the next minute's input starts on any tool.
        const char* tool = TOOLS[rand_below(3)];
        note(std::string("menu ") + tool);
        driver_->menu(tool);
        after_step();
    }
    // The end of the day: what is queued prints out, and nothing went wrong meanwhile.
    for (int i = 0; i < 120 && spool_count > 0 && !failed(); ++i) {
        driver_->wait_ms(10'000);
        after_step();
    }
    if (!failed() && spool_count > 0)
        fail(std::to_string(spool_count) + " jobs still queued 20 minutes after the day");
    result_.bells = session_->dos().bells();
    return result_;
}

}  // namespace

// Each call builds its own Day, and the result is copied out before the session and its folder are
// torn down.
SoakResult run_soak_day(const SoakConfig& config) {
    Day day(config);
    return day.run();
}

}  // namespace soak_test
