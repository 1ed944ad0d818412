/*
 * Carries out the steps of a desktop script: menu, mouse and key input, waits, DOS clock changes,
 * printing, screenshots and expectations. Input steps hand their events to the desktop and call
 * settle() before they return, while the expectations compare what is there with what the script
 * names. Steps report through an Outcome, whose text explains a failure. The constructor also
 * routes the desktop's transcript into unseen_, which expect_seen() searches and uses up. The
 * session must outlive the driver, because the destructor still takes its callbacks out of it.
 */
#include "frontends/script/driver.h"

#include <cstdio>

#include "desktop/input/pc_keyboard.h"
#include "desktop/screen/screen_painter.h"
#include "frontends/script/print_script.h"

namespace script {

namespace {
constexpr uint8_t DOS_INTERRUPT = 0x21, DOS_SET_DATE = 0x2B, DOS_SET_TIME = 0x2D;
constexpr uint16_t SHIFT = desktop::PC_LEFT_SHIFT;

std::string in_quotes(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}
}  // namespace

Driver::Driver(session::Session& session, std::function<void(const std::string&)> echo)
    : session_(session) {
    // The callbacks set here capture this, so the driver must stay at its address and the
    // destructor has to remove them. A line is kept for expect_seen() before it is echoed.
    desktop().set_transcript([this, echo](const std::string& line) {
        keep_for_seen(line);
        if (echo) echo(line);
    });
    // The console bell, heard in a window, is a line of the transcript here.
    session_.dos().on_bell([this] { desktop().say("bell"); });
    session_.dos().on_refusal([this](const std::string& why) { desktop().say("dos: " + why); });
    // A painter that is already set stays in use. Otherwise the driver brings its own, so that
    // screenshot() has one to ask; the desktop gets a plain pointer and own_painter_ keeps the
    // object alive.
    if (!desktop().painter()) {
        auto painter = std::make_unique<desktop::ScreenPainter>(desktop());
        painter->repaint_all();
        desktop().set_painter(painter.get());
        own_painter_ = std::move(painter);
    }
}

// Keeps the newest lines within both a line and a byte limit, dropping from the front. A single
// line larger than the byte limit is itself dropped, which leaves the list empty and the byte
// count at zero. dropped_ lets expect_seen() say that its search did not cover everything.
void Driver::keep_for_seen(const std::string& line) {
    unseen_.push_back(line);
    unseen_bytes_ += line.size();
    while (unseen_.size() > SEEN_LINES_KEPT || unseen_bytes_ > SEEN_BYTES_KEPT) {
        unseen_bytes_ -= unseen_.front().size();
        unseen_.pop_front();
        ++dropped_;
    }
}

Driver::~Driver() {
    // Another painter may have been set since, and that one must stay. The driver's own is taken
    // out before own_painter_ is destroyed, or the desktop would keep a dangling pointer.
    if (own_painter_ && desktop().painter() == own_painter_.get()) desktop().set_painter(nullptr);
    desktop().set_transcript(nullptr);
    session_.dos().on_bell(nullptr);
    session_.dos().on_refusal(nullptr);
}

void Driver::start() {
    session_.start();
    settle();
}

Outcome Driver::menu(std::string_view text) {
    const desktop::MenuEntry* entry = desktop().menu_bar().find_text(text);
    if (!entry) return Outcome::fail("the Desk menu has no entry " + in_quotes(text));
    desktop().input().choose_menu_entry(entry->id);
    settle();
    return {};
}

// Valid points run from 0 to one less than the width or height; a step that fails here has sent no
// input.
Outcome Driver::on_screen(int16_t x, int16_t y) {
    if (x < 0 || y < 0 || x >= desktop::SCREEN_WIDTH || y >= desktop::SCREEN_HEIGHT)
        return Outcome::fail("the point " + std::to_string(x) + "," + std::to_string(y) +
                             " is off the screen");
    return {};
}

Outcome Driver::click(int16_t x, int16_t y, bool shift, bool right, bool double_click) {
    if (Outcome r = on_screen(x, y); !r.ok) return r;
    // A double click is one press with a click count of 2, not two presses. The last argument is
    // the button, 2 for right and 1 for left.
    desktop().input().press_button(x, y, shift ? SHIFT : 0, double_click ? 2 : 1, right ? 2 : 1);
    desktop().input().release_button(x, y);
    settle();
    return {};
}

// Reads the form from the desktop's memory at each call, so text, state and position are those of
// this moment. On failure out is left as it was.
Outcome Driver::object_of(std::string_view window, int object, ObjectView& out) {
    const auto w = find_window(desktop(), window);
    if (!w) return Outcome::fail("no window titled " + in_quotes(window));
    if (!w->tree) return Outcome::fail("the window " + in_quotes(window) + " shows no known form");
    const auto objects = form_objects(desktop().memory(), *w->tree);
    if (object < 0 || object >= static_cast<int>(objects.size()))
        return Outcome::fail("the form of " + in_quotes(window) + " has no object " +
                             std::to_string(object));
    out = objects[static_cast<std::size_t>(object)];
    return {};
}

Outcome Driver::click_object(std::string_view window, int object) {
    ObjectView o;
    if (Outcome r = object_of(window, object, o); !r.ok) return r;
    // This second lookup needs no test for a missing window, as object_of() has just found it and
    // nothing ran in between. A closed window can still have a form, so being open is tested
    // separately.
    const auto w = find_window(desktop(), window);
    if (!w->open) return Outcome::fail("the window " + in_quotes(window) + " is closed");
    // The click goes to the middle of the object: x 100 and width 25 give 100 + 12 = 112. click()
    // still refuses it if that point is off the screen.
    return click(static_cast<int16_t>(o.rect.x + o.rect.w / 2),
                 static_cast<int16_t>(o.rect.y + o.rect.h / 2));
}

Outcome Driver::drag(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool shift) {
    desktop().input().drag(x1, y1, x2, y2, shift ? SHIFT : 0);
    settle();
    return {};
}

Outcome Driver::press(int16_t x, int16_t y, bool shift) {
    if (Outcome r = on_screen(x, y); !r.ok) return r;
    auto& input = desktop().input();
    // Bit 0 of the button state is set before the press event, and no release follows here, unlike
    // in click(). A later release() step has to end the press.
    input.set_mouse_buttons(static_cast<uint16_t>(input.mouse_buttons() | 1));
    input.press_button(x, y, shift ? SHIFT : 0);
    settle();
    return {};
}

Outcome Driver::move(int16_t x, int16_t y) {
    if (Outcome r = on_screen(x, y); !r.ok) return r;
    desktop().input().move_mouse(x, y);
    settle();
    return {};
}

Outcome Driver::release(int16_t x, int16_t y) {
    if (Outcome r = on_screen(x, y); !r.ok) return r;
    desktop().input().release_button(x, y);
    settle();
    return {};
}

// Characters are typed and settled one at a time, so when one has no key, those before it have
// already reached the desktop.
Outcome Driver::key(std::string_view characters) {
    for (const char c : characters) {
        const auto k = desktop::pc_key_for(c);
        if (!k) {
            char code[8];
            // The cast keeps a signed char from being widened with its sign: byte 0xE4 would
            // otherwise print as FFFFFFE4 and be cut off by the small buffer.
            std::snprintf(code, sizeof code, "0x%02X", static_cast<uint8_t>(c));
            return Outcome::fail(std::string("no key types the character ") + code);
        }
        desktop().input().press_key(k->code, k->shift);
        settle();
    }
    return {};
}

Outcome Driver::keycode(uint16_t code, bool shift) {
    return keycode_with_state(code, shift ? SHIFT : 0);
}

Outcome Driver::keycode_with_state(uint16_t code, uint16_t shift_state) {
    desktop().input().press_key(code, shift_state);
    settle();
    return {};
}

Outcome Driver::wait_ms(int64_t ms) {
    if (ms < 0) return Outcome::fail("a wait cannot go back in time");
    auto& turns = session_.scheduler();
    turns.run_for_ms(static_cast<uint64_t>(ms));
    // A wait ends with the screen free: should the accessory be inside a timed wait of its
    // own while it holds the screen, what the script does next would only be held back.
    for (int tries = 0; desktop().screen_held() && tries < 100; ++tries) {
        // Each round runs on to the guest's next deadline, where it may let go of the screen.
        // Without a deadline there is nothing to run to, and after 100 rounds the wait ends even
        // if the screen is still held.
        const auto deadline = turns.guest_deadline_us();
        if (!deadline) break;
        turns.run_until(*deadline);
    }
    return {};
}

Outcome Driver::dos_call(uint8_t function, uint16_t cx, uint16_t dx, const char* what) {
    auto& m = session_.machine();
    // A null vector means that no handler is installed, so the interrupt is not raised at all.
    if (m.vector(DOS_INTERRUPT).is_null())
        return Outcome::fail(std::string("setting the ") + what + " is not available (no DOS)");
    machine::Registers r;
    r.set_ah(function);
    r.cx = cx;
    r.dx = dx;
    m.interrupt(DOS_INTERRUPT, r);
    // These two DOS functions return 0 in AL when they accept the value; anything else is a
    // refusal.
    if (r.al() != 0) return Outcome::fail(std::string("DOS refused the ") + what);
    settle();
    return {};
}

// Only the ranges are checked here. A day such as 30 February passes on to DOS, whose answer
// decides.
Outcome Driver::date(int month, int day, int year) {
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1980 || year > 2099)
        return Outcome::fail("no such date");
    // DOS wants the year in CX, the month in DH and the day in DL: 25 December 1991 gives CX 1991
    // and DX 0x0C19.
    return dos_call(DOS_SET_DATE, static_cast<uint16_t>(year),
                    static_cast<uint16_t>((month << 8) | day), "date");
}

