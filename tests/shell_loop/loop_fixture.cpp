/*
 * Puts a session's accessory under a test's control by replacing five desktop calls with small
 * handlers and feeding input straight to the guest. The handlers read one shared set of answers,
 * which a test may change between inputs. SetUp restores those answers and the fake tools and
 * installs the handlers before the session starts. Input needs a started session, because it is
 * queued on the guest and served before the helper returns. The desktop's call log is then read
 * back by opcode.
 */
#include "tests/shell_loop/loop_fixture.h"

#include "desktop/geometry.h"

namespace loop_test {

namespace {

using machine::Completion;
DeskAnswers the_answers;

// Field 10 is the top window and field 4 the work area. Other fields get only the success word,
// with no rectangle filled in.
Completion fake_win_get(desktop::Desktop&, desktop::ServiceCall& call, desktop::Application&) {
    call.out(0, 1);
    if (call.in(1) == 10) {
        call.out(1, the_answers.top);
    } else if (call.in(1) == 4) {
        call.out(1, desktop::WORK_AREA.x);
        call.out(2, desktop::WORK_AREA.y);
        call.out(3, desktop::WORK_AREA.w);
        call.out(4, desktop::WORK_AREA.h);
    }
    return Completion::done;
}

Completion fake_obj_find(desktop::Desktop&, desktop::ServiceCall& call, desktop::Application&) {
    call.out(0, the_answers.found);
    return Completion::done;
}

Completion fake_obj_offset(desktop::Desktop&, desktop::ServiceCall& call, desktop::Application&) {
    call.out(0, 1);
    call.out(1, the_answers.object_x);
    call.out(2, the_answers.object_y);
    return Completion::done;
}

Completion fake_box_watch(desktop::Desktop&, desktop::ServiceCall& call, desktop::Application&) {
    call.out(0, the_answers.watch);
    return Completion::done;
}

Completion fake_done(desktop::Desktop&, desktop::ServiceCall& call, desktop::Application&) {
    call.out(0, 1);
    return Completion::done;
}

}  // namespace

DeskAnswers& answers() {
    return the_answers;
}

// The session is new for each test, but the answers and the fake tools outlive it, so without this
// reset one test's settings would reach the next.
void LoopTest::SetUp() {
    fake_tools::reset();
    the_answers = {};
    desk().install(desktop::OP_WIN_GET, fake_win_get);
    desk().install(desktop::OP_OBJ_FIND, fake_obj_find);
    desk().install(desktop::OP_OBJ_OFFSET, fake_obj_offset);
    desk().install(desktop::OP_OBJ_CHANGE, fake_done);
    desk().install(desktop::OP_BOX_WATCH, fake_box_watch);
}

void LoopTest::start_and_settle() {
    session_.start();
    turns().run_for_ms(60000);
}

// The guest runs before this returns, so a test can check the outcome at once, and answers must be
// set beforehand.
void LoopTest::key(uint16_t code, uint16_t shift) {
    desktop::InputEvent e;
    e.kind = desktop::InputEvent::Kind::key;
    e.key = code;
    e.shift = shift;
    desk().guest()->input.push_back(e);
    turns().service_guest();
}

void LoopTest::click(int16_t x, int16_t y, uint16_t shift) {
    desktop::InputEvent e;
    e.kind = desktop::InputEvent::Kind::button;
    e.x = x, e.y = y, e.shift = shift, e.buttons = 1;
    desk().guest()->input.push_back(e);
    turns().service_guest();
}

std::vector<int16_t> LoopTest::opcodes(std::size_t first) const {
    std::vector<int16_t> ops;
    const auto& calls = const_cast<session::Session&>(session_).desktop().calls();
    for (std::size_t i = first; i < calls.size(); ++i) ops.push_back(calls[i].opcode);
    return ops;
}

// Searches from the newest call back and gives null when the opcode was not called. The pointer
// leads into the log itself, so use it before the log is cleared or the guest runs again.
const desktop::CallRecord* LoopTest::last_call(int16_t opcode) const {
    const auto& calls = const_cast<session::Session&>(session_).desktop().calls();
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (it->opcode == opcode) return &*it;
    return nullptr;
}

}  // namespace loop_test
