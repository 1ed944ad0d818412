/*
 * Keeps a calendar on top of a running microsecond counter. The current moment is one number, the
 * microseconds since 1980-01-01 00:00, found by adding a stored offset to the machine's clock;
 * setting the date or time moves that offset and nothing else. Dates become day counts since 1970
 * and turn back into dates through a pair of calendar functions, after their ranges have been
 * checked. Day and time of day are split by plain division, which is right only while the number
 * is not negative.
 */
#include "machine/dos/dos_clock.h"

#include <ctime>

namespace machine::dos {

namespace {

constexpr int64_t US_PER_DAY = 86'400'000'000;

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and back.
int64_t days_from_civil(int64_t y, int m, int d) {
    // Years start in March here, so a leap day falls at the end and one formula covers the month
    // lengths. For 1980-01-01, y becomes 1979, era 4, yoe 379, doy 306 and doe 138732, which gives
    // day 3652.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

DosDate civil_from_days(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

const int64_t DOS_EPOCH_DAYS = days_from_civil(1980, 1, 1);

int64_t day_us(DosTime t) {
    // Widened to 64 bits before the first product: a full day is 86.4 billion microseconds, more
    // than 32 bits hold.
    return ((int64_t{t.hour} * 60 + t.minute) * 60 + t.second) * 1'000'000 +
           int64_t{t.hundredths} * 10'000;
}

std::tm host_local_tm() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return tm;
}

}  // namespace

int days_in_month(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month indexes the table unchecked, so it must be 1 to 12; valid_date tests that first.
    return month == 2 && leap ? 29 : days[month - 1];
}

bool valid_date(DosDate d) {
    if (d.year < 1980 || d.year > 2099 || d.month < 1 || d.month > 12) return false;
    return d.day >= 1 && d.day <= days_in_month(d.year, d.month);
}

bool valid_time(DosTime t) {
    return t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 &&
           t.second <= 59 && t.hundredths >= 0 && t.hundredths <= 99;
}

DosDate host_local_date() {
    const std::tm tm = host_local_tm();
    DosDate d{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
    return valid_date(d) ? d : DosDate{};
}

DosTime host_local_time() {
    const std::tm tm = host_local_tm();
    // A leap second is reported as 60, which valid_time refuses; the constructor would then start
    // the clock at midnight.
    return {tm.tm_hour, tm.tm_min, tm.tm_sec > 59 ? 59 : tm.tm_sec, 0};
}

DosClock::DosClock(const TimeSource& time, DosDate start_date, DosTime start_time) : clock_(time) {
    if (!valid_date(start_date)) start_date = {};
    if (!valid_time(start_time)) start_time = {};
    set_now_us(
        (days_from_civil(start_date.year, start_date.month, start_date.day) - DOS_EPOCH_DAYS) *
            US_PER_DAY +
        day_us(start_time));
}

int64_t DosClock::now_us() const {
    return static_cast<int64_t>(clock_.now_us()) + offset_us_;
}

void DosClock::set_now_us(int64_t us) {
    offset_us_ = us - static_cast<int64_t>(clock_.now_us());
}

DosDate DosClock::date() const {
    return civil_from_days(DOS_EPOCH_DAYS + now_us() / US_PER_DAY);
}

DosTime DosClock::time() const {
    int64_t us = now_us() % US_PER_DAY;
    DosTime t;
    t.hundredths = static_cast<int>(us / 10'000 % 100);
    us /= 1'000'000;
    t.second = static_cast<int>(us % 60);
    t.minute = static_cast<int>(us / 60 % 60);
    t.hour = static_cast<int>(us / 3600);
    return t;
}

int DosClock::day_of_week() const {
    // 1980-01-01 is day 3652: (3652 + 4) % 7 = 2, a Tuesday.
    return static_cast<int>((DOS_EPOCH_DAYS + now_us() / US_PER_DAY + 4) % 7);  // 1970: Thursday
}

bool DosClock::set_date(DosDate d) {
    if (!valid_date(d)) return false;
    // The time of day is carried over, so the clock moves by whole days.
    const int64_t within_day = now_us() % US_PER_DAY;
    set_now_us((days_from_civil(d.year, d.month, d.day) - DOS_EPOCH_DAYS) * US_PER_DAY +
               within_day);
    return true;
}

bool DosClock::set_time(DosTime t) {
    if (!valid_time(t)) return false;
    const int64_t day_start = now_us() / US_PER_DAY * US_PER_DAY;
    set_now_us(day_start + day_us(t));
    return true;
}

}  // namespace machine::dos