Outcome Driver::time(int hour, int minute, int second) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return Outcome::fail("no such time");
    // Hour and minute go into CH and CL, the second into DH, and DL, the hundredths, stays 0:
    // 13:45:30 gives CX 0x0D2D and DX 0x1E00.
    return dos_call(DOS_SET_TIME, static_cast<uint16_t>((hour << 8) | minute),
                    static_cast<uint16_t>(second << 8), "time");
}

Outcome Driver::show(std::string_view window, std::string& out) {
    const auto w = find_window(desktop(), window);
    if (!w) return Outcome::fail("no window titled " + in_quotes(window));
    // A window without a known form is described with an empty object list, where object_of()
    // would fail.
    out = describe(
        *w, w->tree ? form_objects(desktop().memory(), *w->tree) : std::vector<ObjectView>{});
    return {};
}

Outcome Driver::screenshot(const std::string& name) {
    desktop::DesktopPainter* painter = desktop().painter();
    if (!painter) return Outcome::fail("screenshots are not available");
    // The painter does the drawing to the path that shots_ passes back; a text that is not empty
    // is the reason for failure.
    const std::string failed =
        shots_.write(name, [painter](const std::string& path, std::string& error) {
            return painter->screenshot(path, error);
        });
    if (!failed.empty()) return Outcome::fail(failed);
    return {};
}

