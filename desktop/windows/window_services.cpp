// The window services, opcodes 100 to 108: create, open, close, delete, get, set, find and
// calc (win_update, 107, is served with the screen bracket). A window belongs to the
// application that created it; a call about a handle that is not in use, or about another
// application's window, is a recorded fault answered with o0 = 0 and changes nothing.
#include <string>

#include "desktop/desktop.h"

namespace desktop {

namespace {

using machine::Completion;

// Takes four consecutive input words, starting at `first`, as x, y, w and h. win_create and
// win_open pass 1, since one word comes before the rectangle; win_set and win_calc pass 2, since
// words 0 and 1 are both taken there.
Rect rect_at(const ServiceCall& call, int first) {
    return {call.in(first), call.in(first + 1), call.in(first + 2), call.in(first + 3)};
}

// Fills o1 to o4 and leaves o0 alone, because that word carries the success flag, which each
// caller sets itself.
void out_rect(ServiceCall& call, Rect r) {
    call.out(1, r.x);
    call.out(2, r.y);
    call.out(3, r.w);
    call.out(4, r.h);
}

// The caller's own window, or null after recording why not.
const Window* own_window(Desktop& d, const ServiceCall& call, const Application& app,
                         const char* what) {
    // No output word is written here, and the callers return at once on null. A service must
    // therefore not set o0 to 1 until this check has passed.
    const int16_t handle = call.in(0);
    const Window* w = d.windows().find(handle);
    if (!w) {
        d.fault(std::string(what) + " of window " + std::to_string(handle) + ", not in use");
        return nullptr;
    }
    if (w->owner != app.id) {
        d.fault(std::string(what) + " of window " + std::to_string(handle) + " of application " +
                std::to_string(w->owner) + " by application " + std::to_string(app.id));
        return nullptr;
    }
    return w;
}

// There is no ownership check, as the window does not exist yet: app.id is handed over as its
// owner, the value own_window compares in later calls. The manager's result goes to the
// application unchanged in o0.
Completion win_create(Desktop& d, ServiceCall& call, Application& app) {
    call.out(0, d.windows().create(app.id, call.in(0), rect_at(call, 1)));
    return Completion::done;
}

Completion win_open(Desktop& d, ServiceCall& call, Application& app) {
    const Window* w = own_window(d, call, app, "win_open");
    if (!w) return Completion::done;
    // The handle is copied out so that the change works from a number and not through `w`, which
    // points at a record the window manager is about to alter. win_close, win_delete and win_set
    // do the same.
    const int16_t h = w->handle;
    const Rect outer = rect_at(call, 1);
    d.change_windows([&](WindowManager& m) { return m.open(h, outer); }, h);
    call.out(0, 1);
    return Completion::done;
}

Completion win_close(Desktop& d, ServiceCall& call, Application& app) {
    const Window* w = own_window(d, call, app, "win_close");
    if (!w) return Completion::done;
    const int16_t h = w->handle;
    d.change_windows([&](WindowManager& m) { return m.close(h); });
    call.out(0, 1);
    return Completion::done;
}

Completion win_delete(Desktop& d, ServiceCall& call, Application& app) {
    const Window* w = own_window(d, call, app, "win_delete");
    if (!w) return Completion::done;
    // Must be read before the removal; after it `w` no longer stands for a window in use.
    const int16_t h = w->handle;
    d.change_windows([&](WindowManager& m) { return m.remove(h); });
    call.out(0, 1);
    return Completion::done;
}

// Looks the handle up directly instead of through own_window, so an application can also read
// windows it does not own. Handle 0 means the desktop itself. Success is assumed in o0 first, and
// the final branch takes it back when no field matched or the handle is not in use.
Completion win_get(Desktop& d, ServiceCall& call, Application&) {
    const int16_t handle = call.in(0), field = call.in(1);
    WindowManager& windows = d.windows();
    const Window* w = windows.find(handle);
    call.out(0, 1);
    // Answered whatever the handle is, even one not in use, since the top window does not depend
    // on it.
    if (field == WIN_TOP) {
        call.out(1, windows.top());
    } else if (field == WIN_FIRST_RECT && (handle == 0 || w)) {
        out_rect(call, windows.first_rect(handle));
    } else if (field == WIN_NEXT_RECT && (handle == 0 || w)) {
        out_rect(call, windows.next_rect(handle));
    } else if (handle == 0 && field == WIN_WORK_AREA) {
        // The two desktop branches come before the window ones, so handle 0 gets the fixed desk
        // area or the full screen, without a window record.
        out_rect(call, WindowManager::DESK);
    } else if (handle == 0 && field == WIN_OUTER) {
        out_rect(call, {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT});
    } else if (w && field == WIN_WORK_AREA) {
        out_rect(call, w->work());
    } else if (w && field == WIN_OUTER) {
        out_rect(call, w->outer);
    } else if (w && field == WIN_TITLE) {
        call.out(1, static_cast<int16_t>(w->title.offset));
        call.out(2, static_cast<int16_t>(w->title.segment));
    } else {
        d.fault("win_get of window " + std::to_string(handle) + " field " + std::to_string(field) +
                " is not served");
        call.out(0, 0);
    }
    return Completion::done;
}

Completion win_set(Desktop& d, ServiceCall& call, Application& app) {
    const Window* w = own_window(d, call, app, "win_set");
    if (!w) return Completion::done;
    const int16_t h = w->handle, field = call.in(1);
    call.out(0, 1);
    if (field == WIN_TITLE) {
        // The casts keep the bit pattern of words that arrive signed: an input of -32768 becomes
        // 0x8000, not a negative address part.
        const machine::FarAddress title{static_cast<uint16_t>(call.in(2)),
                                        static_cast<uint16_t>(call.in(3))};
        d.change_windows([&](WindowManager& m) { return m.set_title(h, title); });
    } else if (field == WIN_OUTER) {
        const Rect outer = rect_at(call, 2);
        d.change_windows([&](WindowManager& m) { return m.set_outer(h, outer); }, h);
    } else if (field == WIN_TOP) {
        d.change_windows([&](WindowManager& m) { return m.bring_to_top(h); });
    } else {
        d.fault("win_set of field " + std::to_string(field) + " is not served");
        call.out(0, 0);
    }
    return Completion::done;
}

// The window under a point: its handle, 0 for the desktop.
Completion win_find(Desktop& d, ServiceCall& call, Application&) {
    call.out(0, d.windows().hit(call.in(0), call.in(1)).handle);
    return Completion::done;
}

// Pure arithmetic on a window kind and a rectangle: no handle is involved, so nothing is looked up
// and no window changes. An unknown direction is a fault with o0 back at 0.
Completion win_calc(Desktop& d, ServiceCall& call, Application&) {
    const int16_t direction = call.in(0), kind = call.in(1);
    const Rect r = rect_at(call, 2);
    call.out(0, 1);
    if (direction == WCALC_OUTER) {
        out_rect(call, outer_from_work(kind, r));
    } else if (direction == WCALC_WORK) {
        out_rect(call, work_from_outer(kind, r));
    } else {
        d.fault("win_calc direction " + std::to_string(direction));
        call.out(0, 0);
    }
    return Completion::done;
}

}  // namespace

// The services are local to this source, so a call can reach them only through this registration.
void install_window_services(Desktop& d) {
    d.install(OP_WIN_CREATE, win_create);
    d.install(OP_WIN_OPEN, win_open);
    d.install(OP_WIN_CLOSE, win_close);
    d.install(OP_WIN_DELETE, win_delete);
    d.install(OP_WIN_GET, win_get);
    d.install(OP_WIN_SET, win_set);
    d.install(OP_WIN_FIND, win_find);
    d.install(OP_WIN_CALC, win_calc);
}

}  // namespace desktop
