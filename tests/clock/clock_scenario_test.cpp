// The Clock on the whole system: the real desktop and DOS on virtual time. The window is
// opened from the menu, the alarm set from the keyboard and a click, and time runs across a
// minute and a midnight with the window open, then for a day with it closed.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "accessory/clock/clock.h"
#include "accessory/clock/clock_form.h"
#include "accessory/forms/desk.h"
#include "accessory/platform/segment.h"
#include "desktop/windows/window_frame.h"
#include "frontends/session/session.h"

namespace clock_test {
namespace {

using Fields = std::array<std::string, 6>;

class ClockScenario : public ::testing::Test {
  protected:
    explicit ClockScenario(int16_t planes = 4) : session_(options(planes)) {}
    static session::SessionOptions options(int16_t planes) {
        session::SessionOptions o;
        o.desktop.colour_planes = planes;
        o.dos.start_date = {1999, 12, 31};
        o.dos.start_time = {23, 58, 30, 0};
        return o;
    }
    void SetUp() override { session_.start(); }
    desktop::Desktop& desk() { return session_.desktop(); }
    session::Scheduler& turns() { return session_.scheduler(); }

    Fields fields() {
        Fields f;
        const int16_t objects[6] = {CLOCK_HOUR,  CLOCK_MINUTE, CLOCK_AMPM,
                                    CLOCK_MONTH, CLOCK_DAY,    CLOCK_YEAR};
        const FormObject* t = tree_objects(clock_tree);
        for (int i = 0; i < 6; ++i) {
            const auto* info = static_cast<TextInfo*>(near_of(far_of_spec(t[objects[i]].spec), 28));
            f[i] = static_cast<const char*>(near_of(info->text, 3));
        }
        return f;
    }
    // A click in the middle of a Clock object, where the desktop shows it.
    void click_object(int16_t k) {
        const FormObject* t = tree_objects(clock_tree);
        desk().input().press_button(static_cast<int16_t>(t[0].x + t[k].x + t[k].width / 2),
                                    static_cast<int16_t>(t[0].y + t[k].y + t[k].height / 2));
        turns().service_guest();
    }
    void key(uint16_t code) {
        desk().input().press_key(code);
        turns().service_guest();
    }
    void open_window() {
        ASSERT_TRUE(desk().input().choose_menu_entry(clock_menu_id));
        turns().service_guest();
        ASSERT_NE(clock_window, 0);
    }
    void close_window() {
        const desktop::Window* w = desk().windows().find(clock_window);
        ASSERT_NE(w, nullptr);
        const desktop::Rect closer = desktop::closer_of(w->kind, w->outer);
        desk().input().press_button(static_cast<int16_t>(closer.x + closer.w / 2),
                                    static_cast<int16_t>(closer.y + closer.h / 2));
        turns().service_guest();
        ASSERT_EQ(clock_window, 0);
    }
    // The pixels of a Clock object as the screen shows it.
    std::vector<uint8_t> pixels_of(int16_t k) {
        const FormObject* t = tree_objects(clock_tree);
        std::vector<uint8_t> p;
        for (int y = t[0].y + t[k].y; y < t[0].y + t[k].y + t[k].height; ++y)
            for (int x = t[0].x + t[k].x; x < t[0].x + t[k].x + t[k].width; ++x)
                p.push_back(desk().display().screen().at(x, y));
        return p;
    }
    // Calls since `first` of an opcode, optionally with a given first input word.
    int calls_of(std::size_t first, int16_t opcode, std::optional<int16_t> in0 = {}) {
        int n = 0;
        const auto& calls = desk().calls();
        for (std::size_t i = first; i < calls.size(); ++i)
            n += calls[i].opcode == opcode && (!in0 || calls[i].in.at(0) == *in0);
        return n;
    }

    session::Session session_;
};

class MonochromeScenario : public ClockScenario {
  protected:
    MonochromeScenario() : ClockScenario(1) {}
};

TEST_F(ClockScenario, RunsAcrossAMinuteAndMidnightOpenThenADayClosed) {
    open_window();
    EXPECT_EQ(fields(), (Fields{"11", "58", "pm", "12", "31", "99"}));

    // The alarm at 0:01: alarm mode, hour 12 (in the morning), minute by a click, switch on.
    key(3);
    key(5);
    key('1');
    key('2');
    click_object(CLOCK_MINUTE);
    key('0');
    key('1');
    click_object(CLOCK_ALARM);
    EXPECT_EQ(fields(), (Fields{"12", "01", "am", "12", "31", "99"}));
    key(3);
    EXPECT_EQ(alarm_on, 1);
    EXPECT_EQ(alarm_hour, 0);
    EXPECT_EQ(alarm_minute, 1);
    EXPECT_EQ(fields()[0], "11");

    // 23:59 and, half a second after each minute's start, the new day and year.
    std::size_t mark = desk().calls().size();
    turns().run_for_ms(91 * 1000);
    EXPECT_EQ(fields(), (Fields{"12", "00", "am", " 1", " 1", "00"}));
    EXPECT_EQ(calls_of(mark, 24, 500), 2);
    EXPECT_EQ(session_.dos().bells(), 0u);

    // Closed in alarm mode: ticks draw nothing and never wait, the alarm still rings once.
    key(3);
    close_window();
    mark = desk().calls().size();
    turns().run_for_ms(24 * 3600 * 1000);
    EXPECT_EQ(calls_of(mark, 24, 500), 0);
    EXPECT_EQ(calls_of(mark, 42), 0);
    EXPECT_EQ(session_.dos().bells(), 5u);
    EXPECT_EQ(fields(), (Fields{"12", "01", "am", " 1", " 1", "00"}));  // the alarm's, as left
    EXPECT_EQ(session_.dos().clock().date(), (machine::dos::DosDate{2000, 1, 2}));

    // Open again: back in time mode, and the redraw shows the day that has come.
    open_window();
    EXPECT_EQ(tree_objects(clock_tree)[CLOCK_MODE].spec, mode_spec_time);
    EXPECT_EQ(fields(), (Fields{"12", "00", "am", " 1", " 2", "00"}));
    EXPECT_TRUE(session_.machine().faults().empty()) << session_.machine().faults().all()[0].what;
}

// On a monochrome screen the alarm switch is drawn disabled while the alarm is off, also
// after a press on it that was released elsewhere.
TEST_F(MonochromeScenario, AlarmSwitchLooksAsTheAlarmIs) {
    open_window();
    const auto off = pixels_of(CLOCK_ALARM);
    click_object(CLOCK_ALARM);
    ASSERT_EQ(alarm_on, 1);
    const auto on = pixels_of(CLOCK_ALARM);
    EXPECT_NE(on, off);
    click_object(CLOCK_ALARM);
    ASSERT_EQ(alarm_on, 0);
    EXPECT_EQ(pixels_of(CLOCK_ALARM), off);

    const FormObject* t = tree_objects(clock_tree);
    const auto x = static_cast<int16_t>(t[0].x + t[CLOCK_ALARM].x + 4);
    const auto y = static_cast<int16_t>(t[0].y + t[CLOCK_ALARM].y + 4);
    desk().input().drag(x, y, static_cast<int16_t>(t[0].x + t[CLOCK_HOUR].x + 4), y);
    turns().service_guest();
    EXPECT_EQ(alarm_on, 0);
    EXPECT_EQ(t[CLOCK_ALARM].state, OS_DISABLED);
    EXPECT_EQ(pixels_of(CLOCK_ALARM), off);
    EXPECT_TRUE(session_.machine().faults().empty()) << session_.machine().faults().all()[0].what;
}

}  // namespace
}  // namespace clock_test
