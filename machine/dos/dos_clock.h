#pragma once
// DOS's date and time: an offset on the machine's clock, so it runs with the machine (real or
// virtual time) and setting it never touches the host's clock. Set date and set time check
// their values as DOS does: years 1980..2099, real month lengths and leap years, hours 0..23,
// minutes and seconds 0..59, hundredths 0..99; a refused value changes nothing.
#include <cstdint>

#include "machine/time_source.h"

namespace machine::dos {

struct DosDate {
    int year = 1980, month = 1, day = 1;
    friend constexpr bool operator==(DosDate, DosDate) = default;
};
struct DosTime {
    int hour = 0, minute = 0, second = 0, hundredths = 0;
    friend constexpr bool operator==(DosTime, DosTime) = default;
};

bool valid_date(DosDate date);
bool valid_time(DosTime time);
int days_in_month(int year, int month);
// The host's local date and time now, for a DOS clock without a given start.
DosDate host_local_date();
DosTime host_local_time();

class DosClock {
  public:
    DosClock(const TimeSource& time, DosDate start_date, DosTime start_time);

    DosDate date() const;
    DosTime time() const;
    int day_of_week() const;  // 0 for Sunday
    bool set_date(DosDate date);
    bool set_time(DosTime time);

  private:
    int64_t now_us() const;  // microseconds since 1980-01-01 00:00
    void set_now_us(int64_t us);

    const TimeSource& clock_;
    int64_t offset_us_ = 0;  // DOS time minus machine time
};

}  // namespace machine::dos
