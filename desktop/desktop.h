#pragma once
// The ZOL desktop stand-in: the application services behind interrupt 0xEF. It decodes each
// call's parameter block from machine memory, serves it from the services installed by its
// parts (applications and events, windows, objects, dialogs...), and keeps what tests and the
// front-ends observe: the accessory menu, the screen bracket, the log of calls, a transcript.
// A call it does not serve is recorded as a fault and answered with zeros.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "desktop/applications.h"
#include "desktop/desktop_hooks.h"
#include "desktop/event_wait.h"
#include "desktop/menu/menu_bar.h"
#include "desktop/geometry.h"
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

    // Input from the user. A press on the menu bar, a window frame or the background is the
    // desktop's own (menus, topping, closing, moving) and reaches no application; a press in
    // the work area of the window on top goes to its owner as a button event. Keys go to the
    // owner of the window on top, or to the guest while no window is open. While an
    // application holds the screen, input waits until it gives the screen back.
    void press_key(uint16_t key, uint16_t shift = 0);
    // A press at (x, y): `buttons` is the button that went down (1 the left one, 2 the right
    // one). The button state is left as the caller keeps it: 0 (up again) unless a front end
    // with real buttons sets it down before the press and up at release_button. A press on a
    // window's mover starts a drag that release_button ends.
    void press_button(int16_t x, int16_t y, uint16_t shift = 0, int16_t clicks = 1,
                      uint16_t buttons = 1);
    void release_button(int16_t x, int16_t y);
    // Press at (x1, y1), move to (x2, y2) with the button down, release there.
    void drag(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t shift = 0);
    int16_t mouse_x() const { return mouse_x_; }
    int16_t mouse_y() const { return mouse_y_; }
    uint16_t mouse_buttons() const { return mouse_buttons_; }
    uint16_t shift_state() const { return shift_state_; }
    InputState input_state() const { return {mouse_x_, mouse_y_, mouse_buttons_, shift_state_}; }
    // The pointer moves with the buttons as they are: the open menu highlights the line under
    // it, and while the left button holds a window's mover, the window's outline follows.
    void move_mouse(int16_t x, int16_t y);
    void set_mouse_buttons(uint16_t buttons) { mouse_buttons_ = buttons, wake_modal(); }
    void set_shift_state(uint16_t shift) { shift_state_ = shift; }

    // The menu bar and its Desk menu of accessory entries.
    MenuBar& menu_bar() { return menu_; }
    const std::vector<MenuEntry>& accessory_menu() const { return menu_.entries(); }
    int16_t add_menu_entry(int16_t app, std::string text) { return menu_.add(app, std::move(text)); }
    // The desktop's own alert ("About this desktop..."), answered like any alert; while it is
    // up it takes all input and the guest waits.
    bool own_dialog_open() const { return own_dialog_; }
    // Sends MSG_ACC_OPEN for the entry; false if there is no such entry.
    bool choose_menu_entry(int16_t menu_id);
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
    void set_call_logging(bool on) { log_calls_ = on; }
    void set_transcript(std::function<void(const std::string&)> sink) {
        transcript_ = std::move(sink);
    }
    void say(const std::string& line) {
        if (transcript_) transcript_(line);
    }
    void fault(const std::string& what) { machine_.faults().record("desktop", what); }

    // The windows (read-only queries for drawing: stacking(), visible_work(), visible_outer()).
    WindowManager& windows() { return windows_; }
    const WindowManager& windows() const { return windows_; }
    int16_t top_window() const { return windows_.top(); }

    // The part that draws the desktop's own pieces of the screen; none by default.
    void set_painter(DesktopPainter* painter) { painter_ = painter; }
    DesktopPainter* painter() const { return painter_; }

    // What the user sees: the screen, the pointer, the dialog in progress (desktop/screen).
    Display& display() { return display_; }
    // A service that follows the mouse or shows a dialog waits modally; input and mouse
    // changes go to it (desktop/dialogs/modal_input.cpp).
    bool modal_active();
    void wake_modal();

    // For the services.
    void begin_update();
    void end_update();

private:
    machine::Completion on_trap(machine::Registers& registers);
    void note_tree(Application& app, int16_t opcode, const ServiceCall& call);
    // Sends the pending redraws and repaints, unless the screen is held.
    void flush_screen_changes();
    // Input as it happens, once nobody holds the screen.
    struct UserInput {
        enum class Kind { key, press, drag, menu } kind = Kind::key;
        uint16_t key = 0, shift = 0, buttons = 1;
        int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, clicks = 1;
        bool pressed_before = false;  // a drag whose press was taken already
    };
    void take_input(const UserInput& input);
    bool modal_input(const UserInput& input);
    void route_key(const UserInput& input);
    void route_press(const UserInput& input);
    void route_drag(const UserInput& input);
    void menu_click(int x, int y);
    void close_menu();
    void show_about();
    bool own_dialog_input(const UserInput& input);
    void deliver_press(Application& app, const UserInput& input);
    void send_window_message(int16_t code, int16_t handle, Rect rect = {});

    machine::Machine& machine_;
    DesktopConfig config_;
    std::array<Service, OPCODES> services_{};
    Applications apps_;
    MenuBar menu_;
    Exposure exposure_;
    std::vector<UserInput> deferred_input_;
    struct MoverDrag {
        int16_t handle = 0;  // 0: no drag
        int16_t x = 0, y = 0;
    } mover_drag_;
    bool own_dialog_ = false;
    int update_depth_ = 0;
    uint64_t update_brackets_ = 0;
    int16_t mouse_x_ = 320, mouse_y_ = 200;
    uint16_t mouse_buttons_ = 0;
    uint16_t shift_state_ = 0;
    WindowManager windows_;
    DesktopPainter* painter_ = nullptr;
    std::vector<CallRecord> calls_;
    bool log_calls_ = true;
    // The last call decoded, answered again from its decoding while its bytes are unchanged.
    std::optional<ServiceCall> last_call_;
    std::function<void(const std::string&)> transcript_;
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
