/*
 * Runs the desktop session in a host window as one loop: sleep until an event or the nearest
 * deadline, handle the events, then refresh. Host input passes through the user_ methods, which
 * record it and hand it to the desktop, or hold it back while a script plays. refresh() gives the
 * script, the print server and the guest their turns before it rings bells and draws, so a pass
 * shows what it caused. Quitting only sets a flag; the loop then leaves for end_session(), which
 * closes the recording and keeps undelivered print jobs. Times are microseconds of the session's
 * own clock.
 */
#include "frontends/sdl/interactive.h"

#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <filesystem>

#include "desktop/screen/png.h"
#include "frontends/print_service/print_socket.h"
#include "frontends/script/form_view.h"
#include "frontends/script/print_script.h"
#include "frontends/session/calculator_clipboard.h"
#include "frontends/session/keep_at_quit.h"

#include "frontends/script/script.h"
#include "frontends/sdl/key_map.h"
#include "frontends/sdl/wheel.h"
#include "frontends/sdl/window_shot.h"

namespace sdl {

namespace {
// The longest sleep while the bell sounds, so that refresh() comes round to settle it within 100
// ms.
constexpr uint64_t BELL_SLEEP_US = 100'000;
constexpr uint64_t VISUAL_BELL_US = 150'000;  // the picture inverted, once per ring
// How often a print server that cannot be watched looks for connections.
constexpr uint64_t PRINT_SERVER_SLEEP_US = 10'000;
// A sleep at least this long is idle time, when the recording's buffer is written out.
constexpr uint32_t IDLE_FLUSH_MS = 20;
// Bits of the desktop's mouse button mask, not SDL's button numbers: both buttons held give 3.
constexpr uint16_t LEFT_BUTTON = 1, RIGHT_BUTTON = 2;
constexpr uint8_t ESCAPE = 0x1B;
// While the printer takes all it gets, the accessory's turns run back to back for this long
// between two looks at the user's input and the screen: within one frame of 60 Hz with the
// drawing, so a key is handled within a frame.
constexpr uint64_t FLAT_OUT_BUDGET_US = 12'000;

// The Calculator's window: its display's text, and whether keys typed now reach it.
std::optional<std::string> calculator_display(desktop::Desktop& desk) {
    const auto w = script::find_window(desk, "Calculator");
    if (!w || !w->open || !w->tree) return std::nullopt;
    const auto objects = script::form_objects(desk.memory(), *w->tree);
    // The display's text is taken from object 1, so a form with fewer than two objects has none to
    // give.
    if (objects.size() < 2) return std::nullopt;
    return objects[1].text;
}
bool calculator_on_top(desktop::Desktop& desk) {
    const auto w = script::find_window(desk, "Calculator");
    return w && w->open && w->handle == desk.windows().top();
}

}  // namespace

std::string missing_display() {
    // A chosen SDL driver may need no display at all, so it is left to SDL to try. A variable set
    // to an empty text counts as not set, here and below.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver) return "";
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((x11 && *x11) || (wayland && *wayland)) return "";
    return "no display to open a window on (DISPLAY is not set)";
}

std::unique_ptr<Interactive> Interactive::open(session::Session& session,
                                               const InteractiveOptions& options,
                                               std::string& error) {
    auto presenter = Presenter::open(options.presenter, error);
    if (!presenter) return nullptr;
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<Interactive>(new Interactive(session, options, std::move(presenter)));
}

Interactive::Interactive(session::Session& session, const InteractiveOptions& options,
                         std::unique_ptr<Presenter> presenter)
    : session_(session),
      options_(options),
      presenter_(std::move(presenter)),
      painter_(session.desktop()),
      attention_(session, options.notifier) {
    // The desktop keeps a pointer to a member of this object, so the object must stay where it is;
    // open() hands it out by pointer, and the destructor takes the painter back.
    session_.desktop().set_painter(&painter_);
    session_.desktop().set_call_logging(false);  // the log is for tests; it would grow for ever
}

Interactive::~Interactive() {
    // The report callback captures this object, and the session outlives it: a later report would
    // call into freed memory. The watch goes next, before the print server whose descriptor it was
    // given.
    session_.printers().on_report(nullptr);
    print_watch_.reset();
    // Another painter may have been set since; only our own is removed.
    if (session_.desktop().painter() == &painter_) session_.desktop().set_painter(nullptr);
}

void Interactive::record(std::unique_ptr<script::Recorder> recorder) {
    recorder_ = std::move(recorder);
}

void Interactive::play(script::LoadedScript script) {
    player_ = std::make_unique<ScriptPlayer>(session_, std::move(script));
    presenter_->show_status("playing " + player_->name() + " (Escape stops it)");
}

void Interactive::start() {
    const auto socket = print_service::default_socket_path(options_.instance);
    auto server = std::make_unique<print_service::PrintServer>(session_.desktop(),
                                                               print_service::desk_setup(session_));
    server->on_event([](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
    // Jobs handed over by the desk go into the recording too, so that a replay prints them as
    // well. The recorder is looked up at each job, since a failed flush can drop it in
    // mid-session.
    server->desk().on_handed_over([this](const print_service::PrintJob& job) {
        if (recorder_) recorder_->print(now_us(), script::print_words(job));
    });
    // Without its socket the server still serves the desk: the jobs kept at the last quit go
    // to the spooler through it.
    print_server_ = std::move(server);
    if (const auto failed = print_server_->listen(socket); failed.empty()) {
        // SDL returns -1 as an unsigned number when it has no event number left. Then no watch is
        // made, and sleep_ms() has the loop poll the server every 10 ms instead; the same holds
        // when listening failed.
        print_event_ = SDL_RegisterEvents(1);
        if (print_event_ != static_cast<Uint32>(-1))
            print_watch_ = std::make_unique<FdWatch>(print_server_->fd(), print_event_);
    } else {
        std::fprintf(stderr, "zol: zol print will not reach this desktop: %s\n", failed.c_str());
    }
    // A printer that fails or recovers is said on standard error and in the window's title.
    session_.printers().on_report([this](const std::string& line) {
        std::fprintf(stderr, "zol: %s\n", line.c_str());
        // A report with "printing again" in it is a recovery and clears the status; other reports
        // are shown as they are. The test hangs on that wording, so the text of the reports cannot
        // change freely.
        presenter_->show_status(line.find("printing again") == std::string::npos ? line : "");
    });
    painter_.repaint_all();
    session_.start();
    // Counted from here, so bells rung while the session started are not sounded by the first
    // refresh().
    bells_rung_ = session_.dos().bells();
    session_.dos().on_refusal(
        [](const std::string& why) { std::fprintf(stderr, "zol: drive %s\n", why.c_str()); });
    // Needs the print server made above, as the kept jobs are submitted through its desk; the
    // refresh() after it then gives them their first turn.
    resume_kept_jobs();
    refresh();
}

void Interactive::resume_kept_jobs() {
    const auto drive = session_.dos().drive().folder();
    const auto file = session::kept_queue_file(options_.instance);
    // Without a drive folder or a file for the queue there is nothing to match kept jobs against.
    if (drive.empty() || file.empty()) return;
    if (!options_.resume) {
        if (const auto kept = session::kept_jobs(file, drive); !kept.empty())
            std::fprintf(stderr,
                         "zol: %zu print job%s kept at the last quit stay%s kept (--no-resume)\n",
                         kept.size(), kept.size() == 1 ? "" : "s", kept.size() == 1 ? "s" : "");
        return;
    }
    std::string error;
    const auto jobs = session::take_kept_jobs(file, drive, error);
    if (!error.empty())
        std::fprintf(stderr, "zol: the print jobs kept at the last quit: %s\n", error.c_str());
    int n = 0;
    std::vector<session::KeptJob> not_queued;
    for (const session::KeptJob& job : jobs) {
        print_service::PrintArgs args;
        // The process id and a counter keep the ids apart: the first two jobs of process 4242
        // become kept-4242-1 and kept-4242-2.
        args.id = "kept-" + std::to_string(::getpid()) + "-" + std::to_string(++n);
        args.file = job.dos_path;
        args.cwd = drive.string();
        args.printer = job.printer;
        args.copies = job.copies;
        args.raw = job.raw;
        args.delete_after = job.delete_after;
        const auto answer = print_server_->desk().submit(args);
        // Any answer but a refusal means the desk has the job, even if it still waits for a line
        // of the queue.
        if (answer.state != print_service::Answer::State::refused) continue;
        // Kept for a start that can take it, unless its file is gone.
        const bool file_there = session_.dos().drive().find(job.dos_path).error == 0;
        std::fprintf(stderr, "zol: kept print job %s not queued again: %s%s\n",
                     job.dos_path.c_str(), answer.text.c_str(),
                     file_there ? "; it stays kept" : "");
        if (file_there) not_queued.push_back(job);
    }
    // Refused jobs whose file is still there go back into the kept file for a later start. A job
    // whose file is gone could not be printed then either, so it is let go.
    if (!not_queued.empty()) session::keep_jobs(file, drive, not_queued, true);
    for (const auto& line : session::describe_resumed(jobs)) {
        std::fprintf(stderr, "zol: %s\n", line.c_str());
        presenter_->show_status(line);
    }
}

void Interactive::refresh() {
    // The order matters: the script's input and the print clients' requests come before the
    // guest's turn, so the guest can act on them in this pass, and drawing comes after all of
    // them.
    step_play();
    if (print_server_) print_server_->poll();
    session_.scheduler().service_guest();
    if (print_server_) print_server_->poll();  // the spooler's replies of this turn
    if (question_.showing()) {
        // The question follows the jobs; once they are done the window closes, as asked.
        if (const auto question = quit_question(jobs_left()); question.empty())
            quit();
        else
            question_.ask(question);
    }
    // The desktop only counts its bells. A count gone from 5 to 7 since the last pass rings twice.
    const uint64_t bells = session_.dos().bells();
    if (bells != bells_rung_) {
        ring(static_cast<int>(bells - bells_rung_));
        bells_rung_ = bells;
    }
    bell_.settle();
    show_screen();
    // The test hook, when set, replaces the window's own state.
    attention_.look(*presenter_, options_.looking ? options_.looking() : presenter_->in_view());
    presenter_->show_pointer(session_.desktop().display().pointer);
}

void Interactive::ring(int times) {
    bell_.ring(times);
    presenter_->flash();
    // However many bells came together, the picture is inverted for one period, and a ring during
    // it moves the end on. Rung at 1,000,000 us, it ends at 1,150,000 us; show_screen() turns the
    // picture back.
    visual_bell_until_us_ = session_.machine().time().now_us() + VISUAL_BELL_US;
    rings_ += static_cast<uint64_t>(times);
}

void Interactive::copy() {
    const auto display = calculator_display(session_.desktop());
    const auto number = display ? session::calculator_copy(*display) : std::nullopt;
    // SDL returns 0 when the text was set. A missing Calculator, a display without a usable number
    // and a failed clipboard all end in the same single ring.
    if (!number || SDL_SetClipboardText(number->c_str()) != 0) ring(1);
}

void Interactive::paste() {
    if (playing()) return;  // the script types, not the user
    std::optional<std::vector<desktop::PcKey>> keys;
    // Typed keys go to the desktop's input and not to a chosen window, so pasting is refused
    // unless the Calculator is on top to get them.
    if (calculator_on_top(session_.desktop()) && SDL_HasClipboardText()) {
        char* text = SDL_GetClipboardText();
        keys = session::calculator_paste(text ? text : "");
        // SDL allocated the text, so SDL must free it; calculator_paste() has finished with it by
        // now.
        SDL_free(text);
    }
    if (!keys) {
        ring(1);
        return;
    }
    // Through user_key(), so a recording holds the pasted digits as ordinary keys.
    for (const auto& key : *keys) user_key(key.code, key.shift);
}

void Interactive::step_play() {
    if (!playing()) return;
    player_->step();
    // Below here runs once per play: from the next pass on playing() is false and the method
    // returns at its top.
    if (!player_->ended()) return;
    if (!player_->failure().empty()) std::fprintf(stderr, "zol: %s\n", player_->failure().c_str());
    if (player_->quit()) quit();
    presenter_->show_status(player_->failure().empty() ? "" : "the play stopped at a failure");
}

void Interactive::user_key(uint16_t code, uint16_t shift) {
    if (playing()) {
        // Only the low byte, the character, is compared: 0x011B & 0xff is 0x1B, whatever the high
        // byte holds. All other keys are dropped during a play, so they cannot mix with the
        // script's.
        if ((code & 0xff) == ESCAPE) {
            player_->stop();
            presenter_->show_status("");
        }
        return;
    }
    if (recorder_) recorder_->key(now_us(), code, shift);
    session_.desktop().input().press_key(code, shift);
}

void Interactive::user_press(int16_t x, int16_t y, uint16_t shift, int16_t clicks,
                             uint16_t button) {
    if (playing()) return;
    auto& input = session_.desktop().input();
    if (recorder_) recorder_->press(now_us(), x, y, shift, clicks, button);
    // The button mask is set before the press is queued, so the button already reads as down when
    // the press is seen. The old bits stay: a right press with the left held makes 1 | 2 = 3.
    input.set_mouse_buttons(static_cast<uint16_t>(input.mouse_buttons() | button));
    input.press_button(x, y, shift, clicks, button);
}

void Interactive::user_release(int16_t x, int16_t y) {
    if (playing()) return;
    if (recorder_) recorder_->release(now_us(), x, y);
    session_.desktop().input().release_button(x, y);
}

void Interactive::user_move(int16_t x, int16_t y) {
    if (playing()) return;
    auto& d = session_.desktop();
    // Only the open menu shows where the pointer is; clicks and drags carry their own places.
    if (recorder_ && d.menu_bar().is_open()) recorder_->move(now_us(), x, y);
    d.input().move_mouse(x, y);
}

void Interactive::user_wheel(int notches) {
    const auto at = wheel_click(session_.desktop().display(), notches);
    if (!at || playing()) return;
    auto& input = session_.desktop().input();
    // The direction lies only in the place wheel_click() chose; the count uses the size of the
    // turn, so -2 notches give 2 * WHEEL_LINES clicks there.
    for (int i = 0; i < WHEEL_LINES * std::abs(notches); ++i) {
        user_press(at->first, at->second, 0, 1, LEFT_BUTTON);
        // user_press() sets the button's bit but user_release() does not clear it; for real clicks
        // handle() does that. Left set, the button would read as held down.
        input.set_mouse_buttons(static_cast<uint16_t>(input.mouse_buttons() & ~LEFT_BUTTON));
        user_release(at->first, at->second);
        session_.scheduler().service_guest();  // each click reaches the selector on its own
    }
}

std::string Interactive::screenshot() {
    namespace fs = std::filesystem;
    // Beside the recording (as a replay writes it), else into the current folder; never over
    // an earlier picture, and under a name a script's screenshot line takes.
    const fs::path recording(recorder_ ? recorder_->path() : "");
    const fs::path folder = recording.parent_path();
    std::string stem = recorder_ ? recording.stem().string() : "zol-screenshot";
    if (!script::screenshot_name_error(stem + "-1.png").empty()) stem = "screenshot";
    fs::path path;
    std::error_code ec;
    // The counter runs on from the last picture and skips names in use. symlink_status looks at a
    // link itself, so a link pointing nowhere counts as taken too and is not written through.
    do {
        path = folder / (stem + "-" + std::to_string(++screenshots_) + ".png");
    } while (fs::exists(fs::symlink_status(path, ec)));
    if (const auto failed =
            desktop::write_png(session_.desktop().display().screen(), path.string())) {
        std::fprintf(stderr, "zol: %s\n", failed->c_str());
        return "";
    }
    // The line names the picture beside the script, so a replay writes where it plays.
    if (recorder_) recorder_->screenshot(now_us(), path.filename().string());
    std::printf("zol: screenshot %s\n", path.string().c_str());
    // Flushed at once, so a program reading the output through a pipe learns of the picture now.
    std::fflush(stdout);
    return path.string();
}

void Interactive::flush_recording() {
    // Dropping the recorder at the end of this method is what makes a failure reported once; its
    // error text must be read before that.
    if (!recorder_ || recorder_->flush()) return;
    std::fprintf(stderr, "zol: %s; the session goes on without recording\n",
                 recorder_->error().c_str());
    presenter_->show_status("not recording (" + recorder_->error() + ")");
    recorder_.reset();
}

void Interactive::finish() {
    if (recorder_) {
        // The end is stamped with the present time, so the wait after the last action is part of
        // the recording.
        recorder_->end(now_us());
        flush_recording();
    }
}

void Interactive::show_screen() {
    const desktop::Screen& screen = session_.desktop().display().screen();
    const bool inverted = session_.machine().time().now_us() < visual_bell_until_us_;
    // Draws only when the pixels, the inversion or the question differ from what was last
    // presented, so idle passes cost a comparison. The three remembered values must be updated
    // together with each present().
    if (screen.pixels() != shown_ || inverted != bell_shown_ ||
        question_.question() != question_shown_) {
        Presenter::Overlay over;
        if (question_.showing())
            over = [this](uint32_t* pixels, int pitch) { question_.draw(pixels, pitch); };
        presenter_->present(screen, inverted, over);
        shown_ = screen.pixels();
        bell_shown_ = inverted;
        question_shown_ = question_.question();
    }
}

int Interactive::jobs_left() {
    // Requests waiting on the desktop for a line of the queue would be lost as well.
    const int waiting =
        print_server_ ? static_cast<int>(print_server_->desk().not_yet_queued()) : 0;
    return session_.queued_print_jobs() + waiting;
}

void Interactive::quit() {
    quit_ = true;
}

void Interactive::close_requested() {
    const std::string question = quit_question(jobs_left());
    // Nothing to lose, --yes, or a second close while the question is up: the user insists.
    if (question.empty() || options_.quit_without_asking || question_.showing()) {
        quit();
        return;
    }
    question_.ask(question);
    show_screen();
}

bool Interactive::answer_question(const SDL_Event& e) {
    QuitQuestion::Answer answer = QuitQuestion::Answer::none;
    switch (e.type) {
        case SDL_KEYDOWN:
            // Ctrl+Q and F11 are left to handle(). Ctrl+Q gets to close_requested() there, which
            // quits because the question is already up.
            if (e.key.keysym.sym == SDLK_q && (e.key.keysym.mod & KMOD_CTRL)) return false;
            if (e.key.keysym.scancode == SDL_SCANCODE_F11) return false;
            answer = question_.key(e.key.keysym.sym);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Other buttons are taken and ignored, so they cannot reach the desktop behind the
            // question.
            if (e.button.button != SDL_BUTTON_LEFT) return true;
            if (const auto p = presenter_->to_screen(e.button.x, e.button.y))
                answer = question_.click(p->first, p->second);
            break;
        case SDL_KEYUP:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_TEXTINPUT:
            return true;  // the desktop waits for the answer
        default:
            return false;
    }
    if (answer == QuitQuestion::Answer::quit) quit();
    if (answer == QuitQuestion::Answer::cancel) {
        question_.dismiss();
        show_screen();
    }
    return true;
}

uint32_t Interactive::sleep_ms() {
    // Zero makes the loop only look for waiting events and go on to print_flat_out().
    if (session_.scheduler().printing_flat_out()) return 0;
    const uint64_t guest_sleep = session_.scheduler().sleep_us();
    if (guest_sleep == 0) return 0;
    const uint64_t now = session_.machine().time().now_us();
    uint64_t until = now + guest_sleep;
    if (bell_.sounding()) until = std::min(until, now + BELL_SLEEP_US);  // to close it after
    // The inverted picture needs a pass at its end to be turned back, even if nothing else
    // happens.
    if (bell_shown_) until = std::min(until, visual_bell_until_us_);
    // Connections and clients' bytes wake the loop by themselves (print_watch_); a client's
    // time limit or a pause in accepting needs a turn of its own.
    if (print_server_) {
        if (!print_watch_) until = std::min(until, now + PRINT_SERVER_SLEEP_US);
        // Deadlines are points on the session's clock, not lengths of time, so they compare
        // directly with the others.
        if (const auto due = print_server_->deadline_us()) until = std::min(until, *due);
    }
    if (options_.quit_after_ms >= 0)
        until = std::min(until, static_cast<uint64_t>(options_.quit_after_ms) * 1000);
    if (playing())
        if (const auto due = player_->next_due_us()) until = std::min(until, *due);
    // Rounded up to whole milliseconds: 1,500 us left sleep 2 ms. Rounded down, the last part of a
    // millisecond would give 0 and the loop would spin until the deadline. A deadline already past
    // gives 0.
    return static_cast<uint32_t>(until > now ? (until - now + 999) / 1000 : 0);
}

bool Interactive::handle(const SDL_Event& e) {
    auto& input = session_.desktop().input();
    // The number is 0 until an event type was registered, and no event may match it then.
    if (print_event_ && e.type == print_event_) {
        if (print_server_) print_server_->poll();
        // The watch is armed again only after the poll has served what woke it.
        if (print_watch_) print_watch_->rearm();
        return !quit_;
    }
    // What the question does not take falls through to the usual handling: a signal's SDL_QUIT,
    // window events, F11 and Ctrl+Q.
    if (question_.showing() && answer_question(e)) return !quit_;
    switch (e.type) {
        case SDL_QUIT:  // SIGTERM or SIGINT: quits without asking
            quit();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    close_requested();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_RESTORED:
                    presenter_->show_again();
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN: {
            const auto& k = e.key.keysym;
            // The order of these tests decides who gets a key: the window's own keys come first,
            // and only what is left at the end is turned into a PC key for the desktop.
            if (attention_.key(k.scancode)) {
                // the window's own question (held jobs); the status line shows the answer
            } else if (k.scancode == SDL_SCANCODE_F11 ||
                       (k.scancode == SDL_SCANCODE_RETURN && (k.mod & KMOD_ALT))) {
                presenter_->toggle_fullscreen();
            } else if (k.scancode == SDL_SCANCODE_F12) {
                screenshot();
            } else if (k.sym == SDLK_q && (k.mod & KMOD_CTRL)) {
                close_requested();  // the host's usual quit key, the same as closing
            } else if ((k.sym == SDLK_c || k.sym == SDLK_v) && (k.mod & KMOD_CTRL) &&
                       !(k.mod & KMOD_ALT)) {
                k.sym == SDLK_c ? copy() : paste();  // the host's clipboard keys
            } else if (const auto key = pc_key(k.scancode, k.mod)) {
                user_key(key->code, key->shift);
            }
            break;
        }
        case SDL_MOUSEMOTION:
            if (const auto p = presenter_->to_screen(e.motion.x, e.motion.y))
                user_move(p->first, p->second);
            break;
        case SDL_MOUSEBUTTONDOWN: {
            const uint16_t button = e.button.button == SDL_BUTTON_LEFT    ? LEFT_BUTTON
                                    : e.button.button == SDL_BUTTON_RIGHT ? RIGHT_BUTTON
                                                                          : 0;
            const auto p = presenter_->to_screen(e.button.x, e.button.y);
            // A press outside the desktop's picture, or with a button the desktop does not know,
            // is dropped.
            if (!button || !p) break;
            user_press(p->first, p->second,
                       pc_shift_state(static_cast<uint16_t>(SDL_GetModState())),
                       static_cast<int16_t>(e.button.clicks), button);
            break;
        }
        case SDL_MOUSEWHEEL:
            // With a flipped wheel SDL reports the opposite sign; negating turns -1 back into 1.
            user_wheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
            break;
        case SDL_MOUSEBUTTONUP: {
            if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT) break;
            const uint16_t button = e.button.button == SDL_BUTTON_LEFT ? LEFT_BUTTON : RIGHT_BUTTON;
            // The mask belongs to the script during a play, so it must not be touched here.
            if (playing()) break;
            input.set_mouse_buttons(static_cast<uint16_t>(input.mouse_buttons() & ~button));
            if (button == LEFT_BUTTON) {
                const auto p = presenter_->to_screen(e.button.x, e.button.y);
                // A drag may end outside the picture. The release is still sent, at the desktop's
                // last mouse position, or the desktop would go on dragging. A right release only
                // clears its bit.
                user_release(p ? p->first : input.mouse_x(), p ? p->second : input.mouse_y());
            }
            break;
        }
        default:
            break;
    }
    return !quit_;
}

int Interactive::run() {
    // SIGHUP quits as SIGTERM does: SDL makes SIGTERM (and SIGINT) an SDL_QUIT.
    struct sigaction hang_up {};
    // Raising another signal is among the few things a signal handler may do; the quitting itself
    // happens later, in the loop.
    hang_up.sa_handler = [](int) { ::raise(SIGTERM); };
    sigemptyset(&hang_up.sa_mask);
    sigaction(SIGHUP, &hang_up, nullptr);
    start();
    while (!quit_) {
        SDL_Event e;
        const uint32_t sleep = sleep_ms();
        // Only before a longer sleep, so writing to disk does not delay busy passes.
        if (sleep >= IDLE_FLUSH_MS) flush_recording();
        // After the first event the rest of the queue is emptied before refresh(), so a burst of
        // mouse moves costs one drawing and not one each.
        if (SDL_WaitEventTimeout(&e, static_cast<int>(sleep))) {
            handle(e);
            while (!quit_ && SDL_PollEvent(&e)) handle(e);
        }
        // Compared with the session's clock itself: 500 ms is reached when it shows 500,000 us.
        if (options_.quit_after_ms >= 0 && session_.machine().time().now_us() >=
                                               static_cast<uint64_t>(options_.quit_after_ms) * 1000)
            quit();
        refresh();
        print_flat_out();
    }
    return end_session();
}

void Interactive::print_flat_out() {
    auto& turns = session_.scheduler();
    const uint64_t until = now_us() + FLAT_OUT_BUDGET_US;
    // The clock is read here outside the held reading below, so the time moves on between turns
    // and the budget runs out. Quitting and a printer that stops taking data end the loop early.
    while (!quit_ && turns.printing_flat_out() && now_us() < until) {
        // A turn of polls lasts microseconds: one reading of the host's clock serves it.
        const machine::TimeSource::Held held(session_.machine().time());
        turns.service_guest();
    }
}

int Interactive::end_session() {
    // The recording is closed before the session winds down, so nothing from the shutdown gets
    // into it.
    finish();
    for (const auto& line : session_.finish()) std::fprintf(stderr, "zol: %s\n", line.c_str());
    // What was not delivered, the requests still waiting for a line among it, is kept for
    // the next start of this drive.
    std::vector<session::KeptJob> waiting;
    if (print_server_)
        for (const auto& job : print_server_->desk().unqueued_jobs())
            waiting.push_back(
                {job.dos_path, job.copies, job.raw, job.printer, job.delete_after, 0});
    // Worked out after the session has finished, so jobs delivered during its last work are not
    // kept and printed twice.
    const auto kept = session::jobs_to_keep(session_, waiting);
    for (const auto& line :
         session::keep_at_quit(session_, kept, session::kept_queue_file(options_.instance), true))
        std::fprintf(stderr, "zol: %s\n", line.c_str());
    // Kept until now so that printer trouble during the last work is still reported.
    session_.printers().on_report(nullptr);
    if (!options_.window_shot.empty()) {
        if (auto failed = write_window_shot(*presenter_, options_.window_shot)) {
            std::fprintf(stderr, "zol: %s\n", failed->c_str());
            // Only a failed window picture changes the exit code; trouble with print jobs is just
            // reported.
            return 1;
        }
    }
    return 0;
}

}  // namespace sdl
