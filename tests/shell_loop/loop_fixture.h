#pragma once
// A fresh accessory whose shell runs with the fake tools, on a desktop whose object, mouse
// tracking and top-window answers come from the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accessory/calculator/calculator.h"
#include "accessory/clock/clock.h"
#include "accessory/shell/shell_state.h"
#include "accessory/spooler/spooler.h"
#include "frontends/session/session.h"
#include "tests/support/fake_tools.h"

namespace loop_test {

// What the desktop doubles answer.
struct DeskAnswers {
    int16_t top = 0;                         // win_get(0, WIN_TOP)
    int16_t found = -1;                      // obj_find
    int16_t watch = 1;                       // box_watch
    int16_t object_x = 100, object_y = 120;  // obj_offset
};
DeskAnswers& answers();

class LoopTest : public ::testing::Test {
  protected:
    void SetUp() override;
    desktop::Desktop& desk() { return session_.desktop(); }
    session::Scheduler& turns() { return session_.scheduler(); }
    machine::Machine& machine() { return session_.machine(); }
    // Starts the accessory and lets its first wait (a minute's timer) run out.
    void start_and_settle();
    // Queues a key or a click straight into the accessory's input, past any routing.
    void key(uint16_t code, uint16_t shift = 0);
    void click(int16_t x, int16_t y, uint16_t shift = 0);
    // The desktop calls logged from `first` on, as opcodes.
    std::vector<int16_t> opcodes(std::size_t first = 0) const;
    const desktop::CallRecord* last_call(int16_t opcode) const;

    session::Session session_;
};

}  // namespace loop_test
