#pragma once
// The test driver: the runner's commands as calls on a running session, each answering
// whether it worked and, if not, why, in words for the user. Input commands let the accessory
// run until it waits again; time moves only in wait, on the session's virtual clock (a wait
// goes on past its time while the accessory holds the screen in a timed wait). The
// transcript is one line per event an application saw and per message sent; it goes to the
// echo as it happens, and only what `expect seen` may still look at is kept (a bounded tail).
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/print_service/print_protocol.h"
#include "frontends/print_service/print_requester.h"
#include "frontends/script/form_view.h"
#include "frontends/script/shot_folder.h"
#include "frontends/session/session.h"

namespace script {

struct Outcome {
    bool ok = true;
    std::string error;
    static Outcome fail(std::string why) { return {false, std::move(why)}; }
};

class Driver {
  public:
    // Takes the session's transcript and, if the session has no painter yet, draws the
    // screen with one of its own. `echo` gets each transcript line as it happens.
    explicit Driver(session::Session& session,
                    std::function<void(const std::string&)> echo = nullptr);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Starts the accessory (once) and lets it run to its first wait.
    void start();

    Outcome menu(std::string_view text);
    Outcome click(int16_t x, int16_t y, bool shift = false, bool right = false,
                  bool double_click = false);
    Outcome click_object(std::string_view window, int object);
    Outcome drag(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool shift = false);
    // The left button held down between press and release, as a window front-end gives it.
    Outcome press(int16_t x, int16_t y, bool shift = false);
    Outcome move(int16_t x, int16_t y);
    Outcome release(int16_t x, int16_t y);
    Outcome key(std::string_view characters);
    Outcome keycode(uint16_t code, bool shift = false);
    Outcome keycode_with_state(uint16_t code, uint16_t shift_state);
    Outcome wait_ms(int64_t ms);
    Outcome date(int month, int day, int year);
    Outcome time(int hour, int minute, int second);
    Outcome show(std::string_view window, std::string& out);
    // A plain NAME.png into the screenshot folder (see ShotFolder).
    Outcome screenshot(const std::string& name);
    Outcome close_accessories();

    Outcome expect_window(std::string_view window, bool open);
    Outcome expect_top(std::string_view window);  // "none": no window on top
    Outcome expect_text(std::string_view window, int object, std::string_view text);
    Outcome expect_state(std::string_view window, int object, uint16_t state);
    Outcome expect_rect(std::string_view window, desktop::Rect outer);
    // A transcript line since the last `expect seen` that matched holds `text`. Of those
    // lines the last SEEN_LINES_KEPT (at most SEEN_BYTES_KEPT) are kept.
    Outcome expect_seen(std::string_view text);
    static constexpr std::size_t SEEN_LINES_KEPT = 65536, SEEN_BYTES_KEPT = 4 << 20;
    Outcome expect_faults(std::size_t count);
    // A print request to the spooler from an application of the run, until its reply; it
    // fails when the desktop refuses it (the checks of every `zol print` request). Its
    // --delete is ignored (and said) unless the script is trusted.
    Outcome print(std::string_view words);
    void trust_script(bool trusted) { trusted_ = trusted; }
    // The ports' kinds the print check goes by, where the front-end gave a port a sink of its
    // own (the web page's tray) that the session's options do not show.
    void set_port_kinds(print_service::PortKinds kinds) { port_kinds_ = std::move(kinds); }
    // The requests the spooler answered but did not queue, its lines all taken.
    std::size_t prints_not_queued() const { return not_queued_; }

    // Where screenshots go (the current folder until this is called).
    void set_shot_folder(std::filesystem::path folder) { shots_ = ShotFolder(std::move(folder)); }

    session::Session& session() { return session_; }
    desktop::Desktop& desktop() { return session_.desktop(); }
    std::optional<WindowInfo> window(std::string_view name) { return find_window(desktop(), name); }

  private:
    void settle() { session_.scheduler().service_guest(); }
    Outcome object_of(std::string_view window, int object, ObjectView& out);
    static Outcome on_screen(int16_t x, int16_t y);
    Outcome dos_call(uint8_t function, uint16_t cx, uint16_t dx, const char* what);

    session::Session& session_;
    std::unique_ptr<desktop::DesktopPainter> own_painter_;
    void keep_for_seen(const std::string& line);

    std::deque<std::string> unseen_;  // since the last `expect seen` that matched
    std::size_t unseen_bytes_ = 0;
    uint64_t dropped_ = 0;  // lines dropped from its front since then
    ShotFolder shots_;
    std::unique_ptr<print_service::PrintRequester> printer_;  // made at the first print
    std::size_t not_queued_ = 0;
    std::optional<print_service::PortKinds> port_kinds_;
    bool trusted_ = true;  // the runner and the player say whether a file is trusted
};

}  // namespace script