Outcome Driver::close_accessories() {
    desktop().close_accessories();
    settle();
    return {};
}

Outcome Driver::expect_window(std::string_view window, bool open) {
    const auto w = find_window(desktop(), window);
    // A window that does not exist counts as closed, so expecting "closed" also passes for a title
    // that is not there.
    const bool is_open = w && w->open;
    if (is_open == open) return {};
    return Outcome::fail("expected the window " + in_quotes(window) + " to be " +
                         (open ? "open" : "closed") + ", but it is " +
                         (w ? (w->open ? "open" : "closed") : "not there"));
}

Outcome Driver::expect_top(std::string_view window) {
    const int16_t top = desktop().windows().top();
    std::string top_title = "none";
    for (const auto& w : titled_windows(desktop()))
        if (w.handle == top) top_title = w.title;
    // With handle 0 nothing is on top, and only the word none passes. Otherwise the titles must be
    // equal.
    if (top == 0 ? window == "none" : top_title == window) return {};
    return Outcome::fail("expected " + in_quotes(window) + " on top, but it is " +
                         in_quotes(top_title));
}

Outcome Driver::expect_text(std::string_view window, int object, std::string_view text) {
    ObjectView o;
    if (Outcome r = object_of(window, object, o); !r.ok) return r;
    if (o.text == text) return {};
    return Outcome::fail("expected object " + std::to_string(object) + " of " + in_quotes(window) +
                         " to read " + in_quotes(text) + ", but it reads " + in_quotes(o.text));
}

