#pragma once
// The ZOL desktop stand-in: the application services behind interrupt 0xEF. It decodes each
// call's parameter block from machine memory, serves it from the services installed by its
// parts (applications and events, windows, objects, dialogs...), and keeps what tests and the
// front-ends observe: the accessory menu, the screen bracket, the log of calls, a transcript.
// A call it does not serve is recorded as a fault and answered with zeros.
//
//   machine::Machine m;
//   desktop::Desktop desk(m);               // installs itself on interrupt 0xEF
//   session::Scheduler turns(desk);         // the guest's turns (frontends/session)
//   m.load(program);                        // the guest traps into it with INT EFh
//   turns.service_guest();                  // it runs until it waits for something
//   desk.input().press_key(0x1C0D);         // the user's input, routed to an application
//   turns.service_guest();                  // it takes the key
//   desk.display().screen();                // what the user sees
//
// The desktop keeps the service calls, the applications and their messages (send), the
// windows and the screen; input routing is desktop::InputRouter's (input()).
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "desktop/applications.h"
#include "desktop/desktop_hooks.h"
#include "desktop/event_wait.h"
#include "desktop/geometry.h"
#include "desktop/input/input_router.h"
#include "desktop/menu/menu_bar.h"
#include "desktop/screen/display.h"
#include "desktop/service_call.h"
#include "desktop/windows/exposure.h"
#include "desktop/windows/window_manager.h"
#include "machine/machine.h"

namespace desktop {

class Desktop;
using Service = machine::Completion (*)(Desktop&, ServiceCall&, Application&);
inline constexpr int OPCODES = 130;

// One service call as the desktop saw it, for tests and the transcript.
struct CallRecord {
    int16_t opcode = 0;
    int16_t app = 0;
    std::vector<int16_t> in;
    std::vector<machine::FarAddress> addr;
};

struct DesktopConfig {
    int16_t colour_planes = 4;
    // Virtual time a timer-0 wait costs the guest, and how many such waits in a row are
    // answered before the host gets a turn.
    uint32_t poll_cost_us = 250;
    uint32_t polls_per_turn = 64;
};

class Desktop {
  public:
    explicit Desktop(machine::Machine& machine, DesktopConfig config = {});
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    machine::Machine& machine() { return machine_; }
    machine::Memory& memory() { return machine_.memory(); }
    const DesktopConfig& config() const { return config_; }
    void install(int opcode, Service service);

    // Applications.
    Applications& applications() { return apps_; }
    Application& add_host_application(std::string name);
    Application* guest();  // the application that traps from machine code, once attached
    // Delivers a copy of the 8 words to `to`; an unknown destination is a recorded fault.
    bool send(int16_t from, int16_t to, const Message& message);

    // The user's keys, presses and drags, and the mouse (desktop/input/input_router.h).
    InputRouter& input() { return input_; }
    const InputRouter& input() const { return input_; }

    // The menu bar and its Desk menu of accessory entries.
    MenuBar& menu_bar() { return menu_; }
    const std::vector<MenuEntry>& accessory_menu() const { return menu_.entries(); }
    int16_t add_menu_entry(int16_t app, std::string text) {
        return menu_.add(app, std::move(text));
    }
    // Takes every accessory's windows away and tells each accessory with MSG_ACC_CLOSE, one
    // message per menu entry it registered.
    void close_accessories();

    // Changes of the windows, made through here so that what they expose is redrawn: the
    // owners get MSG_REDRAW and the painter repaints the desktop's parts, at once or, while
    // the screen is held, when it is given back. `whole`: a window whose contents appeared
    // or moved. Answers what `change` answered.
    template <class Change>
    bool change_windows(Change change, int16_t whole = 0) {
        exposure_.before(windows_);
        const bool changed = change(windows_);
        exposure_.after(windows_, whole);
        flush_screen_changes();
        return changed;
    }

    // The screen bracket (win_update).
    bool screen_held() const { return update_depth_ > 0; }
    uint64_t update_brackets() const { return update_brackets_; }

    // Observation.
    const std::vector<CallRecord>& calls() const { return calls_; }
    void clear_calls() { calls_.clear(); }
    void set_call_logging(bool on) {
        log_calls_ = on;
        poll_decoding_ = 0;  // a logged call goes the whole way
    }
    void set_transcript(std::function<void(const std::string&)> sink) {
        transcript_ = std::move(sink);
    }
    void say(const std::string& line) {
        if (transcript_) transcript_(line);
    }
    void fault(const std::string& what) { machine_.faults().record("desktop", what); }
    // Called each time an application begins a multi-event wait, between two of its passes:
    // the host may look at what the guest exports then and find it whole. Kept cheap, since
    // a guest that polls waits thousands of times a second.
    void on_event_wait(void (*seen)(void* context), void* context) {
        event_wait_ = seen;
        event_wait_context_ = context;
    }
    void event_wait_begins() {
        if (event_wait_) event_wait_(event_wait_context_);
    }
    // The multi-event wait answered the call of this decoding as a poll at once, with the
    // input as it was then: the same call made again may be answered at once (poll_answer.h).
    void remember_poll(uint64_t decoding, const InputState& input) {
        poll_decoding_ = log_calls_ ? 0 : decoding;
        polled_input_ = input;
    }

    // The windows (read-only queries for drawing: stacking(), visible_work(), visible_outer()).
    WindowManager& windows() { return windows_; }
    const WindowManager& windows() const { return windows_; }
    int16_t top_window() const { return windows_.top(); }

    // The part that draws the desktop's own pieces of the screen; none by default.
    void set_painter(DesktopPainter* painter) { painter_ = painter; }
    DesktopPainter* painter() const { return painter_; }

    // What the user sees: the screen, the pointer, the dialog in progress (desktop/screen).
    Display& display() { return display_; }

    // For the services.
    void begin_update();
    void end_update();
    // A closed menu's area: what it covered is shown again.
    void uncover(Rect area);

  private:
    machine::Completion on_trap(machine::Registers& registers);
    [[gnu::noinline]] machine::Completion serve(machine::Registers& registers);  // any call
    void note_tree(Application& app, machine::FarAddress tree);
    // Sends the pending redraws and repaints, unless the screen is held.
    void flush_screen_changes();

    machine::Machine& machine_;
    DesktopConfig config_;
    std::array<Service, OPCODES> services_{};
    Applications apps_;
    MenuBar menu_;
    Exposure exposure_;
    InputRouter input_{*this};
    int update_depth_ = 0;
    uint64_t update_brackets_ = 0;
    WindowManager windows_;
    DesktopPainter* painter_ = nullptr;
    std::vector<CallRecord> calls_;
    bool log_calls_ = true;
    // The last call decoded, answered again from its decoding while its bytes are unchanged.
    std::optional<ServiceCall> last_call_;
    Application* last_caller_ = nullptr;  // the application that made it
    uint64_t poll_decoding_ = 0;          // see remember_poll; 0: none
    InputState polled_input_;
    std::function<void(const std::string&)> transcript_;
    void (*event_wait_)(void*) = nullptr;
    void* event_wait_context_ = nullptr;
    Display display_;
};

// The parts of the desktop, each installing its services.
void install_application_services(Desktop& desktop);
void install_event_services(Desktop& desktop);
void install_window_services(Desktop& desktop);
void install_object_services(Desktop& desktop);
void install_box_services(Desktop& desktop);
void install_dialog_services(Desktop& desktop);
void install_mouse_services(Desktop& desktop);

}  // namespace desktop
