#pragma once
// The desktop in a window of the host, on real time: host input becomes the desktop's mouse
// and keyboard, the screen is shown whenever it changed or the host asks for it again, the
// desktop's pointer forms become host cursors, and the bell sounds, flashes the window and
// shows a short visual bell. While nothing happens it sleeps until input arrives or the
// accessory's next timer ends; while the spooler prints to a busy printer it sleeps until the
// printer is ready, and while the printer takes all it gets the accessory's turns run back to
// back for a frame's time between looks at the user's input and the screen. It never spins
// idle. Closing the window (or Ctrl+Q) while print jobs are queued asks first, in a question
// the window draws over the desktop, which goes on meanwhile; the question goes when the jobs
// are done, and the window closes then. A signal (SDL_QUIT without a window close) quits
// without asking.
//
// Ctrl+C copies the number the Calculator shows to the host's clipboard, Ctrl+V types the
// clipboard's number into the Calculator (frontends/session/calculator_clipboard.h).
//
// It can record the session as a script (F12 adds a screenshot to it) and play a script in
// real time; while a script plays, the user's keys and clicks are not taken and Escape stops
// the play.
#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desktop/screen/screen_painter.h"
#include "frontends/print_service/print_server.h"
#include "frontends/script/recorder.h"
#include "frontends/sdl/attention.h"
#include "frontends/sdl/bell.h"
#include "frontends/sdl/fd_watch.h"
#include "frontends/sdl/presenter.h"
#include "frontends/sdl/quit_question.h"
#include "frontends/sdl/script_player.h"
#include "frontends/session/session.h"

namespace sdl {

struct InteractiveOptions {
    PresenterOptions presenter;
    int64_t quit_after_ms = -1;  // for demos and tests: close by itself after this long
    std::string window_shot;     // for tests: at the end, what the window shows, as PNG
    bool quit_without_asking = false;
    // Desktop notifications while the user looks elsewhere; none: none are sent.
    std::shared_ptr<host::notify::Notifier> notifier;
    // For tests: whether the user looks at the window; by default, the window's own state.
    std::function<bool()> looking;
    std::string instance;  // the desktop's --instance; empty: the user's one desktop
    // The print jobs kept at the last quit of this drive are queued again at the start; at
    // the end the jobs not delivered are kept (after those, when they were not taken).
    bool resume = true;
};

class Interactive {
  public:
    // Opens the window; `error` says why when the returned pointer is null.
    static std::unique_ptr<Interactive> open(session::Session& session,
                                             const InteractiveOptions& options, std::string& error);
    ~Interactive();

    // Starts the accessory and shows the first picture.
    void start();
    // Serves the accessory, shows what changed, sounds new bells.
    void refresh();
    // Handles one host event; false once the user has closed the window.
    bool handle(const SDL_Event& event);
    // How long the loop may sleep before the accessory has something to do.
    uint32_t sleep_ms();
    // The loop: refresh, sleep until an event or a timer, handle; returns the exit code.
    int run();
    // While the printer takes all it gets: the accessory's turns back to back for a frame's
    // time at most (the loop then handles input and draws).
    void print_flat_out();
    // Ends the session as the loop does when it quits: the recording's last wait, written out.
    void finish();

    // Writes what the user does from now on; call before start().
    void record(std::unique_ptr<script::Recorder> recorder);
    // Plays the script from start() on.
    void play(script::LoadedScript script);
    bool playing() const { return player_ && !player_->ended(); }
    // Saves the screen as a PNG (beside the recording, which gets a screenshot line); the path.
    std::string screenshot();
    // Writes the recording's buffer out; a failure is reported once and recording stops.
    void flush_recording();
    bool recording() const { return recorder_ != nullptr; }

    Presenter& presenter() { return *presenter_; }
    bool quitting() const { return quit_; }
    // The quit question while it is up.
    const QuitQuestion& question() const { return question_; }
    bool visual_bell_showing() const { return bell_shown_; }
    // How many times the window has rung the bell (the desktop's bells and its own).
    uint64_t rings() const { return rings_; }

  private:
    Interactive(session::Session& session, const InteractiveOptions& options,
                std::unique_ptr<Presenter> presenter);
    // The user asked to close the window.
    void close_requested();
    // The jobs kept at the last quit of this drive go to the spooler again.
    void resume_kept_jobs();
    // Print jobs a quit now would leave: queued, and waiting on the desktop for a line.
    int jobs_left();
    // What the user does while the quit question is up; false for what it does not take.
    bool answer_question(const SDL_Event& event);
    // Every decision to quit comes here; the loop ends after the pass.
    void quit();
    // After the loop: the recording's end, what the printers could not deliver, the
    // window's picture; the exit code.
    int end_session();
    void show_screen();
    uint64_t now_us() const { return session_.machine().time().now_us(); }
    // What the user does, recorded and handed to the desktop.
    void user_key(uint16_t code, uint16_t shift);
    void user_press(int16_t x, int16_t y, uint16_t shift, int16_t clicks, uint16_t button);
    void user_release(int16_t x, int16_t y);
    void user_move(int16_t x, int16_t y);
    void user_wheel(int notches);  // see wheel.h
    void step_play();
    // The bell sounds, the window flashes and the picture is inverted a moment.
    void ring(int times);
    // Ctrl+C: the Calculator's number to the host's clipboard; Ctrl+V: the clipboard's number
    // typed into the Calculator. What they cannot do rings the bell once.
    void copy();
    void paste();

    session::Session& session_;
    InteractiveOptions options_;
    std::unique_ptr<Presenter> presenter_;
    desktop::ScreenPainter painter_;
    std::unique_ptr<print_service::PrintServer> print_server_;  // for zol print
    Uint32 print_event_ = 0;                                    // pushed when a zol print connects
    std::unique_ptr<FdWatch> print_watch_;
    Bell bell_;
    Attention attention_;
    uint64_t bells_rung_ = 0;  // the desktop's bells rung so far
    uint64_t rings_ = 0;
    uint64_t visual_bell_until_us_ = 0;
    bool bell_shown_ = false;  // the picture is shown inverted
    QuitQuestion question_;
    std::string question_shown_;  // the question the window shows; empty: none
    std::vector<uint8_t> shown_;  // the pixels the window shows
    bool quit_ = false;
    std::unique_ptr<script::Recorder> recorder_;
    std::unique_ptr<ScriptPlayer> player_;
    int screenshots_ = 0;
};

// No display to open a window on (no X11 or Wayland display, no SDL video driver chosen):
// the reason, or an empty text when a window can be tried.
std::string missing_display();

}  // namespace sdl
