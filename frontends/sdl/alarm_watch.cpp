/*
 * The growth of the bell count since the last look decides whether a burst rang, and the
 * remembered minute keeps a burst from being told twice.
 */
#include "frontends/sdl/alarm_watch.h"

#include <cstdio>

namespace sdl {

namespace {
constexpr uint64_t ALARM_BELLS = 5;  // the Clock's alarm, at each tick of its minute
}

std::string alarm_text(const machine::dos::DosTime& time) {
    // Hour 0 gives 12 am, 12 gives 12 pm and 13 gives 1 pm.
    int hour = time.hour % 12;
    if (hour == 0) hour = 12;
    char text[32];
    std::snprintf(text, sizeof text, "Alarm %d:%02d %s", hour, time.minute,
                  time.hour < 12 ? "am" : "pm");
    return text;
}

std::optional<std::string> AlarmWatch::look(uint64_t bells, const machine::dos::DosDate& date,
                                            const machine::dos::DosTime& time) {
    const uint64_t rung = bells - bells_;
    // The count moves on before the early returns, so single bells in separate looks do not add up
    // to a burst.
    bells_ = bells;
    if (rung < ALARM_BELLS) return std::nullopt;
    const Minute now{date, time.hour, time.minute};
    if (rang_ == now) return std::nullopt;
    rang_ = now;
    return alarm_text(time);
}

}  // namespace sdl
