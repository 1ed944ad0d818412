// Object services: drawing, finding, locating, changing and fixing up objects of a tree in
// machine memory. What is wrong with a tree is recorded as a fault of the call.
#include <string>

#include "desktop/desktop.h"
#include "desktop/objects/drawable.h"
#include "desktop/objects/object_draw.h"
#include "desktop/objects/tree.h"

namespace desktop {

namespace {

using machine::Completion;
// Takes four arguments in a row as x, y, width and height; `first` = 2 reads arguments 2 to 5.
Rect rect_in(const ServiceCall& call, int first) {
    return {call.in(first), call.in(first + 1), call.in(first + 2), call.in(first + 3)};
}

// The tree only collects its problems and is gone when the service returns, so this must come
// after the last use of the tree; what is found later would be lost.
void report(Desktop& d, const char* service, const Tree& tree) {
    for (const auto& p : tree.problems()) d.fault(std::string(service) + ": " + p);
}

Completion obj_draw(Desktop& d, ServiceCall& call, Application&) {
    Tree tree(d.memory(), call.addr(0));
    // Cutting out the menu bar and the open menu can leave several rectangles. Each gets a walk of
    // its own with fresh flags, so objects that span two of them are painted in both.
    for (const Rect& r : drawable_parts(d, rect_in(call, 2)))
        draw_objects(d.display().screen(), tree, call.in(0), call.in(1), r);
    report(d, "obj_draw", tree);
    call.out(0, 1);
    return Completion::done;
}

Completion obj_find(Desktop& d, ServiceCall& call, Application&) {
    Tree tree(d.memory(), call.addr(0));
    // A miss is the result -1 and is no fault by itself.
    call.out(
        0, static_cast<int16_t>(find_object(tree, call.in(0), call.in(1), call.in(2), call.in(3))));
    report(d, "obj_find", tree);
    return Completion::done;
}

Completion obj_offset(Desktop& d, ServiceCall& call, Application&) {
    Tree tree(d.memory(), call.addr(0));
    const auto at = tree.offset(call.in(0));
    if (!at) tree.problem("object " + std::to_string(call.in(0)) + " is not in the tree");
    // All three results are set in either case; an unknown object answers 0 with the position (0,
    // 0).
    call.out(0, at ? 1 : 0);
    call.out(1, at ? at->x : 0);
    call.out(2, at ? at->y : 0);
    report(d, "obj_offset", tree);
    return Completion::done;
}

Completion obj_change(Desktop& d, ServiceCall& call, Application&) {
    Tree tree(d.memory(), call.addr(0));
    const int object = call.in(0);
    const auto r = tree.screen_rect(object);
    // The rectangle also serves as the test for existence: without it set_state is not called and
    // memory stays as it was.
    if (!r || !tree.set_state(object, static_cast<uint16_t>(call.in(6)))) {
        tree.problem("object " + std::to_string(object) + " is not in the tree");
    } else if (call.in(7) != 0) {
        // Redrawing follows the state change, since the painter reads the state from the tree.
        // With argument 7 zero the change stays in memory and the screen is untouched. The inner r
        // is a part of the clip and hides the object's rectangle.
        for (const Rect& r : drawable_parts(d, rect_in(call, 2)))
            redraw_object(d.display().screen(), tree, object, r);
    }
    call.out(0, r ? 1 : 0);
    report(d, "obj_change", tree);
    return Completion::done;
}

// Resource form: whole cells in the low byte, extra pixels in the high byte.
int16_t cells_to_pixels(int16_t value, int cell) {
    // Unsigned, so that the shift below brings in no sign bits and the extra pixels range from 0
    // to 255.
    const auto v = static_cast<uint16_t>(value);
    // With a cell of 8, 0x0302 is 2 * 8 + 3 = 19 pixels.
    return static_cast<int16_t>((v & 0xff) * cell + (v >> 8));
}

// Converts an object in place, so it may run only once for each: a second run would take the
// pixels for cells and turn 19 into 152 with a cell of 8.
Completion obj_fix(Desktop& d, ServiceCall& call, Application&) {
    Tree tree(d.memory(), call.addr(0));
    const int object = call.in(0);
    if (!tree.has(object)) {
        tree.problem("object " + std::to_string(object) + " is not in the tree");
        call.out(0, 0);
    } else {
        const ObjectRecord& o = tree.object(object);
        tree.set_geometry(object, cells_to_pixels(o.x, CELL_WIDTH),
                          cells_to_pixels(o.y, CELL_HEIGHT), cells_to_pixels(o.w, CELL_WIDTH),
                          cells_to_pixels(o.h, CELL_HEIGHT));
        call.out(0, 1);
    }
    report(d, "obj_fix", tree);
    return Completion::done;
}

}  // namespace

void install_object_services(Desktop& d) {
    d.install(OP_OBJ_DRAW, obj_draw);
    d.install(OP_OBJ_FIND, obj_find);
    d.install(OP_OBJ_OFFSET, obj_offset);
    d.install(OP_OBJ_CHANGE, obj_change);
    d.install(OP_OBJ_FIX, obj_fix);
}

}  // namespace desktop
