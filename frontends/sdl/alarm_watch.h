#pragma once
// Tells when the Clock's alarm starts ringing, from what a host sees of it: the Clock rings
// the bell five times in a row at every tick that falls in the alarm's minute (while print
// jobs are queued, many times a minute). The first such burst of a minute is the alarm
// ringing; the later ones of that minute are the same ringing. A single bell (a refused
// value) is not the alarm.
#include <cstdint>
#include <optional>
#include <string>

#include "machine/dos/dos_clock.h"

namespace sdl {

// "Alarm 7:30 am": the time as the Clock shows it.
std::string alarm_text(const machine::dos::DosTime& time);

class AlarmWatch {
  public:
    // Starts counting from the bells rung so far.
    explicit AlarmWatch(uint64_t bells = 0) : bells_(bells) {}
    // Once a host turn, with the bells rung so far and the DOS clock now: the alarm's text
    // when it started ringing since the last look, once a ringing.
    std::optional<std::string> look(uint64_t bells, const machine::dos::DosDate& date,
                                    const machine::dos::DosTime& time);

  private:
    uint64_t bells_;
    struct Minute {
        machine::dos::DosDate date;
        int hour = -1, minute = -1;
        friend bool operator==(const Minute&, const Minute&) = default;
    };
    std::optional<Minute> rang_;  // the minute of the last ringing told
};

}  // namespace sdl
