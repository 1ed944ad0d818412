/*
 * Runs the Clock in a new session whose desktop object and window services are replaced by small
 * functions that work directly on the accessory's own form records. Those functions share one
 * global record, which holds the answers a test chooses and the drawings made so far. SetUp clears
 * it, then start_at builds the session, installs the replacements and starts the accessory; the
 * input and desktop helpers need that session. Input is queued for the guest and served at once,
 * so its effects can be checked when the helper returns.
 */
#include "tests/clock/clock_fixture.h"

#include "accessory/clock/clock.h"
#include "accessory/forms/desk.h"
#include "accessory/forms/object_tree.h"
#include "accessory/platform/segment.h"
#include "desktop/geometry.h"

namespace clock_test {

namespace {

using machine::Completion;
// Global because the service functions are plain functions and get no fixture passed in.
DeskDoubles the_doubles;
// Must not be 0, which stands for a closed window.
constexpr int16_t CLOCK_HANDLE = 3;

// Turns the segment and offset in the call into a pointer to the accessory's memory, so writes
// through it change the real form.
FormObject* tree_at(const desktop::ServiceCall& call) {
    const auto a = call.addr(0);
    return tree_objects({a.offset, a.segment});
}

// Gives "" for an object that is no boxed text and "?" when its record can't be reached, so a
// broken link shows up in a comparison.
std::string text_in(FormObject* tree, int16_t k) {
    if (tree[k].type != OBJ_BOXTEXT) return "";
    const auto* info = static_cast<TextInfo*>(near_of(far_of_spec(tree[k].spec), 28));
    if (info == nullptr) return "?";
    return static_cast<const char*>(near_of(info->text, 1));
}

void note_drawn(FormObject* tree, int16_t first) {
    // The whole tree, or one object alone.
    const int16_t last = first == 0 ? 18 : first;
    // Text and state are copied, so later changes leave the entry as it was. Drawing from object 0
    // adds 19 entries, 0 to 18.
    for (int16_t k = first; k <= last; ++k)
        the_doubles.drawn.push_back({k, text_in(tree, k), tree[k].state});
}

// Cells to pixels: whole cells in the low byte, extra pixels in the high byte.
int16_t to_pixels(int16_t v, int cell) {
    // Unsigned, so that the shift brings in zeros. With 16-pixel cells 0x0702 becomes 2 * 16 + 7 =
    // 39.
    const auto u = static_cast<uint16_t>(v);
    return static_cast<int16_t>((u & 0xff) * cell + (u >> 8));
}

Completion obj_fix(desktop::Desktop&, desktop::ServiceCall& call, desktop::Application&) {
    // Converts in place, so an object must be fixed up once only; a second call would scale pixels
    // as if they were cells.
    FormObject& o = tree_at(call)[call.in(0)];
    o.x = to_pixels(o.x, desktop::CELL_WIDTH);
    o.y = to_pixels(o.y, desktop::CELL_HEIGHT);
    o.width = to_pixels(o.width, desktop::CELL_WIDTH);
    o.height = to_pixels(o.height, desktop::CELL_HEIGHT);
    call.out(0, 1);
    return Completion::done;
}

Completion obj_draw(desktop::Desktop&, desktop::ServiceCall& call, desktop::Application&) {
    note_drawn(tree_at(call), call.in(0));
    call.out(0, 1);
    return Completion::done;
}

Completion obj_offset(desktop::Desktop&, desktop::ServiceCall& call, desktop::Application&) {
    const FormObject* t = tree_at(call);
    const int16_t k = call.in(0);
    call.out(0, 1);
    // Adds a single level, which suits the root and its direct children. The root's own offset
    // must not be added twice.
    call.out(1, static_cast<int16_t>(t[0].x + (k == 0 ? 0 : t[k].x)));
    call.out(2, static_cast<int16_t>(t[0].y + (k == 0 ? 0 : t[k].y)));
    return Completion::done;
}

Completion obj_change(desktop::Desktop&, desktop::ServiceCall& call, desktop::Application&) {
    FormObject* t = tree_at(call);
    // Store the state before noting the drawing, or the entry would show the old one.
    t[call.in(0)].state = static_cast<uint16_t>(call.in(6));
    if (call.in(7) == 1) note_drawn(t, call.in(0));
    call.out(0, 1);
    return Completion::done;
}

Completion obj_find(desktop::Desktop&, desktop::ServiceCall& call, desktop::Application&) {
    call.out(0, the_doubles.found);
    return Completion::done;
}

// Tracking leaves the object in the state for where the mouse was released.
Completion box_watch(desktop::Desktop&, desktop::ServiceCall& call, desktop::Application&) {
    FormObject* t = tree_at(call);
    // The object is in word 1 here, not in word 0 as in the obj_ calls.
    const int16_t k = call.in(1);
    t[k].state = static_cast<uint16_t>(the_doubles.released_inside ? call.in(2) : call.in(3));
    note_drawn(t, k);
    call.out(0, the_doubles.released_inside ? 1 : 0);
    return Completion::done;
}

// One visible rectangle, the whole screen; the Clock's window on top.
Completion win_get(desktop::Desktop&, desktop::ServiceCall& call, desktop::Application&) {
    call.out(0, 1);
    switch (call.in(1)) {
        case 10:
            // Read from the accessory's own variable, so set_window_open changes this answer too.
            call.out(1, clock_window != 0 ? clock_window : 0);
            break;
        case 4:
            call.out(1, desktop::WORK_AREA.x);
            call.out(2, desktop::WORK_AREA.y);
            call.out(3, desktop::WORK_AREA.w);
            call.out(4, desktop::WORK_AREA.h);
            break;
        case 11:
            call.out(3, desktop::SCREEN_WIDTH);
            call.out(4, desktop::SCREEN_HEIGHT);
            break;
        default:
            break;
    }
    return Completion::done;
}

}  // namespace

DeskDoubles& doubles() {
    return the_doubles;
}

ClockTest::ClockTest(int16_t colour_planes) : planes_(colour_planes) {}

void ClockTest::SetUp() {
    // The record outlives each test, so answers and drawings left by the one before must go.
    // start_at does not clear it.
    the_doubles = {};
}

void ClockTest::start_at(DosDate date, DosTime time) {
    session::SessionOptions options;
    options.desktop.colour_planes = planes_;
    options.dos.start_date = date;
    options.dos.start_time = time;
    session_.emplace(options);
    // The replacements go in after the session exists and before it starts, because start-up
    // already has the form fixed up through them.
    desk().install(desktop::OP_OBJ_DRAW, obj_draw);
    desk().install(desktop::OP_OBJ_FIND, obj_find);
    desk().install(desktop::OP_OBJ_OFFSET, obj_offset);
    desk().install(desktop::OP_OBJ_CHANGE, obj_change);
    desk().install(desktop::OP_BOX_WATCH, box_watch);
    desk().install(desktop::OP_WIN_GET, win_get);
    desk().install(desktop::OP_OBJ_FIX, obj_fix);
    session_->start();
}

void ClockTest::set_window_open(bool open) {
    // Sets the variable alone; no window is created on the desktop.
    clock_window = open ? CLOCK_HANDLE : 0;
}

void ClockTest::type(char c) {
    desktop::InputEvent e;
    e.kind = desktop::InputEvent::Kind::key;
    // Through uint8_t, so a char above 127 does not become a negative key code.
    e.key = static_cast<uint8_t>(c);
    desk().guest()->input.push_back(e);
    turns().service_guest();
}

void ClockTest::click(int16_t object, bool released_inside) {
    // Set both answers before the event is served, since the doubles read them then. obj_find
    // ignores the mouse position and returns this object.
    the_doubles.found = object;
    the_doubles.released_inside = released_inside;
    desktop::InputEvent e;
    e.kind = desktop::InputEvent::Kind::button;
    e.x = 100, e.y = 60, e.buttons = 1;
    desk().guest()->input.push_back(e);
    turns().service_guest();
}

std::string ClockTest::text_of(int16_t object) {
    return text_in(tree_objects(clock_tree), object);
}

std::optional<Drawn> ClockTest::last_drawn(int16_t object) const {
    // Searches from the newest entry back; an object not drawn since the list was last cleared
    // gives nullopt.
    for (auto it = the_doubles.drawn.rbegin(); it != the_doubles.drawn.rend(); ++it)
        if (it->object == object) return *it;
    return std::nullopt;
}

uint16_t ClockTest::state_of(int16_t object) {
    return tree_objects(clock_tree)[object].state;
}

}  // namespace clock_test
