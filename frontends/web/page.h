#pragma once
// The desktop in a web page: one session whose screen, bell and LPT1 the page shows, and whose
// mouse and keyboard come from the browser. The browser calls in from its event handlers only
// to queue input; everything that runs the accessory happens in `pump`, which the page calls
// from a fresh task (never from inside the wasm), and which says how long the page may sleep.
// With a script the session runs on virtual time and the page plays it command by command
// (the runner's script language); without one it runs on real time for the user.
#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/screen/screen_painter.h"
#include "frontends/script/driver.h"
#include "frontends/script/form_view.h"
#include "frontends/script/script.h"
#include "frontends/session/session.h"
#include "frontends/web/tray.h"
#include "frontends/web/upload.h"

namespace web {

struct PageOptions {
    std::string drive_c = "/drive-c";   // in the browser's memory, seeded with the samples
    uint64_t job_idle_us = 2'000'000;   // a print job ends after this long without a character
    std::optional<std::string> script;  // play this instead of waiting for the user
    bool script_pace = true;            // show each step for a moment (false: at once)
};

struct Input {
    enum class Kind { key, move, press, release } kind = Kind::key;
    uint16_t code = 0, shift = 0;
    int16_t x = 0, y = 0, clicks = 1;
    uint16_t button = 1;
};

class Page {
  public:
    explicit Page(PageOptions options);
    ~Page();

    // Loads the accessory and draws the first picture.
    void start();
    void queue(const Input& input) { input_.push_back(input); }
    // Serves queued input, runs the accessory while it has work, ends idle print jobs, and
    // renders the screen when it changed.
    void pump();
    // Milliseconds until `pump` is needed again without input (the scheduler's sleep, which
    // also ends the print job in progress); none: only input wakes it.
    std::optional<uint64_t> sleep_ms();

    // The screen as RGBA bytes (640 x 400), and whether it changed since last asked.
    const uint8_t* frame() const { return rgba_.data(); }
    bool take_frame_changed();
    const desktop::Pointer& pointer() { return session_->desktop().display().pointer; }
    // The bells rung: by DOS, and for each paste refused.
    uint64_t bells() const { return session_->dos().bells() + refused_pastes_; }
    PrintTray& tray() { return *tray_; }

    // Files for drive C: (upload.h): each written at once, named as a batch.
    DriveUploads& uploads() { return *uploads_; }

    // Typed characters as the PC keyboard types them; how many had a key.
    std::size_t type(std::string_view characters);
    // The clipboard (frontends/session/calculator_clipboard.h): the number the open
    // Calculator shows, or none; a number typed into the Calculator on top (false: nothing
    // typed, the bell rings).
    std::optional<std::string> copy_number();
    bool paste_number(std::string_view text);

    // For tests and the script player's status line.
    std::string object_text(const std::string& window, int object);
    std::optional<std::pair<int, int>> object_point(const std::string& window, int object);
    // The outer rectangle of an open window with that title, or none.
    std::optional<desktop::Rect> window_rect(const std::string& window);
    // The centre of the Desk title ("Desk") or of the Desk menu's line with that text.
    std::optional<std::pair<int, int>> menu_point(const std::string& text);
    bool playing() const { return script_.has_value(); }
    // The script's state: "" while it plays, "passed", or "failed: NAME:LINE: why".
    const std::string& script_status() const { return script_status_; }
    std::string take_script_output();

  private:
    std::optional<script::ObjectView> object(const std::string& window, int object);
    void apply(const Input& input);
    void step_script();
    void finish_script(std::string status);
    void render();

    PageOptions options_;
    std::optional<script::Script> script_;  // before the session, which its start line sets up
    std::string start_error_;               // what was wrong with that start line
    std::unique_ptr<session::Session> session_;
    std::unique_ptr<desktop::ScreenPainter> painter_;
    std::unique_ptr<PrintTray> tray_;
    std::unique_ptr<DriveUploads> uploads_;
    std::unique_ptr<script::Driver> driver_;  // with a script
    std::size_t next_command_ = 0;
    uint64_t step_shown_ms_ = 0;  // how long the step just played is shown
    std::string script_status_;
    std::ostringstream script_output_;
    std::vector<Input> input_;
    std::vector<uint8_t> shown_;
    std::vector<uint8_t> rgba_;
    bool frame_changed_ = false;
    uint64_t refused_pastes_ = 0;
};

}  // namespace web
