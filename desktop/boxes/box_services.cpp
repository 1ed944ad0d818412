// Box services: the grow and shrink animations (recorded, taking no time), and the two that
// follow the mouse until its button is released, box_watch and box_rubber. Those answer at
// once when the button is already up (a simple click); otherwise they wait for the host to
// move the mouse or release the button and look again each time it does.
#include <algorithm>
#include <cstdio>

#include "desktop/desktop.h"
#include "desktop/objects/drawable.h"
#include "desktop/objects/object_draw.h"

namespace desktop {

namespace {

using machine::Completion;
constexpr uint16_t LEFT_BUTTON = 1;

// Subtracting two coordinates gives an int; this narrows it back so that std::max can compare it
// with a 16-bit minimum.
int16_t s16(int v) {
    return static_cast<int16_t>(v);
}

Rect rect_in(const ServiceCall& call, int first) {
    return {call.in(first), call.in(first + 1), call.in(first + 2), call.in(first + 3)};
}

// Completion::wait makes on_trap return before it writes results, so the values a service puts out
// count only on its last pass. The wait is reset first, so modal_done starts false on each look.
Completion wait_for_mouse(Application& app) {
    app.wait = {};
    app.wait.kind = PendingWait::Kind::modal;
    return Completion::wait;
}

Completion answered(Application& app) {
    app.wait = {};
    return Completion::done;
}

// Parameters 0 to 3 are the small rectangle and 4 to 7 the large one, for growing and shrinking
// alike; only the kind tells the direction.
Completion animate(Desktop& d, ServiceCall& call, BoxAnimation::Kind kind) {
    const BoxAnimation a{kind, rect_in(call, 0), rect_in(call, 4)};
    d.display().animations.push_back(a);
    char line[128];
    std::snprintf(line, sizeof line, "box %s %d,%d,%d,%d %s %d,%d,%d,%d",
                  kind == BoxAnimation::Kind::grow ? "grows" : "shrinks", a.small.x, a.small.y,
                  a.small.w, a.small.h, kind == BoxAnimation::Kind::grow ? "to" : "from", a.large.x,
                  a.large.y, a.large.w, a.large.h);
    d.say(line);
    call.out(0, 1);
    return Completion::done;
}

Completion box_grow(Desktop& d, ServiceCall& call, Application&) {
    return animate(d, call, BoxAnimation::Kind::grow);
}

Completion box_shrink(Desktop& d, ServiceCall& call, Application&) {
    return animate(d, call, BoxAnimation::Kind::shrink);
}

// Each pass works out everything afresh from the parameters and the current mouse: in(1) is the
// object, in(2) its state with the mouse inside and in(3) its state with the mouse outside.
Completion box_watch(Desktop& d, ServiceCall& call, Application& app) {
    Tree tree(d.memory(), call.addr(0));
    const int object = call.in(1);
    const auto r = tree.screen_rect(object);
    if (!r) {
        d.fault("box_watch: object " + std::to_string(object) + " is not in the tree");
        call.out(0, 0);
        return answered(app);
    }
    const bool inside = r->contains(d.input().mouse_x(), d.input().mouse_y());
    const auto state = static_cast<uint16_t>(inside ? call.in(2) : call.in(3));
    // Redrawing only on a change keeps mouse moves within the same side of the edge from painting
    // the object again. This comes before the button test, so a simple click also leaves the
    // object in the state that fits the mouse.
    if (tree.object(object).state != state) {
        tree.set_state(object, state);
        for (const Rect& r : drawable_parts(d, SCREEN_RECT))
            redraw_object(d.display().screen(), tree, object, r);
    }
    for (const auto& p : tree.problems()) d.fault("box_watch: " + p);
    if (d.input().mouse_buttons() & LEFT_BUTTON) return wait_for_mouse(app);
    call.out(0, inside ? 1 : 0);
    return answered(app);
}

// The outline is drawn by inverting pixels, so inverting the same rectangle again restores what
// was under it. That must happen before the new size is drawn or the call ends. The rectangle is
// kept in the display because nothing else survives from one pass to the next.
Completion box_rubber(Desktop& d, ServiceCall& call, Application& app) {
    Display& display = d.display();
    if (display.rubber_outline) invert_outline(display.screen(), *display.rubber_outline);
    display.rubber_outline.reset();
    const int16_t x = call.in(0), y = call.in(1);
    // The size follows the mouse but not below the given minimum: with x = 100 and a minimum of
    // 20, a mouse at 150 gives 50, and one at 90 gives -10, so 20 is used.
    const int16_t w = std::max<int16_t>(call.in(2), s16(d.input().mouse_x() - x));
    const int16_t h = std::max<int16_t>(call.in(3), s16(d.input().mouse_y() - y));
    if (d.input().mouse_buttons() & LEFT_BUTTON) {
        display.rubber_outline = Rect{x, y, w, h};
        invert_outline(display.screen(), *display.rubber_outline);
        return wait_for_mouse(app);
    }
    call.out(0, 1);
    call.out(1, w);
    call.out(2, h);
    return answered(app);
}

}  // namespace

void install_box_services(Desktop& d) {
    d.install(OP_BOX_RUBBER, box_rubber);
    d.install(OP_BOX_GROW, box_grow);
    d.install(OP_BOX_SHRINK, box_shrink);
    d.install(OP_BOX_WATCH, box_watch);
}

}  // namespace desktop