Outcome Driver::expect_state(std::string_view window, int object, uint16_t state) {
    ObjectView o;
    if (Outcome r = object_of(window, object, o); !r.ok) return r;
    // The whole state word must match, so one further bit set in the object makes the step fail.
    if (o.state == state) return {};
    return Outcome::fail("expected object " + std::to_string(object) + " of " + in_quotes(window) +
                         " in state " + std::to_string(state) + ", but it is in state " +
                         std::to_string(o.state));
}

Outcome Driver::expect_rect(std::string_view window, desktop::Rect outer) {
    const auto w = find_window(desktop(), window);
    if (!w) return Outcome::fail("no window titled " + in_quotes(window));
    if (w->outer == outer) return {};
    char got[96];
    std::snprintf(got, sizeof got, "%d %d %d %d", w->outer.x, w->outer.y, w->outer.w, w->outer.h);
    return Outcome::fail("expected " + in_quotes(window) + " at " + std::to_string(outer.x) + " " +
                         std::to_string(outer.y) + " " + std::to_string(outer.w) + " " +
                         std::to_string(outer.h) + ", but it is at " + got);
}

// A match uses up its line and all lines before it, so successive expectations must follow the
// transcript's order. With lines A, B and C, finding B leaves only C, and a later search for A
// fails. A search that finds nothing removes nothing, so it can be repeated after more steps.
Outcome Driver::expect_seen(std::string_view text) {
    for (auto line = unseen_.begin(); line != unseen_.end(); ++line) {
        if (line->find(text) == std::string::npos) continue;
        // The sizes are subtracted before the erase, while the lines still exist; otherwise
        // keep_for_seen() would work with too high a byte count and drop lines early.
        for (auto gone = unseen_.begin(); gone != std::next(line); ++gone)
            unseen_bytes_ -= gone->size();
        unseen_.erase(unseen_.begin(), std::next(line));
        dropped_ = 0;
        return {};
    }
    std::string why = "no transcript line holds " + in_quotes(text);
    if (dropped_ > 0)
        why += " (of the lines since the last match only the last " +
               std::to_string(unseen_.size()) + " are kept; " + std::to_string(dropped_) +
               " before them were not looked at)";
    return Outcome::fail(why);
}

Outcome Driver::expect_faults(std::size_t count) {
    // The list is not emptied here, so the count covers earlier steps as well, not just what
    // happened since the last check.
    const auto& faults = session_.machine().faults().all();
    if (faults.size() == count) return {};
    std::string why = "expected " + std::to_string(count) + " faults, but there are " +
                      std::to_string(faults.size());
    for (const auto& f : faults) why += "\n  " + f.source + ": " + f.what;
    return Outcome::fail(why);
}

Outcome Driver::print(std::string_view words) {
    // Made at the first print, so a script that does not print adds no application to the desktop.
    // Later prints share it, along with its slots and its count of waiting requests.
    if (!printer_) printer_ = std::make_unique<print_service::PrintRequester>(desktop(), "script");
    print_service::DeskSetup setup = print_service::desk_setup(session_);
    if (port_kinds_) setup.ports = *port_kinds_;
    const auto r =
        script::print_from_script(session_.scheduler(), *printer_, words, setup, 10'000, trusted_);
    if (r.state == PrintOutcome::State::refused) return Outcome::fail(r.line);
    // A job that was not queued is counted but does not fail the step. Its line goes to the
    // transcript, where expect_seen() can look for it; only a refusal fails at once.
    if (r.state == PrintOutcome::State::not_queued) ++not_queued_;
    desktop().say(r.line);
    return {};
}

}  // namespace script
