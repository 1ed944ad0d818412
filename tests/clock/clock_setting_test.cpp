// Setting time, date and alarm through the event loop: clicks on the Clock's fields and
// switches, typed digits and codes. Each case starts at a DOS date and time with the window
// open and its fields shown, and checks DOS, what the fields show and the bells.
#include <gmock/gmock.h>

#include <sstream>

#include "accessory/clock/clock.h"
#include "accessory/clock/clock_form.h"
#include "tests/clock/clock_fixture.h"

namespace clock_test {
namespace {

// Same order as `shown` in SettingCase: the test compares the text of FIELDS[i] with shown[i], so
// a change to one order must be made in the other too.
constexpr int16_t FIELDS[] = {CLOCK_HOUR,  CLOCK_MINUTE, CLOCK_AMPM,
                              CLOCK_MONTH, CLOCK_DAY,    CLOCK_YEAR};

// An alarm time on the 24-hour clock, unlike the fields, which show hours 1 to 12 with am or pm.
// The steps "mode ap h 0 7" go from 0:00 to 12:00 and then to 19:00, because a typed hour keeps
// the half of the day; the fields then read " 7", "00", "pm".
struct Alarm {
    int16_t hour, minute;
};

// One row: a starting date and time, the steps, and everything that must hold after the last step.
// Nothing is checked between steps, so a row with several entries shows only their combined
// effect. A refused entry is written by repeating the starting values and counting one bell.
struct SettingCase {
    const char* name;
    DosDate date;
    DosTime time;
    // Clicks: h m ap mo d y mode alarm; "k<n>" types code n; a digit is typed; "r" refreshes
    // the fields as a tick does.
    const char* steps;
    // What DOS holds at the end. In alarm mode the typed hour and minute go to the alarm, so these
    // rows repeat the starting time here while `shown` has the alarm's. The date still goes to DOS
    // in both modes. Two typed year digits span 1984 to 2083: 84 gives 1984, 05 gives 2005 and 83
    // gives 2083.
    DosDate new_date;
    int new_hour, new_minute;
    // Hour, month and day are padded with a blank (" 9"), minute and year with a zero ("05"), and
    // the comparison is exact.
    const char* shown[6];  // hour, minute, am/pm, month, day, year as last drawn
    // Total over all steps of the row, so an unexpected extra bell fails it as well as a missing
    // one.
    uint64_t bells;
    // Rows that leave this out require the alarm to be at 0:00 still, which alarm mode shows as
    // "12", "00", "am".
    Alarm alarm = {0, 0};
};

// Day 7 exists in every month and year, so a month or year typed from here cannot be refused
// because of the day; the rows about missing days start from other dates.
constexpr DosDate MAR7 = {1986, 3, 7};

// clang-format off
const SettingCase setting_cases[] = {
    {"AfternoonHourStaysInTheAfternoon", MAR7, {14, 20}, "h 0 9", MAR7, 21, 20,
     {" 9", "20", "pm", " 3", " 7", "86"}, 0},
    {"TwelveInTheAfternoonIsNoon", MAR7, {14, 20}, "h 0 9 1 2", MAR7, 12, 20,
     {"12", "20", "pm", " 3", " 7", "86"}, 0},
    {"TwelveInTheMorningIsHourZero", MAR7, {10, 5}, "h 1 2", MAR7, 0, 5,
     {"12", "05", "am", " 3", " 7", "86"}, 0},
    {"HourThirteenRefused", MAR7, {10, 5}, "h 1 3", MAR7, 10, 5,
     {"10", "05", "am", " 3", " 7", "86"}, 1},
    {"HourZeroRefused", MAR7, {10, 5}, "h 0 0", MAR7, 10, 5,
     {"10", "05", "am", " 3", " 7", "86"}, 1},
    {"MinuteSet", MAR7, {10, 5}, "m 5 9", MAR7, 10, 59,
     {"10", "59", "am", " 3", " 7", "86"}, 0},
    {"MinuteSixtyRefused", MAR7, {10, 5}, "m 6 0", MAR7, 10, 5,
     {"10", "05", "am", " 3", " 7", "86"}, 1},
    {"FurtherPairsSetTheSameField", MAR7, {10, 5}, "m 1 0 2 0", MAR7, 10, 20,
     {"10", "20", "am", " 3", " 7", "86"}, 0},
    {"MonthSet", MAR7, {10, 5}, "mo 1 2", {1986, 12, 7}, 10, 5,
     {"10", "05", "am", "12", " 7", "86"}, 0},
    {"MonthThirteenRefused", MAR7, {10, 5}, "mo 1 3", MAR7, 10, 5,
     {"10", "05", "am", " 3", " 7", "86"}, 1},
    {"MonthWithoutTheDayRefused", {1986, 1, 31}, {10, 5}, "mo 0 2", {1986, 1, 31}, 10, 5,
     {"10", "05", "am", " 1", "31", "86"}, 1},
    {"DayThirtyOneInAprilRefused", {1986, 4, 10}, {10, 5}, "d 3 1", {1986, 4, 10}, 10, 5,
     {"10", "05", "am", " 4", "10", "86"}, 1},
    {"DayThirtyInApril", {1986, 4, 10}, {10, 5}, "d 3 0", {1986, 4, 30}, 10, 5,
     {"10", "05", "am", " 4", "30", "86"}, 0},
    {"Year84Is1984", MAR7, {10, 5}, "y 8 4", {1984, 3, 7}, 10, 5,
     {"10", "05", "am", " 3", " 7", "84"}, 0},
    {"Year05Is2005", MAR7, {10, 5}, "y 0 5", {2005, 3, 7}, 10, 5,
     {"10", "05", "am", " 3", " 7", "05"}, 0},
    {"Year83Is2083", MAR7, {10, 5}, "y 8 3", {2083, 3, 7}, 10, 5,
     {"10", "05", "am", " 3", " 7", "83"}, 0},
    {"YearWithoutTheLeapDayRefused", {2024, 2, 29}, {10, 5}, "y 2 3", {2024, 2, 29}, 10, 5,
     {"10", "05", "am", " 2", "29", "24"}, 1},
    {"AmPmClickMovesTheHourByTwelve", MAR7, {9, 30}, "ap", MAR7, 21, 30,
     {" 9", "30", "pm", " 3", " 7", "86"}, 0},
    {"TypedTabTogglesAmPm", MAR7, {21, 30}, "k9", MAR7, 9, 30,
     {" 9", "30", "am", " 3", " 7", "86"}, 0},
    {"TypedEnterChoosesTheMonth", MAR7, {10, 5}, "k13 1 1", {1986, 11, 7}, 10, 5,
     {"10", "05", "am", "11", " 7", "86"}, 0},
    {"DigitsBeforeAnyFieldDoNothing", MAR7, {10, 5}, "5 9 1 2", MAR7, 10, 5,
     {"10", "05", "am", " 3", " 7", "86"}, 0},
    {"OtherCodesDoNothing", MAR7, {10, 5}, "h k0 k1 k2 k4 k12 k27 1 1", MAR7, 11, 5,
     {"11", "05", "am", " 3", " 7", "86"}, 0},
    {"BlankWrittenBetweenTheDigitsRefused", MAR7, {9, 5}, "h 1 r 2", MAR7, 9, 5,
     {" 9", "05", "am", " 3", " 7", "86"}, 1},
    {"BlankBeforeAMonthDigitRefused", MAR7, {9, 5}, "mo 1 r 2", MAR7, 9, 5,
     {" 9", "05", "am", " 3", " 7", "86"}, 1},
    // A first digit is dropped whenever a field is chosen.
    {"FirstDigitDroppedWhenAnotherFieldIsChosen", MAR7, {10, 5}, "m 1 5 3 h 2", MAR7, 10, 15,
     {"10", "15", "am", " 3", " 7", "86"}, 0},
    {"FirstDigitDroppedWhenTheSameFieldIsChosen", MAR7, {8, 5}, "h 1 h 0 9", MAR7, 9, 5,
     {" 9", "05", "am", " 3", " 7", "86"}, 0},
    {"AlarmModeSetsTheAlarmNotDos", MAR7, {10, 5}, "mode h 0 7 m 3 0", MAR7, 10, 5,
     {" 7", "30", "am", " 3", " 7", "86"}, 0, {7, 30}},
    {"AlarmModeAmPmMovesTheAlarmHour", MAR7, {10, 5}, "mode h 0 7 ap", MAR7, 10, 5,
     {" 7", "00", "pm", " 3", " 7", "86"}, 0, {19, 0}},
    {"AlarmHourStaysInItsHalfOfTheDay", MAR7, {10, 5}, "mode ap h 0 7", MAR7, 10, 5,
     {" 7", "00", "pm", " 3", " 7", "86"}, 0, {19, 0}},
    {"AlarmModeRefusesMinuteSixty", MAR7, {10, 5}, "mode m 6 0", MAR7, 10, 5,
     {"12", "00", "am", " 3", " 7", "86"}, 1},
    {"AlarmModeDateIsStillDos", MAR7, {10, 5}, "mode d 1 5", {1986, 3, 15}, 10, 5,
     {"12", "00", "am", " 3", "15", "86"}, 0},
    {"BackToTimeModeShowsTheTime", MAR7, {10, 5}, "mode h 0 7 mode", MAR7, 10, 5,
     {"10", "05", "am", " 3", " 7", "86"}, 0, {7, 0}},
    {"TypedCodeThreeSwitchesTheMode", MAR7, {22, 41}, "k3", MAR7, 22, 41,
     {"12", "00", "am", " 3", " 7", "86"}, 0},
};
// clang-format on

void PrintTo(const SettingCase& c, std::ostream* os) {
    *os << c.name;
}

// Serves both the table (TEST_P) and the single tests below (TEST_F). Only the table's test has a
// parameter, so GetParam() must not be called from a TEST_F or from run_steps().
class Setting : public ClockTest, public ::testing::WithParamInterface<SettingCase> {
  protected:
    // Carries out the steps from left to right, each one a word between blanks. Since "r" redraws
    // the fields at once, a refresh can be placed between two digits: in "h 1 r 2" at 9:05 it
    // spoils the entry, which is refused instead of becoming 12.
    void run_steps(const char* steps) {
        std::istringstream in(steps);
        std::string s;
        while (in >> s) {
            // Whole words are compared, so "m", "mo" and "mode" do not get in each other's way. A
            // word starting with "k" that is none of these is a decimal character code: "k13"
            // types code 13. Whatever is left types its first character only, so 12 has to be
            // written "1 2".
            if (s == "h")
                click(CLOCK_HOUR);
            else if (s == "m")
                click(CLOCK_MINUTE);
            else if (s == "ap")
                click(CLOCK_AMPM);
            else if (s == "mo")
                click(CLOCK_MONTH);
            else if (s == "d")
                click(CLOCK_DAY);
            else if (s == "y")
                click(CLOCK_YEAR);
            else if (s == "mode")
                click(CLOCK_MODE);
            else if (s == "alarm")
                click(CLOCK_ALARM);
            else if (s == "r")
                clock_show_fields();
            else if (s[0] == 'k')
                type(static_cast<char>(std::stoi(s.substr(1))));
            else
                type(s[0]);
        }
    }
};

// For "h 0 9 1 2" at 14:20, the first pair gives 21:20 and the second, still on the hour and in
// the afternoon, gives 12:20. The row therefore expects noon, not midnight.
TEST_P(Setting, ChangesDosTheFieldsAndTheBell) {
    const SettingCase& c = GetParam();
    // DOS gets its date and time before the window opens and the fields are filled, so the steps
    // begin with fields that agree with DOS.
    start_at(c.date, c.time);
    set_window_open(true);
    clock_show_fields();  // as the window's first redraw does
    run_steps(c.steps);

    EXPECT_EQ(dos().clock().date(), c.new_date);
    EXPECT_EQ(dos().clock().time().hour, c.new_hour);
    EXPECT_EQ(dos().clock().time().minute, c.new_minute);
    for (int i = 0; i < 6; ++i) {
        // A field that was not drawn ends the test here, before the result is dereferenced for its
        // text.
        const auto drawn = last_drawn(FIELDS[i]);
        ASSERT_TRUE(drawn) << "object " << FIELDS[i];
        EXPECT_EQ(drawn->text, c.shown[i]) << "object " << FIELDS[i];
    }
    EXPECT_EQ(bells(), c.bells);
    // Checked for every row, so the rows in time mode also prove that setting the time leaves the
    // alarm alone.
    EXPECT_EQ(alarm_hour, c.alarm.hour);
    EXPECT_EQ(alarm_minute, c.alarm.minute);
    // No row in the table clicks the alarm switch: choosing an alarm hour or minute must not turn
    // the alarm on by itself.
    EXPECT_EQ(alarm_on, 0);
    // The message after << is evaluated only when the expectation fails, and then the list has a
    // first element to read.
    EXPECT_TRUE(session_->machine().faults().all().empty())
        << session_->machine().faults().all()[0].what;
}

// Each row's name becomes part of a test name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Sequences, Setting, ::testing::ValuesIn(setting_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Follows the selection through "h", "mo", "1", "1": the hour gives it up when the month is
// chosen, and the month gives it up when the second digit makes 11.
TEST_F(Setting, AChosenFieldIsTheOnlyOneSelectedUntilItsSecondDigit) {
    start_at(MAR7, {10, 5});
    set_window_open(true);
    clock_show_fields();
    run_steps("h");
    // The object's state and the state it was last drawn with are checked separately, so a change
    // that is not followed by a redraw fails.
    EXPECT_EQ(state_of(CLOCK_HOUR), OS_SELECTED);
    EXPECT_EQ(last_drawn(CLOCK_HOUR)->state, OS_SELECTED);
    run_steps("mo");
    EXPECT_EQ(state_of(CLOCK_HOUR), 0);
    EXPECT_EQ(last_drawn(CLOCK_HOUR)->state, 0);
    EXPECT_EQ(state_of(CLOCK_MONTH), OS_SELECTED);
    run_steps("1");
    EXPECT_EQ(state_of(CLOCK_MONTH), OS_SELECTED);  // a first digit changes nothing shown
    EXPECT_EQ(last_drawn(CLOCK_MONTH)->text, " 3");
    run_steps("1");
    EXPECT_EQ(state_of(CLOCK_MONTH), 0);
    EXPECT_EQ(last_drawn(CLOCK_MONTH)->state, 0);
    // The field stays current although it is no longer selected. This is what lets a further pair
    // set it again, as "m 1 0 2 0" does in the table.
    EXPECT_EQ(clock_field, CLOCK_MONTH);
}

// At 9:05, "hour, 1, minute": the dropped 1 must never be drawn in front of the 9.
TEST_F(Setting, ADroppedFirstDigitIsNeverDrawn) {
    start_at(MAR7, {9, 5});
    set_window_open(true);
    clock_show_fields();
    run_steps("h 1 m");
    // Goes through all drawings, not just the last one, because a brief "19" would be covered by
    // the correct " 9" drawn after it.
    for (const Drawn& d : doubles().drawn) EXPECT_NE(d.text, "19") << "object " << d.object;
    EXPECT_EQ(last_drawn(CLOCK_HOUR)->text, " 9");
    EXPECT_EQ(last_drawn(CLOCK_HOUR)->state, 0);
    EXPECT_EQ(text_of(CLOCK_HOUR), " 9");
    // The minute takes both digits as a fresh pair; the 1 typed for the hour counts neither here
    // nor in the hour.
    run_steps("3 0");
    EXPECT_EQ(dos().clock().time().minute, 30);
    EXPECT_EQ(dos().clock().time().hour, 9);
}

TEST_F(Setting, TheModeSwitchShowsItsSymbol) {
    start_at(MAR7, {10, 5});
    set_window_open(true);
    run_steps("mode");
    EXPECT_EQ(tree_objects(clock_tree)[CLOCK_MODE].spec, mode_spec_alarm);
    EXPECT_EQ(last_drawn(CLOCK_MODE)->object, CLOCK_MODE);
    // Typed code 3 does the same as a click on the switch, so it takes the mode back from alarm to
    // time.
    run_steps("k3");
    EXPECT_EQ(tree_objects(clock_tree)[CLOCK_MODE].spec, mode_spec_time);
    // Closing the window puts the time mode back without drawing.
    run_steps("mode");
    // Counted after the click, whose own drawing must not be mistaken for one by the reset. The
    // click leaves the alarm mode on, so the reset has something to put back.
    const auto drawings = doubles().drawn.size();
    clock_mode_reset();
    EXPECT_EQ(tree_objects(clock_tree)[CLOCK_MODE].spec, mode_spec_time);
    EXPECT_EQ(doubles().drawn.size(), drawings);
}

}  // namespace
}  // namespace clock_test
