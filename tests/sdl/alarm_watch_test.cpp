// The alarm as the window tells it: its text as the Clock shows the time, and a ringing told
// once however many ticks of its minute ring, while single bells are not the alarm.
#include <gtest/gtest.h>

#include "frontends/sdl/alarm_watch.h"

namespace {

using machine::dos::DosDate;
using machine::dos::DosTime;

TEST(AlarmWatch, TheTextIsTheTimeAsTheClockShowsIt) {
    const std::pair<DosTime, const char*> cases[] = {
        {{7, 30}, "Alarm 7:30 am"}, {{0, 5}, "Alarm 12:05 am"},   {{12, 0}, "Alarm 12:00 pm"},
        {{13, 9}, "Alarm 1:09 pm"}, {{23, 59}, "Alarm 11:59 pm"},
    };
    for (const auto& [time, text] : cases) EXPECT_EQ(sdl::alarm_text(time), text);
}

TEST(AlarmWatch, OneRingingIsToldOnce) {
    const DosDate day = {1986, 3, 7}, next_day = {1986, 3, 8};
    struct Look {
        uint64_t bells;  // rung so far
        DosDate date;
        DosTime time;
        bool told;
    };
    const Look looks[] = {
        {1, day, {7, 29}, false},       // a refused value's bell
        {2, day, {7, 29}, false},       //
        {7, day, {7, 30, 0}, true},     // five at once: the alarm
        {12, day, {7, 30, 4}, false},   // the next tick of the same minute
        {22, day, {7, 30, 8}, false},   // two ticks between two looks
        {27, next_day, {7, 30}, true},  // the next day's ringing
        {32, next_day, {7, 31}, true},  // an alarm set again to the next minute
    };
    sdl::AlarmWatch watch;
    for (const Look& l : looks) {
        SCOPED_TRACE(l.bells);
        const auto told = watch.look(l.bells, l.date, l.time);
        EXPECT_EQ(told.has_value(), l.told);
    }
}

}  // namespace
