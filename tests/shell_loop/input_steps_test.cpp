// The keyboard and button steps: which tool gets what, and what is dropped.
#include <gmock/gmock.h>

#include "accessory/calculator/calculator.h"
#include "tests/shell_loop/loop_fixture.h"

namespace loop_test {
namespace {

using ::testing::ElementsAreArray;

enum class Top { none, calc, clock, spool };
// The handles are distinct and not 0, because 0 is what a closed tool's window variable holds.
constexpr int16_t CALC = 11, CLOCK = 12, SPOOL = 13;

// A fresh accessory with all three windows open and the chosen one on top.
class InputStep : public LoopTest {
  protected:
    // The windows are set by hand, without the dispatcher, and only after the start, because
    // loading the accessory puts the three window variables back to 0.
    void open_all_and_top(Top top) {
        start_and_settle();
        calc_window = CALC;
        clock_window = CLOCK;
        spool_window = SPOOL;
        // Top::none answers 0, which matches none of the three handles.
        answers().top = top == Top::calc    ? CALC
                        : top == Top::clock ? CLOCK
                        : top == Top::spool ? SPOOL
                                            : 0;
        turns().run_for_ms(60000);  // a pass that reads the new top window
        // Start-up itself presses calculator keys and the settling passes tick the clock, so both
        // logs are emptied to leave only what the test's own input causes.
        fake_tools::trace().clear();
        desk().clear_calls();
    }
    // The trace without the minute's clock ticks.
    static std::vector<std::string> tool_calls() {
        // Ticks depend on the timer and not on the input, so they are left out here; the tests
        // that care about them read the whole trace.
        std::vector<std::string> calls;
        for (const auto& c : fake_tools::trace())
            if (c != "clock_tick") calls.push_back(c);
        return calls;
    }
    int calls_of(int16_t opcode) {
        int n = 0;
        for (const auto& c : desk().calls()) n += c.opcode == opcode;
        return n;
    }
};

// The low byte of code is the character, which the trace shows in decimal: 0x1E61 holds 0x61, so
// the Clock gets 97. An empty expected list means the key is dropped.
struct KeyCase {
    const char* name;
    Top top;
    uint16_t code;
    int16_t mapped;  // what calc_key answers for the character
    std::vector<std::string> expected;
    bool flashed;
};

// For the Calculator a key takes two steps: 0x0635 holds the character 53, calc_key maps it to
// object 20, and calc_press gets that 20. An answer of 0 ends the step after calc_key, with no
// flash and no press.
const KeyCase key_cases[] = {
    {"NoToolOnTop", Top::none, 0x1E61, 20, {}, false},
    {"SpoolerOnTop", Top::spool, 0x1E61, 20, {}, false},
    {"ClockGetsTheCharacter", Top::clock, 0x1E61, 20, {"clock_input 97"}, false},
    {"ClockGetsZeroForAKeyWithoutCharacter", Top::clock, 0x3B00, 20, {"clock_input 0"}, false},
    {"ClockGetsAControlCharacterAsItIs", Top::clock, 0x0E08, 20, {"clock_input 8"}, false},
    {"CalculatorKeyFlashesAndPresses",
     Top::calc,
     0x0635,
     20,
     {"calc_key 53", "calc_press 20"},
     true},
    {"CalculatorNothingToPress", Top::calc, 0x1245, 0, {"calc_key 69"}, false},
    {"CalculatorKeyWithoutCharacter", Top::calc, 0x3B00, 0, {"calc_key 0"}, false},
};

class KeyStep : public InputStep, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyStep, GoesToTheToolOnTopOrNowhere) {
    const KeyCase& c = GetParam();
    open_all_and_top(c.top);
    // The answer has to be in place before key(), which runs the guest at once. The index is the
    // character alone, so 0x3B00 sets entry 0.
    fake_tools::settings().keys[c.code & 0xff] = c.mapped;
    key(c.code);
    EXPECT_THAT(tool_calls(), ElementsAreArray(c.expected));
    // The flash: selected, a zero wait, normal again, each clipped to the key's rectangle.
    EXPECT_EQ(calls_of(OP_OBJ_CHANGE), c.flashed ? 2 : 0);
    // The zero wait sits between the two drawings, so exactly one is expected for a flash and none
    // without.
    EXPECT_EQ(calls_of(OP_WAIT_TIMER), c.flashed ? 1 : 0);
    if (c.flashed) {
        // The last change is the second half of the flash, so its state word must be 0, the normal
        // state; a 1 left here would mean the key stays selected on the screen.
        const auto* normal = last_call(OP_OBJ_CHANGE);
        EXPECT_EQ(normal->in[0], c.mapped);
        EXPECT_EQ(normal->in[2], answers().object_x);
        EXPECT_EQ(normal->in[3], answers().object_y);
        EXPECT_EQ(normal->in[6], 0);
        EXPECT_EQ(normal->in[7], 1);
    }
    EXPECT_TRUE(machine().faults().empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyStep, ::testing::ValuesIn(key_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Where watched is false the watch answer plays no part, so its value in such a row does not
// matter.
struct ClickCase {
    const char* name;
    Top top;
    int16_t found;  // obj_find's answer
    int16_t watch;  // box_watch's answer
    std::vector<std::string> expected;
    bool watched;
};

// The rows sit on the borders between object numbers. The Calculator drops 0 and 1 and tracks 7,
// the Clock drops 2 and tracks 3, and the Spooler sends 13 straight to its list but tracks 14 as a
// button. SpoolerLastListLine has a watch answer of 0 and is still handed on, which shows that the
// list does not wait for the release.
const ClickCase click_cases[] = {
    {"NoToolOnTop", Top::none, 5, 1, {}, false},
    {"CalculatorOutsideEveryObject", Top::calc, -1, 1, {}, false},
    {"CalculatorBackground", Top::calc, 0, 1, {}, false},
    {"CalculatorDisplay", Top::calc, 1, 1, {}, false},
    {"CalculatorKeyReleasedInside", Top::calc, 7, 1, {"calc_press 7"}, true},
    {"CalculatorKeyReleasedOutside", Top::calc, 7, 0, {}, true},
    {"ClockBackgroundObjects", Top::clock, 2, 1, {}, false},
    {"ClockField", Top::clock, 3, 1, {"clock_input 3"}, true},
    {"SpoolerListGoesStraightToTheList", Top::spool, 5, 1, {"spool_list_click 40 50 1 3"}, false},
    {"SpoolerListBox", Top::spool, 0, 1, {"spool_list_click 40 50 1 3"}, false},
    {"SpoolerLastListLine", Top::spool, 13, 0, {"spool_list_click 40 50 1 3"}, false},
    {"SpoolerOutsideEveryObject", Top::spool, -1, 1, {}, false},
    {"SpoolerButtonIsTrackedFirst", Top::spool, 14, 1, {"spool_button 14"}, true},
    {"SpoolerButtonReleasedOutside", Top::spool, 15, 0, {}, true},
};

class ClickStep : public InputStep, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickStep, IsFilteredTrackedAndHandedOn) {
    const ClickCase& c = GetParam();
    open_all_and_top(c.top);
    answers().found = c.found;
    answers().watch = c.watch;
    click(40, 50, 3);
    EXPECT_THAT(tool_calls(), ElementsAreArray(c.expected));
    // The object is looked up once when a tool is on top, and not at all otherwise.
    EXPECT_EQ(calls_of(OP_OBJ_FIND), c.top == Top::none ? 0 : 1);
    EXPECT_EQ(calls_of(OP_BOX_WATCH), c.watched ? 1 : 0);
    // Released inside: the object is drawn normal again before it is handed on.
    EXPECT_EQ(calls_of(OP_OBJ_CHANGE), c.watched && c.watch ? 1 : 0);
    if (c.watched) {
        const auto* watch = last_call(OP_BOX_WATCH);
        EXPECT_EQ(watch->in[1], c.found);
        EXPECT_EQ(watch->in[2], 1);  // selected while inside
        // Outside the object the tracking itself shows the normal state, which is why a release
        // outside needs no further drawing.
        EXPECT_EQ(watch->in[3], 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Clicks, ClickStep, ::testing::ValuesIn(click_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The tracking answer is still the default 1, so the click counts as released inside. Only the
// drawing is skipped, since it would need an object that does not exist; the tool still gets the
// number.
TEST_F(InputStep, AnObjectNumberOutsideTheSegmentIsHandedOnWithoutDrawing) {
    open_all_and_top(Top::calc);
    answers().found = 30000;  // far past the form and the data segment
    click(40, 50);
    EXPECT_THAT(tool_calls(), ElementsAreArray({"calc_press 30000"}));
    EXPECT_EQ(calls_of(OP_OBJ_CHANGE), 0);
}

// The interval is the time left in the minute: 59000 of 60000 ms means second 1. The tick comes
// before each of the two inputs, so the Clock has the new minute before the Calculator works.
TEST_F(InputStep, CalculatorInputTicksTheClockFirstWhenAMinuteHasJustBegun) {
    open_all_and_top(Top::calc);
    fake_tools::settings().keys[int{'5'}] = 20;
    fake_tools::settings().timer_interval_ms = 59000;
    key(0x0635);
    answers().found = 7;
    click(40, 50);
    // The whole trace is compared here, ticks included, because their place before the tool calls
    // is the point.
    EXPECT_THAT(fake_tools::trace(), ElementsAreArray({"clock_tick", "calc_key 53", "calc_press 20",
                                                       "clock_tick", "calc_press 7"}));
}

TEST_F(InputStep, NoMinuteTickOnceTwoSecondsHavePassed) {
    open_all_and_top(Top::calc);
    fake_tools::settings().keys[int{'5'}] = 20;
    // The shell's test is a strict "more than 58000", so exactly 58000 is the first value without
    // a tick.
    fake_tools::settings().timer_interval_ms = 58000;  // second 2: not more than 58000
    key(0x0635);
    EXPECT_EQ(fake_tools::count("clock_tick"), 0);
}

}  // namespace
}  // namespace loop_test
