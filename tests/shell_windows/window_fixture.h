#pragma once
// A fresh accessory whose shell runs with the shared fake tools, on a desktop whose window
// services are the fake window manager. Messages go in through the event loop, as the
// desktop delivers them.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "frontends/session/session.h"
#include "tests/shell_windows/fake_windows.h"
#include "tests/support/fake_tools.h"

namespace windows_test {

// The ids the desktop gives the three menu entries, and the handles the fixture opens with.
inline constexpr int16_t CALC_MENU = 1, CLOCK_MENU = 2, SPOOL_MENU = 3;
inline constexpr int16_t CALC = 5, CLOCK = 6, SPOOL = 7, NEW_WINDOW = 9;
enum Open : int { NONE = 0, CALC_OPEN = 1, CLOCK_OPEN = 2, SPOOL_OPEN = 4, ALL_OPEN = 7 };

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override;
    desktop::Desktop& desk() { return session_.desktop(); }
    session::Scheduler& turns() { return session_.scheduler(); }
    // Gives the named tools open windows around their forms' roots.
    void open_tools(int open);
    // Sends the message to the accessory and lets it handle it; the calls and the tools'
    // trace of earlier passes are forgotten first.
    void deliver(std::array<int16_t, 8> words);

    session::Session session_;
};

}  // namespace windows_test
