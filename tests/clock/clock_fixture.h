#pragma once
// A fresh accessory with the real Clock, on a DOS clock the test sets, and a desktop whose
// object services are small doubles over the accessory's own records: they fix forms up,
// place and change objects, track a click as the test says, and remember every drawing of an
// object with the text and state it had then, so a test sees what the screen showed.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "frontends/session/session.h"
#include "machine/dos/dos_services.h"

namespace clock_test {

// One object as a drawing showed it.
struct Drawn {
    int16_t object;
    std::string text;  // a boxed text's text, else ""
    uint16_t state;
};

struct DeskDoubles {
    int16_t found = -1;           // obj_find's answer
    bool released_inside = true;  // box_watch's answer
    std::vector<Drawn> drawn;
};
DeskDoubles& doubles();

using machine::dos::DosDate;
using machine::dos::DosTime;

class ClockTest : public ::testing::Test {
  protected:
    explicit ClockTest(int16_t colour_planes = 4);
    void SetUp() override;

    desktop::Desktop& desk() { return session_->desktop(); }
    session::Scheduler& turns() { return session_->scheduler(); }
    machine::dos::Dos& dos() { return session_->dos(); }
    // A fresh session at the given DOS date and time, the accessory run to its first wait.
    void start_at(DosDate date, DosTime time);
    // The Clock's window as open (handle 3) or closed, for the shell and the doubles.
    void set_window_open(bool open);
    // Input through the event loop, the Clock's window on top.
    void type(char c);
    void click(int16_t object, bool released_inside = true);

    // A field's text as the desktop reads it through the form, and as it was last drawn.
    std::string text_of(int16_t object);
    std::optional<Drawn> last_drawn(int16_t object) const;
    uint16_t state_of(int16_t object);
    uint64_t bells() { return session_->dos().bells(); }

    int16_t planes_;
    std::optional<session::Session> session_;
};

}  // namespace clock_test
