/*
 * Answers the desktop's window services from one shared record instead of real stacking, and turns
 * the desktop's call log into text that tests can compare. Installing the handlers resets the
 * record; after that a test adjusts it through the accessor while the handlers read and change it
 * as calls arrive. Handlers take their arguments from the call's input words and put a status or
 * handle in output word 0, with rectangles in words 1 to 4. The text side reads the log and the
 * desktop's memory, not the record.
 */
#include "tests/shell_windows/fake_windows.h"

#include <algorithm>

#include "desktop/protocol.h"

namespace windows_test {

namespace {

using desktop::Application;
using desktop::Desktop;
using desktop::Rect;
using desktop::ServiceCall;
using machine::Completion;

using desktop::WIN_FIRST_RECT, desktop::WIN_NEXT_RECT, desktop::WIN_OUTER, desktop::WIN_TITLE;
using desktop::WIN_TOP, desktop::WIN_WORK_AREA;

FakeDesk the_desk;

Rect rect_in(const ServiceCall& call, int first) {
    return {call.in(first), call.in(first + 1), call.in(first + 2), call.in(first + 3)};
}

void out_rect(ServiceCall& call, Rect r) {
    call.out(1, r.x), call.out(2, r.y), call.out(3, r.w), call.out(4, r.h);
}

// Inverse of outer_of_work: outer {9, 10, 102, 71} gives work {10, 30, 100, 50}. The sums are
// computed as int, so each needs the cast back to 16 bits inside the braces.
Rect work_of_outer(Rect outer) {
    return {static_cast<int16_t>(outer.x + FRAME_LEFT), static_cast<int16_t>(outer.y + FRAME_TOP),
            static_cast<int16_t>(outer.w - FRAME_LEFT - FRAME_RIGHT),
            static_cast<int16_t>(outer.h - FRAME_TOP - FRAME_BOTTOM)};
}

Completion done(Desktop&, ServiceCall& call, Application&) {
    call.out(0, 1);
    return Completion::done;
}

Completion create(Desktop&, ServiceCall& call, Application&) {
    const int16_t handle = the_desk.next_handle;
    call.out(0, handle);
    // With -1 no record is made and next_handle stays put, so later creates fail too until the
    // test changes it. Otherwise 9 is answered first, then 10; a handle used before starts again
    // with an empty record.
    if (handle != -1) {
        the_desk.windows[handle] = {};
        ++the_desk.next_handle;
    }
    return Completion::done;
}

Completion open(Desktop&, ServiceCall& call, Application&) {
    FakeWindow& w = the_desk.windows[call.in(0)];
    w.open = true;
    w.outer = rect_in(call, 1);
    call.out(0, 1);
    return Completion::done;
}

Completion close(Desktop&, ServiceCall& call, Application&) {
    // The record survives closing with its rectangle and title; only remove drops it. Neither one
    // changes top.
    the_desk.windows[call.in(0)].open = false;
    call.out(0, 1);
    return Completion::done;
}

Completion remove(Desktop&, ServiceCall& call, Application&) {
    the_desk.windows.erase(call.in(0));
    call.out(0, 1);
    return Completion::done;
}

Completion get(Desktop&, ServiceCall& call, Application&) {
    const int16_t handle = call.in(0), field = call.in(1);
    call.out(0, 1);
    // Indexing the map adds an empty record for a handle it lacks, handle 0 included.
    const Rect outer = the_desk.windows[handle].outer;
    // Handle 0 must be tested before the general work-area branch, which would shrink an empty
    // record's rectangle to {1, 20, -2, -21}.
    if (handle == 0 && field == WIN_WORK_AREA) {
        out_rect(call, desktop::WORK_AREA);
    } else if (handle == 0 && field == WIN_TOP) {
        call.out(1, the_desk.top);
    } else if (field == WIN_OUTER) {
        out_rect(call, outer);
    } else if (field == WIN_WORK_AREA) {
        out_rect(call, work_of_outer(outer));
    } else if (field == WIN_FIRST_RECT || field == WIN_NEXT_RECT) {
        if (field == WIN_FIRST_RECT) the_desk.next_rect = 0;
        // One cursor serves all windows, so asking for any window's first rectangle restarts the
        // walk. With two visible rectangles, FIRST gives index 0, NEXT gives index 1, and a
        // further NEXT gives the all-zero rectangle that ends the list.
        const std::size_t i = the_desk.next_rect++;
        out_rect(call, i < the_desk.visible.size() ? the_desk.visible[i] : Rect{});
    }
    return Completion::done;
}

Completion set(Desktop& desk, ServiceCall& call, Application&) {
    const int16_t handle = call.in(0), field = call.in(1);
    if (field == WIN_TITLE) {
        const machine::FarAddress title{static_cast<uint16_t>(call.in(2)),
                                        static_cast<uint16_t>(call.in(3))};
        // The text is copied at the time of the call, so later changes to the accessory's memory
        // don't alter the stored title.
        the_desk.windows[handle].title = desk.memory().read_text(title, 80).text;
    } else if (field == WIN_OUTER) {
        the_desk.windows[handle].outer = rect_in(call, 2);
    } else if (field == WIN_TOP) {
        the_desk.top = handle;
    }
    // Fields not handled above are also answered with 1 and change nothing.
    call.out(0, 1);
    return Completion::done;
}

Completion calc(Desktop&, ServiceCall& call, Application&) {
    const Rect r = rect_in(call, 2);
    call.out(0, 1);
    // Word 0 picks the direction: 0 goes from work to outer, any other value from outer to work.
    // Word 1 is not read, since the frame has one size.
    out_rect(call, call.in(0) == 0 ? outer_of_work(r) : work_of_outer(r));
    return Completion::done;
}

// These labels begin the lines that tests compare literally, so changing one breaks expectations
// such as "obj_fix 0". Operations without a case share "op".
const char* name_of(int16_t opcode) {
    switch (opcode) {
        case desktop::OP_WAIT_EVENTS:
            return "wait_events";
        case desktop::OP_OBJ_DRAW:
            return "obj_draw";
        case desktop::OP_BOX_GROW:
            return "box_grow";
        case desktop::OP_BOX_SHRINK:
            return "box_shrink";
        case desktop::OP_MOUSE_FORM:
            return "mouse_form";
        case desktop::OP_WIN_CREATE:
            return "win_create";
        case desktop::OP_WIN_OPEN:
            return "win_open";
        case desktop::OP_WIN_CLOSE:
            return "win_close";
        case desktop::OP_WIN_DELETE:
            return "win_delete";
        case desktop::OP_WIN_GET:
            return "win_get";
        case desktop::OP_WIN_SET:
            return "win_set";
        case desktop::OP_WIN_UPDATE:
            return "win_update";
        case desktop::OP_WIN_CALC:
            return "win_calc";
        case desktop::OP_OBJ_FIX:
            return "obj_fix";
        default:
            return "op";
    }
}

}  // namespace

FakeDesk& fake_desk() {
    return the_desk;
}

Rect outer_of_work(Rect work) {
    return {static_cast<int16_t>(work.x - FRAME_LEFT), static_cast<int16_t>(work.y - FRAME_TOP),
            static_cast<int16_t>(work.w + FRAME_LEFT + FRAME_RIGHT),
            static_cast<int16_t>(work.h + FRAME_TOP + FRAME_BOTTOM)};
}

void install_fake_windows(Desktop& desk) {
    // Assigning in place keeps references from fake_desk valid, but discards settings made
    // earlier, so a test adjusts the record after installing.
    the_desk = {};
    desk.install(desktop::OP_OBJ_DRAW, done);
    desk.install(desktop::OP_BOX_GROW, done);
    desk.install(desktop::OP_BOX_SHRINK, done);
    desk.install(desktop::OP_WIN_CREATE, create);
    desk.install(desktop::OP_WIN_OPEN, open);
    desk.install(desktop::OP_WIN_CLOSE, close);
    desk.install(desktop::OP_WIN_DELETE, remove);
    desk.install(desktop::OP_WIN_GET, get);
    desk.install(desktop::OP_WIN_SET, set);
    desk.install(desktop::OP_WIN_CALC, calc);
}

std::vector<std::string> call_lines(Desktop& desk, std::size_t first) {
    std::vector<std::string> lines;
    const auto& calls = desk.calls();
    for (std::size_t i = first; i < calls.size(); ++i) {
        const desktop::CallRecord& c = calls[i];
        std::string line = name_of(c.opcode);
        // The size check comes first because words 1 to 3 are read. The title is fetched when the
        // lines are built, not when the call was logged, so it shows what memory holds by then.
        if (c.opcode == desktop::OP_WIN_SET && c.in.size() >= 4 && c.in[1] == WIN_TITLE) {
            const machine::FarAddress title{static_cast<uint16_t>(c.in[2]),
                                            static_cast<uint16_t>(c.in[3])};
            line += " " + std::to_string(c.in[0]) + " title \"" +
                    desk.memory().read_text(title, 80).text + "\"";
        } else {
            for (int16_t word : c.in) line += " " + std::to_string(word);
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> dispatch_lines(Desktop& desk) {
    const std::vector<std::string> all = call_lines(desk);
    const std::string top_read = "win_get 0 10";
    const auto first = std::find(all.begin(), all.end(), top_read);
    const auto last = std::find(all.rbegin(), all.rend(), top_read);
    if (first == all.end() || last.base() - 1 <= first) return {};
    return {first + 1, last.base() - 1};
}

}  // namespace windows_test
