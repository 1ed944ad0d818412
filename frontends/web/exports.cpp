// What the page's script calls: plain C functions over the one Page of the process. Input
// calls only queue; `web_pump` runs the accessory (it switches to the guest's fiber, so the
// page calls it from a fresh task, never from inside another call into the wasm).
#include <emscripten/emscripten.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "frontends/web/page.h"
#include "frontends/web/web_keys.h"

namespace {

std::unique_ptr<web::Page> page;
std::string text_out;  // the last text handed to the page's script

const char* hand_out(std::string text) {
    text_out = std::move(text);
    return text_out.c_str();
}

}  // namespace

extern "C" {

// `script`: null for the desktop on real time, else a script to play (`paced`: step by step).
EMSCRIPTEN_KEEPALIVE void web_open(const char* script, int paced) {
    web::PageOptions options;
    if (script) options.script = script;
    options.script_pace = paced != 0;
    page = std::make_unique<web::Page>(std::move(options));
}

EMSCRIPTEN_KEEPALIVE void web_start() {
    page->start();
}
EMSCRIPTEN_KEEPALIVE void web_pump() {
    page->pump();
}
// Milliseconds until the next pump is due; -1: only input wakes the page.
EMSCRIPTEN_KEEPALIVE double web_sleep_ms() {
    const auto ms = page->sleep_ms();
    return ms ? static_cast<double>(*ms) : -1.0;
}

EMSCRIPTEN_KEEPALIVE void web_key(int code, int shift) {
    page->queue({web::Input::Kind::key, static_cast<uint16_t>(code), static_cast<uint16_t>(shift)});
}
// A key going down: KeyboardEvent.code and .key, and modifiers as bits (1 Shift, 2 Ctrl, 4 Alt,
// 8 Num Lock, 16 Caps Lock, 32 the right Shift); 1 when it is a key of the PC keyboard.
EMSCRIPTEN_KEEPALIVE int web_key_event(const char* code, const char* key, int bits) {
    const web::Modifiers m{(bits & 1) != 0, (bits & 32) != 0, (bits & 2) != 0,
                           (bits & 4) != 0, (bits & 8) != 0,  (bits & 16) != 0};
    const auto pc = web::pc_key(code, key, m);
    if (!pc) return 0;
    page->queue({web::Input::Kind::key, pc->code, pc->shift});
    return 1;
}

// kind: 0 move, 1 press, 2 release; button 1 left, 2 right.
EMSCRIPTEN_KEEPALIVE void web_mouse(int kind, int x, int y, int button, int clicks, int shift) {
    using K = web::Input::Kind;
    const K k = kind == 1 ? K::press : kind == 2 ? K::release : K::move;
    page->queue({k, 0, static_cast<uint16_t>(shift), static_cast<int16_t>(x),
                 static_cast<int16_t>(y), static_cast<int16_t>(clicks),
                 static_cast<uint16_t>(button)});
}

EMSCRIPTEN_KEEPALIVE const uint8_t* web_frame() {
    return page->frame();
}
EMSCRIPTEN_KEEPALIVE int web_frame_changed() {
    return page->take_frame_changed() ? 1 : 0;
}
// The pointer's form (desktop::Pointer::Form as a number), or -1 while it is hidden.
EMSCRIPTEN_KEEPALIVE int web_pointer() {
    const auto& pointer = page->pointer();
    return pointer.visible() ? static_cast<int>(pointer.form) : -1;
}
EMSCRIPTEN_KEEPALIVE double web_bells() {
    return static_cast<double>(page->bells());
}

// The oldest finished print job: its number (0: none), size and bytes; then web_job_done.
EMSCRIPTEN_KEEPALIVE int web_job_number() {
    const auto* job = page->tray().finished();
    return job ? static_cast<int>(job->number) : 0;
}
EMSCRIPTEN_KEEPALIVE int web_job_size() {
    const auto* job = page->tray().finished();
    return job ? static_cast<int>(job->bytes.size()) : 0;
}
EMSCRIPTEN_KEEPALIVE const uint8_t* web_job_bytes() {
    const auto* job = page->tray().finished();
    return job ? job->bytes.data() : nullptr;
}
EMSCRIPTEN_KEEPALIVE void web_job_done() {
    if (page->tray().finished()) page->tray().pop();
}

// Writes a file for drive C:; "" when written, else why not (web_name_added names it).
EMSCRIPTEN_KEEPALIVE const char* web_add_file(const char* name, const uint8_t* bytes, int size) {
    return hand_out(
        page->uploads().add(name, {bytes, static_cast<std::size_t>(size < 0 ? 0 : size)}));
}
// What DOS calls each file written since the last call: a line each, "+" or "-" (refused)
// and the message for the user.
EMSCRIPTEN_KEEPALIVE const char* web_name_added() {
    std::string lines;
    for (const auto& added : page->uploads().name_added())
        lines += (added.ok ? "+" : "-") + added.message + "\n";
    return hand_out(std::move(lines));
}

// Characters typed as the keyboard types them (the page's on-screen keys and text field).
EMSCRIPTEN_KEEPALIVE int web_type(const char* text) {
    return static_cast<int>(page->type(text));
}
// The clipboard: the Calculator's number ("" when none), and a number pasted into it.
EMSCRIPTEN_KEEPALIVE const char* web_copy_number() {
    return hand_out(page->copy_number().value_or(""));
}
EMSCRIPTEN_KEEPALIVE int web_paste_number(const char* text) {
    return page->paste_number(text) ? 1 : 0;
}

// A file the page brings along (the tour), as text; empty when there is none.
EMSCRIPTEN_KEEPALIVE const char* web_read_file(const char* path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return hand_out(text.str());
}

EMSCRIPTEN_KEEPALIVE const char* web_object_text(const char* window, int object) {
    return hand_out(page->object_text(window, object));
}
// The screen point of the Desk title or a Desk menu line, as y * 65536 + x; -1 when none.
EMSCRIPTEN_KEEPALIVE int web_menu_point(const char* text) {
    const auto p = page->menu_point(text);
    return p ? p->second * 65536 + p->first : -1;
}
// The centre of an object of the form in a window, as web_menu_point; -1 when none.
EMSCRIPTEN_KEEPALIVE int web_object_point(const char* window, int object) {
    const auto p = page->object_point(window, object);
    return p ? p->second * 65536 + p->first : -1;
}
// An open window's outer rectangle as "x y w h"; "" when it is not open.
EMSCRIPTEN_KEEPALIVE const char* web_window_rect(const char* window) {
    const auto r = page->window_rect(window);
    if (!r) return hand_out("");
    return hand_out(std::to_string(r->x) + " " + std::to_string(r->y) + " " + std::to_string(r->w) +
                    " " + std::to_string(r->h));
}
EMSCRIPTEN_KEEPALIVE const char* web_script_status() {
    return page->script_status().c_str();
}
EMSCRIPTEN_KEEPALIVE const char* web_script_output() {
    return hand_out(page->take_script_output());
}

}  // extern "C"

int main() {
    return 0;
}
