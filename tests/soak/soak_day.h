#pragma once
// A day of use in virtual time: the whole system (desktop, DOS on a host folder, printers into
// files, one of them slow and with faults of its own) with the three tools open, the alarm set,
// jobs printing, and seeded random clicks, keys, menu choices, drags and print requests, all
// through the headless driver so the desktop routes them as it would a user's. After each step
// it checks that the machine recorded no fault, that the accessory has reached its next wait
// with nothing unread, holds no DOS file open and does not hold the screen; at every minute,
// that the Clock shows the DOS time, that the DOS clock moved with the machine's clock except
// where the Clock set it, and that the alarm rang in its minute; once an hour, that the
// Calculator computes; and that print requests are all answered. The first failure is reported
// with the seed, the virtual time, the steps before it, the windows and the transcript's end.
#include <cstdint>
#include <string>

namespace soak_test {

struct SoakConfig {
    uint32_t seed = 1;
    int minutes = 24 * 60;
    double steps_per_minute = 1.0;  // the mean; each minute draws its own number
    int print_requests_per_hour = 2;
    int16_t colour_planes = 4;  // 1: a monochrome screen
};

struct SoakResult {
    std::string failure;  // empty when the day went well
    uint64_t steps = 0, minutes_checked = 0, calculator_checks = 0, jobs_sent = 0, bells = 0,
             clock_sets = 0, dialogs = 0,  // file selectors and alerts answered
        printers_seen_to = 0;
};

SoakResult run_soak_day(const SoakConfig& config);

}  // namespace soak_test
