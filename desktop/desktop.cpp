/*
 * Answers a guest program's calls on interrupt EFh and passes messages to the applications. A trap
 * first tries the shortcut for a repeated poll, then goes to serve, which decodes the parameter
 * block, finds the caller by its data segment, runs the service installed for the opcode and
 * writes the results back. The decoded call and its caller are kept between traps, so a repeated
 * call skips both look-ups. Window changes gather in the exposure state until the screen is no
 * longer held, then leave as redraw messages and a repaint.
 */
#include "desktop/desktop.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "desktop/poll_answer.h"

namespace desktop {

namespace {
constexpr uint16_t SERVICES_CX = 200;

// The services whose first address is an object tree, by opcode.
constexpr std::array<bool, OPCODES> TAKES_TREE = [] {
    std::array<bool, OPCODES> takes{};
    for (int16_t op :
         {OP_OBJ_DRAW, OP_OBJ_FIND, OP_OBJ_OFFSET, OP_OBJ_CHANGE, OP_BOX_WATCH, OP_OBJ_FIX})
        takes[static_cast<std::size_t>(op)] = true;
    return takes;
}();
}  // namespace

Desktop::Desktop(machine::Machine& machine, DesktopConfig config)
    : machine_(machine), config_(config), display_(config.colour_planes) {
    // The handler holds this pointer, so the desktop must stay at one address while the machine
    // can raise EFh.
    machine_.install_interrupt(0xEF, "desktop services",
                               [this](machine::Registers& r) { return on_trap(r); });
    install_application_services(*this);
    install_event_services(*this);
    install_window_services(*this);
    install_object_services(*this);
    install_box_services(*this);
    install_dialog_services(*this);
    install_mouse_services(*this);
}

// A later install for the same opcode replaces the earlier one; an opcode out of range is ignored.
void Desktop::install(int opcode, Service service) {
    if (opcode >= 0 && opcode < OPCODES) services_[opcode] = service;
}

machine::Completion Desktop::on_trap(machine::Registers& r) {
    // The guest polling while it prints, the commonest call of all, is answered first.
    if (r.cx == SERVICES_CX && last_call_ && last_call_->decoding() == poll_decoding_ &&
        last_call_->repeats_wait_at(memory(), {r.bx, r.es}) &&
        answer_repeated_poll(*this, *last_call_, *last_caller_, polled_input_)) [[likely]] {
        event_wait_begins();
        return machine::Completion::done;
    }
    return serve(r);
}

machine::Completion Desktop::serve(machine::Registers& r) {
    if (r.cx != SERVICES_CX) {
        fault("interrupt EFh with CX = " + std::to_string(r.cx) + ", not 200");
        return machine::Completion::done;
    }
    const machine::FarAddress block{r.bx, r.es};
    if (!last_call_ || !last_call_->repeated_at(memory(), block)) {
        last_call_.emplace(memory(), block);
        // A new block may come from another application, so the caller is looked up again.
        last_caller_ = nullptr;
    }
    ServiceCall& call = *last_call_;
    if (!call.valid()) {
        fault("unreadable parameter block");
        return machine::Completion::done;
    }
    // A repeated call comes from the application found for it before: applications stay.
    Application* app = last_caller_ ? last_caller_ : apps_.find_by_segment(call.caller_segment());
    // An unknown data segment becomes a new application on its first call. The list is a deque, so
    // last_caller_ stays valid when more are added.
    if (!app)
        app = &apps_.add(machine_.guest_loaded() ? machine_.guest().name : "guest",
                         call.caller_segment());
    last_caller_ = app;

    const int16_t op = call.opcode();
    const bool known = op >= 0 && op < OPCODES;
    if (known && TAKES_TREE[static_cast<std::size_t>(op)]) note_tree(*app, call.addr(0));
    const Service service = known ? services_[op] : nullptr;
    if (!service) {
        // An unserved opcode still reaches the log and write_results below, and the guest runs on.
        fault("opcode " + std::to_string(op) + " is not served");
    } else if (service(*this, call, *app) == machine::Completion::wait) {
        // A waiting call leaves before it is logged or has results written.
        return machine::Completion::wait;
    }
    if (log_calls_) {
        CallRecord record{op, app->id, {}, {}};
        for (int i = 0; i < call.in_count(); ++i) record.in.push_back(call.in(i));
        for (int i = 0; i < call.addr_count(); ++i) record.addr.push_back(call.addr(i));
        calls_.push_back(std::move(record));
    }
    call.write_results(memory());
    return machine::Completion::done;
}

void Desktop::note_tree(Application& app, machine::FarAddress tree) {
    if (std::find(app.trees.begin(), app.trees.end(), tree) == app.trees.end())
        app.trees.push_back(tree);
}

Application& Desktop::add_host_application(std::string name) {
    return apps_.add(std::move(name), std::nullopt);
}

Application* Desktop::guest() {
    for (auto& a : apps_.all())
        if (a.segment) return &a;
    return nullptr;
}

bool Desktop::send(int16_t from, int16_t to, const Message& message) {
    Application* target = apps_.find(to);
    if (!target) {
        fault("message " + std::to_string(message.words[0]) + " from " + std::to_string(from) +
              " to unknown application " + std::to_string(to));
        return false;
    }
    target->messages.push_back(message);
    // Eleven 16-bit numbers of at most six characters (-32768) and the 27 characters between them
    // make 93, so the line fits.
    char line[128];
    std::snprintf(line, sizeof line, "message %d from %d to %d: %d %d %d %d %d %d %d %d",
                  message.words[0], from, to, message.words[0], message.words[1], message.words[2],
                  message.words[3], message.words[4], message.words[5], message.words[6],
                  message.words[7]);
    say(line);
    return true;
}

void Desktop::begin_update() {
    if (update_depth_ > 0) fault("win_update begin inside an update");
    // A nested begin is a fault but still counts: after two begins, the first end leaves the depth
    // at 1 and only the second flushes.
    ++update_depth_;
}

void Desktop::end_update() {
    if (update_depth_ == 0) {
        fault("win_update end without a begin");
        return;
    }
    if (--update_depth_ > 0) return;
    ++update_brackets_;
    // Redraws are queued before the held input is taken.
    flush_screen_changes();
    input_.take_held_input();
}

void Desktop::uncover(Rect area) {
    exposure_.uncover(windows_, area);
    flush_screen_changes();
}

void Desktop::flush_screen_changes() {
    // While the screen is held nothing is taken, so the changes stay pending for a later flush.
    if (screen_held() || !exposure_.pending()) return;
    for (const Redraw& r : exposure_.take_redraws(windows_)) {
        Message m;
        m.words = {MSG_REDRAW, 0, 0, r.handle, r.area.x, r.area.y, r.area.w, r.area.h};
        send(0, r.owner, m);
    }
    const RectList damage = exposure_.take_damage();
    if (painter_ && !damage.empty()) painter_->repaint(damage);
}

// An application with two menu entries has its windows removed once but gets two close messages,
// each with its entry's id in word 4. The windows go first, so they are gone when it reads them.
void Desktop::close_accessories() {
    std::vector<int16_t> accessories;
    for (const MenuEntry& e : menu_.entries())
        if (std::find(accessories.begin(), accessories.end(), e.app) == accessories.end())
            accessories.push_back(e.app);
    for (int16_t app : accessories) {
        change_windows([&](WindowManager& w) {
            for (int16_t h : w.handles_of(app)) w.remove(h);
            return true;
        });
    }
    for (const MenuEntry& e : menu_.entries()) {
        Message m;
        m.words = {MSG_ACC_CLOSE, 0, 0, 0, e.id, 0, 0, 0};
        send(0, e.app, m);
    }
}

}  // namespace desktop
