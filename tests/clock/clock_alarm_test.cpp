// The alarm over virtual time, the minute's refresh, and the alarm switch on colour and
// monochrome screens.
#include <gmock/gmock.h>

#include "accessory/clock/clock.h"
#include "accessory/clock/clock_form.h"
#include "tests/clock/clock_fixture.h"

namespace clock_test {
namespace {

constexpr DosDate DAY = {1986, 3, 7};
constexpr uint64_t HOUR_MS = 3600 * 1000;

void set_alarm(int16_t on, int16_t hour, int16_t minute) {
    alarm_on = on, alarm_hour = hour, alarm_minute = minute;
}

int waits_of(desktop::Desktop& desk, int16_t ms) {
    int n = 0;
    for (const auto& call : desk.calls()) n += call.opcode == 24 && call.in[0] == ms;
    return n;
}

struct AlarmCase {
    const char* name;
    DosTime start;
    int16_t on, hour, minute;
    bool window_open;
    uint64_t bells;
};

const AlarmCase alarm_cases[] = {
    {"RingsFiveTimesInItsMinute", {7, 0}, 1, 7, 30, false, 5},
    {"RingsWithTheWindowOpen", {7, 0}, 1, 7, 30, true, 5},
    {"MorningAlarmIsSilentInTheEvening", {19, 0}, 1, 7, 30, false, 0},
    {"EveningAlarm", {19, 0}, 1, 19, 30, false, 5},
    {"SwitchedOffIsSilent", {7, 0}, 0, 7, 30, false, 0},
    {"MidnightAlarmAcrossTheDay", {23, 30, 15}, 1, 0, 0, false, 5},
};

void PrintTo(const AlarmCase& c, std::ostream* os) {
    *os << c.name;
}

class AlarmHour : public ClockTest, public ::testing::WithParamInterface<AlarmCase> {};

TEST_P(AlarmHour, RingsOnlyAtItsTime) {
    const AlarmCase& c = GetParam();
    start_at(DAY, c.start);
    set_alarm(c.on, c.hour, c.minute);
    set_window_open(c.window_open);
    turns().run_for_ms(HOUR_MS + 1000);
    EXPECT_EQ(bells(), c.bells);
    // A tick with the window open waits half a second before it refreshes; closed, never.
    EXPECT_EQ(waits_of(desk(), 500), c.window_open ? 60 : 0);
}

INSTANTIATE_TEST_SUITE_P(OverAnHour, AlarmHour, ::testing::ValuesIn(alarm_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClockTest, EveryTickInTheAlarmsMinuteRingsAgain) {
    start_at(DAY, {7, 30, 10});
    set_alarm(1, 7, 30);
    clock_tick(0);
    clock_tick(0);
    EXPECT_EQ(bells(), 10u);
}

TEST_F(ClockTest, OpenWindowIsRefreshedAtEveryMinuteInTimeModeOnly) {
    start_at(DAY, {10, 58, 30});
    set_window_open(true);
    // Ticks at 10:59:00 and, after the half second's wait, 11:00:00.5.
    turns().run_for_ms(91 * 1000);
    EXPECT_EQ(last_drawn(CLOCK_HOUR)->text, "11");
    EXPECT_EQ(last_drawn(CLOCK_MINUTE)->text, "00");
    EXPECT_EQ(waits_of(desk(), 500), 2);

    click(CLOCK_MODE);  // alarm mode: ticks refresh nothing and do not wait
    doubles().drawn.clear();
    turns().run_for_ms(5 * 60 * 1000);
    EXPECT_TRUE(doubles().drawn.empty());
    EXPECT_EQ(waits_of(desk(), 500), 2);
}

TEST_F(ClockTest, AlarmSetThroughTheWindowRings) {
    start_at(DAY, {7, 0});
    set_window_open(true);
    clock_show_fields();
    for (int16_t code : {CLOCK_MODE, CLOCK_HOUR, int16_t('0'), int16_t('7'), CLOCK_MINUTE,
                         int16_t('2'), int16_t('0'), CLOCK_ALARM, CLOCK_MODE}) {
        if (code >= '0')
            type(static_cast<char>(code));
        else
            click(code);
    }
    EXPECT_EQ(alarm_on, 1);
    EXPECT_EQ(bells(), 0u);
    turns().run_for_ms(HOUR_MS);
    EXPECT_EQ(bells(), 5u);
}

// What the dispatcher does after redrawing the window: in alarm mode the time fields show
// the alarm, the date fields today.
TEST_F(ClockTest, RedrawInAlarmModeShowsTheAlarmTimeAndTodaysDate) {
    start_at({2001, 3, 1}, {22, 10});
    set_window_open(true);
    click(CLOCK_MODE);
    set_alarm(0, 19, 45);
    clock_show_fields();
    EXPECT_EQ(last_drawn(CLOCK_HOUR)->text, " 7");
    EXPECT_EQ(last_drawn(CLOCK_MINUTE)->text, "45");
    EXPECT_EQ(last_drawn(CLOCK_AMPM)->text, "pm");
    EXPECT_EQ(last_drawn(CLOCK_MONTH)->text, " 3");
    EXPECT_EQ(last_drawn(CLOCK_DAY)->text, " 1");
    EXPECT_EQ(last_drawn(CLOCK_YEAR)->text, "01");
}

// Colour screens tell on from off by the switch's colour; its state stays 0.
TEST_F(ClockTest, ColourAlarmSwitchChangesItsColour) {
    start_at(DAY, {7, 0});
    set_window_open(true);
    click(CLOCK_ALARM);
    EXPECT_EQ(alarm_on, 1);
    EXPECT_EQ(tree_objects(clock_tree)[CLOCK_ALARM].spec, clock_box(11, 0, 0x1270));
    EXPECT_EQ(state_of(CLOCK_ALARM), 0);
    type(11);  // the code of the switch, typed
    EXPECT_EQ(alarm_on, 0);
    EXPECT_EQ(tree_objects(clock_tree)[CLOCK_ALARM].spec, clock_box(11, 0, 0x1170));
    click(CLOCK_ALARM, false);  // released outside: nothing changes
    EXPECT_EQ(alarm_on, 0);
    EXPECT_EQ(state_of(CLOCK_ALARM), 0);
}

class Monochrome : public ClockTest {
  protected:
    Monochrome() : ClockTest(1) {}
};

TEST_F(Monochrome, AlarmSwitchIsDisabledWhileTheAlarmIsOff) {
    start_at(DAY, {7, 0});
    set_window_open(true);
    EXPECT_EQ(state_of(CLOCK_ALARM), OS_DISABLED);
    click(CLOCK_ALARM);
    EXPECT_EQ(alarm_on, 1);
    EXPECT_EQ(state_of(CLOCK_ALARM), 0);
    EXPECT_EQ(last_drawn(CLOCK_ALARM)->state, 0);
    click(CLOCK_ALARM);
    EXPECT_EQ(alarm_on, 0);
    EXPECT_EQ(state_of(CLOCK_ALARM), OS_DISABLED);
    EXPECT_EQ(last_drawn(CLOCK_ALARM)->state, OS_DISABLED);
    EXPECT_EQ(tree_objects(clock_tree)[CLOCK_ALARM].spec, clock_box(11, 0, 0x1100));
}

// A press on the switch released outside it leaves the alarm as it was, and so its look.
TEST_F(Monochrome, AlarmSwitchReleasedOutsideIsDrawnAsTheAlarmIs) {
    start_at(DAY, {7, 0});
    set_window_open(true);
    click(CLOCK_ALARM, false);
    EXPECT_EQ(alarm_on, 0);
    EXPECT_EQ(state_of(CLOCK_ALARM), OS_DISABLED);
    EXPECT_EQ(last_drawn(CLOCK_ALARM)->state, OS_DISABLED);
    click(CLOCK_ALARM);
    click(CLOCK_ALARM, false);
    EXPECT_EQ(alarm_on, 1);
    EXPECT_EQ(state_of(CLOCK_ALARM), 0);
    EXPECT_EQ(last_drawn(CLOCK_ALARM)->state, 0);
}

}  // namespace
}  // namespace clock_test
