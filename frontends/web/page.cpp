/*
 * Runs one desktop session for a web page, driven either by queued input or by a script, and turns
 * its screen into RGBA bytes. The constructor ties the session to a painter, a print tray and the
 * drive uploads, and adds a driver when there is a script. After `start`, each `pump` either
 * applies the queued input and serves the accessory or plays the next script command, then
 * renders; `sleep_ms` tells the caller how long to wait before the next one. A non-empty
 * `script_status_` means the script is over. The lookups by window title read the desktop as it
 * stands at the call.
 */
#include "frontends/web/page.h"

#include <algorithm>

#include "desktop/input/pc_keyboard.h"
#include "frontends/script/form_view.h"
#include "frontends/script/runner.h"
#include "frontends/script/start_line.h"
#include "frontends/session/calculator_clipboard.h"

namespace web {

namespace {
// A played script shows each step this long, and a wait at most this long.
constexpr uint64_t STEP_SHOW_MS = 300;
constexpr uint64_t WAIT_SHOW_MS = 2000;

std::optional<script::Script> parsed_script(const PageOptions& options) {
    if (!options.script) return std::nullopt;
    return script::parse_script(*options.script);
}

// A played script's start line gives the recorded date, time, planes and printer speed; the
// drive and the printers stay the page's own.
session::SessionOptions session_options(const PageOptions& options,
                                        const std::optional<script::Script>& script,
                                        std::string& start_error) {
    session::SessionOptions s;
    s.virtual_time = script.has_value();
    if (const script::Command* start = script ? script::start_command(*script) : nullptr) {
        using session::Word;
        const session::GivenOptions page_own{Word::drive, Word::lpt1, Word::lpt2, Word::lpt3};
        start_error = script::apply_start_words(start->text, page_own, s);
        if (!start_error.empty())
            start_error = "script:" + std::to_string(start->line) + ": " + start_error;
    }
    // Set after the start line's words, so the page's folder stands whatever those words did to
    // the options.
    s.dos.drive_c = options.drive_c;
    s.printers.ports[0].idle_us = options.job_idle_us;  // the port ends each job for the tray
    return s;
}
}  // namespace

// This list relies on the order in which page.h declares the members. `script_` is parsed from
// `options_`, since the parameter has been moved from by then, and `start_error_` must already be
// constructed when `session_options` writes to it during the building of `session_`.
Page::Page(PageOptions options)
    : options_(std::move(options)),
      script_(parsed_script(options_)),
      session_(
          std::make_unique<session::Session>(session_options(options_, script_, start_error_))),
      tray_(std::make_unique<PrintTray>()),
      uploads_(std::make_unique<DriveUploads>(session_->dos().drive())),
      rgba_(static_cast<std::size_t>(desktop::SCREEN_WIDTH) * desktop::SCREEN_HEIGHT * 4, 0) {
    auto& desk = session_->desktop();
    desk.set_call_logging(false);  // the log is for tests; it would grow for ever
    painter_ = std::make_unique<desktop::ScreenPainter>(desk);
    // The desktop gets a plain pointer; `painter_` keeps the ownership, and the destructor takes
    // the pointer back.
    desk.set_painter(painter_.get());
    session_->printers().port(0).replace_sink(tray_->sink());
    if (script_) {
        for (const auto& e : script_->errors)
            script_output_ << "script:" << e.line << ": " << e.message << "\n";
        if (!start_error_.empty()) script_output_ << start_error_ << "\n";
        // A status set before the first step keeps `step_script` from running any command. The
        // driver is still made, so `start` works as usual and the page has a picture beside the
        // list of mistakes.
        if (!script_->ok() || !start_error_.empty())
            script_status_ = "failed: the script has mistakes";
        driver_ = std::make_unique<script::Driver>(
            *session_, [this](const std::string& line) { script_output_ << line << "\n"; });
        driver_->set_port_kinds({"tray", "none", "none"});  // LPT1 prints into the tray
    }
}

// The driver goes first because its callback writes to `script_output_`, which is declared after
// `driver_` and would otherwise be destroyed before it. `painter_` would also go before
// `session_`, so the desktop's pointer to it is cleared while both exist, but only if it still
// points to this page's painter.
Page::~Page() {
    driver_.reset();
    if (session_->desktop().painter() == painter_.get()) session_->desktop().set_painter(nullptr);
}

void Page::start() {
    painter_->repaint_all();
    if (driver_)
        driver_->start();
    else
        session_->start();
    pump();
}

void Page::apply(const Input& in) {
    auto& input = session_->desktop().input();
    switch (in.kind) {
        case Input::Kind::key:
            input.press_key(in.code, in.shift);
            break;
        case Input::Kind::move:
            input.move_mouse(in.x, in.y);
            break;
        case Input::Kind::press:
            // The mask of held buttons is updated before the click is reported, so it already
            // includes the new button when `press_button` runs. With 1 held, pressing 2 gives 1 |
            // 2 = 3; releasing 1 then leaves 3 & ~1 = 2.
            input.set_mouse_buttons(static_cast<uint16_t>(input.mouse_buttons() | in.button));
            input.press_button(in.x, in.y, in.shift, in.clicks, in.button);
            break;
        case Input::Kind::release:
            input.set_mouse_buttons(static_cast<uint16_t>(input.mouse_buttons() & ~in.button));
            // Only button 1 has its release reported; for another button the cleared bit is the
            // whole effect.
            if (in.button == 1) input.release_button(in.x, in.y);
            break;
    }
}

void Page::pump() {
    if (script_) {
        step_script();
    } else {
        // The batch is moved out before it is applied, so the loop never walks a vector that
        // `queue` could grow. The `clear` makes the moved-from vector surely empty.
        const auto input = std::move(input_);
        input_.clear();
        for (const auto& in : input) apply(in);
        session_->scheduler().service_guest();
    }
    render();
}

// Storing a non-empty status is what ends the script: `step_script` then returns at once and
// `sleep_ms` gives none.
void Page::finish_script(std::string status) {
    script_status_ = std::move(status);
    session_->printers().drain(0);  // the job in progress ends with the script
}

// Plays at most one command per call, so that `pump` can render between steps. Running off the end
// passes just as a quit command does, and the first command that fails ends the script.
void Page::step_script() {
    if (!script_status_.empty()) return;
    if (next_command_ >= script_->commands.size() ||
        script_->commands[next_command_].kind == script::Command::Kind::quit) {
        finish_script("passed");
        return;
    }
    const auto& command = script_->commands[next_command_++];
    uint64_t show_ms = STEP_SHOW_MS;
    if (command.kind == script::Command::Kind::screenshot) {
        // No files here: the step shows the screen instead.
    } else {
        const auto outcome = script::run_command(command, *driver_, script_output_);
        if (!outcome.ok) {
            const std::string where = "script:" + std::to_string(command.line) + ": ";
            script_output_ << where << outcome.error << "\n";
            finish_script("failed: " + where + outcome.error);
            return;
        }
        // `run_command` has already carried out the wait; this sets only how long the page lingers
        // on the result. A wait of 5000 is shown for 2000 ms, one of 120 for 120 ms.
        if (command.kind == script::Command::Kind::wait)
            show_ms = std::min<uint64_t>(static_cast<uint64_t>(command.n[0]), WAIT_SHOW_MS);
    }
    step_shown_ms_ = show_ms;
}

std::optional<uint64_t> Page::sleep_ms() {
    if (script_) {
        if (!script_status_.empty()) return std::nullopt;
        return options_.script_pace ? step_shown_ms_ : 0;
    }
    if (!input_.empty()) return 0;
    // Rounded up, so that the page does not wake before the work is due: 1 us gives 1 ms, 1000 us
    // give 1 and 1001 give 2. Rounding down would turn any wait under 1 ms into 0.
    return (session_->scheduler().sleep_us() + 999) / 1000;
}

void Page::render() {
    const desktop::Screen& screen = session_->desktop().display().screen();
    // `shown_` starts empty, so the first non-empty screen is always converted; after that, equal
    // pixels cost only this comparison.
    if (screen.pixels() == shown_) return;
    shown_ = screen.pixels();
    uint32_t colours[16];
    for (uint8_t i = 0; i < 16; ++i) {
        const auto c = screen.palette().rgb(i);
        // On a little-endian machine such as wasm the lowest byte comes first in memory, so red
        // 0x12, green 0x34, blue 0x56 make 0xff563412, stored as 12 34 56 ff: RGBA, fully opaque.
        colours[i] = 0xff000000u | (uint32_t{c.b} << 16) | (uint32_t{c.g} << 8) | c.r;
    }
    auto* out = reinterpret_cast<uint32_t*>(rgba_.data());
    // The mask keeps the index inside the 16 colours. The output has no such check: `rgba_` must
    // have four bytes for each pixel of the screen.
    for (std::size_t i = 0; i < shown_.size(); ++i) out[i] = colours[shown_[i] & 15];
    frame_changed_ = true;
}

bool Page::take_frame_changed() {
    const bool changed = frame_changed_;
    frame_changed_ = false;
    return changed;
}

std::size_t Page::type(std::string_view characters) {
    std::size_t typed = 0;
    for (const char c : characters) {
        const auto key = desktop::pc_key_for(c);
        if (!key) continue;
        queue({Input::Kind::key, key->code, key->shift});
        ++typed;
    }
    return typed;
}

std::optional<std::string> Page::copy_number() {
    const auto w = script::find_window(session_->desktop(), "Calculator");
    if (!w || !w->open) return std::nullopt;
    return session::calculator_copy(object_text("Calculator", 1));
}

bool Page::paste_number(std::string_view text) {
    const auto w = script::find_window(session_->desktop(), "Calculator");
    const auto keys = session::calculator_paste(text);
    // A paste is all or nothing: the Calculator must be open and on top, and the text must have
    // turned into keys, before the first key is queued. Each refusal counts once towards `bells`.
    if (!w || !w->open || session_->desktop().windows().top() != w->handle || !keys) {
        ++refused_pastes_;
        return false;
    }
    for (const auto& k : *keys) queue({Input::Kind::key, k.code, k.shift});
    return true;
}

// The object list is read afresh from the desktop's memory at each call. Objects count from 0, and
// a number outside the list gives none.
std::optional<script::ObjectView> Page::object(const std::string& window, int object) {
    auto& desk = session_->desktop();
    const auto w = script::find_window(desk, window);
    if (!w || !w->tree) return std::nullopt;
    const auto objects = script::form_objects(desk.memory(), *w->tree);
    if (object < 0 || object >= static_cast<int>(objects.size())) return std::nullopt;
    return objects[static_cast<std::size_t>(object)];
}

std::string Page::object_text(const std::string& window, int number) {
    const auto o = object(window, number);
    return o ? o->text : "";
}

std::optional<std::pair<int, int>> Page::object_point(const std::string& window, int number) {
    const auto o = object(window, number);
    if (!o) return std::nullopt;
    // Integer division rounds the centre down: x 10 and w 5 give 10 + 2 = 12.
    return std::pair{o->rect.x + o->rect.w / 2, o->rect.y + o->rect.h / 2};
}

std::optional<desktop::Rect> Page::window_rect(const std::string& window) {
    const auto w = script::find_window(session_->desktop(), window);
    if (!w || !w->open) return std::nullopt;
    return w->outer;
}

std::optional<std::pair<int, int>> Page::menu_point(const std::string& text) {
    const auto& menu = session_->desktop().menu_bar();
    const auto centre = [](desktop::Rect r) { return std::pair{r.x + r.w / 2, r.y + r.h / 2}; };
    // The title is tested first, so "Desk" never reaches the search of the menu's lines.
    if (text == "Desk") return centre(menu.desk_title());
    const auto lines = menu.lines();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (desktop::trimmed(lines[i]) == text) return centre(menu.line(i));
    return std::nullopt;
}

std::string Page::take_script_output() {
    std::string out = script_output_.str();
    script_output_.str("");
    return out;
}

}  // namespace web
